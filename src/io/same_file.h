#ifndef QUIBMAKE_IO_SAME_FILE_H
#define QUIBMAKE_IO_SAME_FILE_H

#include "io/file_system.h"

// Whether replacing `path` would throw away the file open as `file`, which
// was opened from `file_path`: `path` names that very file, or it names a
// file in the same folder whose name differs from the open file's only in
// letter case. A file system that ignores letter case
// may still give each spelling of a name its own identity (exFAT under
// FUSE), so the identity alone cannot tell.
bool would_replace_open_file(FileSystem& files, ReadingHandle file, PathView file_path,
                             PathView path);

class Replacement;

// The same, where `replacement` has been made for `path`: its temporary
// file, found by its name through the open file's folder, tells that the
// two folders are one, however each is spelt (exFAT through FUSE gives each
// spelling of a folder its own identity).
bool would_replace_open_file(FileSystem& files, ReadingHandle file, PathView file_path,
                             PathView path, Replacement& replacement);

#endif
