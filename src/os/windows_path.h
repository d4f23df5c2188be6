#ifndef QUIBMAKE_OS_WINDOWS_PATH_H
#define QUIBMAKE_OS_WINDOWS_PATH_H

#include <string>
#include <string_view>

// What the Windows program makes of a full path, as GetFullPathNameW gives
// it: absolute, with '\' separators and "." and ".." resolved. Pure text,
// so that it is tested on every host.

// Whether Windows took the path for a device: GetFullPathNameW turns CON,
// AUX, NUL, COM1, "aux.txt", "con .txt" and every other name that the
// running Windows reserves into "\\.\NAME". Opening one can wait for ever
// (AUX) or read what is no file (NUL), so such a path is refused.
bool is_device_path(std::wstring_view full_path);

// The same path in the "\\?\" form, which the file calls take up to 32,767
// characters long, past MAX_PATH: "\\?\C:\dir\quiz.txt", and for a network
// path "\\?\UNC\server\share\quiz.txt". A path already in that form stays
// as it is. The form turns off every rewriting of the name, so it is made
// only from a full path, after the device test.
std::wstring extended_length_path(std::wstring_view full_path);

#endif
