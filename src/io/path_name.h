#ifndef QUIBMAKE_IO_PATH_NAME_H
#define QUIBMAKE_IO_PATH_NAME_H

#include <cstddef>
#include <string_view>

#include "io/file_system.h"
#include "os/platform/platform.h"

// Which characters end a folder in a path: '/' alone, or as on Windows also
// '\' and the colon of a leading drive letter (C:quiz.txt).
enum class PathSeparators { posix, windows };

// Those of the system the program runs on.
constexpr PathSeparators HOST_SEPARATORS =
    BACKSLASH_SEPARATES ? PathSeparators::windows : PathSeparators::posix;

// Where the file name of `path` starts: past its last separator, or at 0.
// What stands before is its folder, separator included.
std::size_t file_name_start(PathView path, PathSeparators separators = HOST_SEPARATORS);

// Whether two names are the same but for letter case, by Unicode's case
// folding of their characters (UTF-8 where a path is bytes, UTF-16 where it
// is wide characters): as a file system that ignores case compares them.
// Units that are no well-formed character compare as they stand.
bool equal_but_for_case(PathView first, PathView second);

// Whether a command line's argument is the option `option`, of ASCII
// letters, on any host.
bool is_option(PathView argument, std::string_view option);

#endif
