#ifndef QUIBMAKE_ANKI_ENTRY_NAME_H
#define QUIBMAKE_ANKI_ENTRY_NAME_H

#include <string_view>

// Whether a zip entry's name, unpacked as a path, would land outside the
// folder it is unpacked into: an absolute path ("/x", "C:x"), a backslash
// (a separator on Windows, where "..\x" climbs too), or more ".." parts
// than the parts before them. Nothing is ever unpacked, but such an
// archive is made to harm, and is refused whole.
bool climbs_out(std::string_view name);

#endif
