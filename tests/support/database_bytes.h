#ifndef QUIBMAKE_TESTS_SUPPORT_DATABASE_BYTES_H
#define QUIBMAKE_TESTS_SUPPORT_DATABASE_BYTES_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The database bytes that the tests expect, written out here from the
// format's fixed fields and never produced by the program's own writer.

// "44 65 0A" -> the three bytes.
std::string bytes(const std::string& hex);

std::string repeat(char byte, std::size_t count);

// Big-endian, as every number in a database is.
std::string be16(std::uint32_t value);
std::string be32(std::uint32_t value);

// `file` with the bytes of `hex` in place of its own from `at` on.
std::string patched(std::string file, std::size_t at, const std::string& hex);

// The database quibmake writes for a name and record texts: the name in a
// field of 32 bytes (zero bytes added), the fixed header, the record list,
// two gap bytes, and records of 16 zero bytes, the text and a zero byte.
// The full-byte databases below pin it down.
std::string database(const std::string& name, const std::vector<std::string>& texts);

// The worked example, "Demo", "2+2?", "4", byte by byte.
inline const std::string DEMO_DATABASE = bytes(
    "44 65 6D 6F 0A 00 00 00 00 00 00 00 00 00 00 00 "
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
    "00 00 00 00 33 33 26 75 33 33 26 75 00 00 00 00 "
    "00 00 00 00 00 00 00 00 00 00 00 00 51 62 44 62 "
    "51 75 69 62 00 00 00 00 00 00 00 00 00 02 00 00 "
    "00 60 00 00 00 00 00 00 00 75 00 00 00 00 8C 00 "
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
    "32 2B 32 3F 00 00 00 00 00 00 00 00 00 00 00 00 "
    "00 00 00 00 00 34 00");

// A database that a handheld synced: attributes set (backup and copy
// prevention), a version, real dates, a modification number, an app info
// block between the record list and the records and no gap bytes, record
// attributes and unique IDs, heads of 16 bytes that are not zero, and bytes
// after a text's zero byte. Its name is "Capitals", its texts "Paris" and
// "Rome".
inline const std::string SYNCED_DATABASE = bytes(
    "43 61 70 69 74 61 6C 73 00 00 00 00 00 00 00 00 "
    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
    "00 48 00 01 B5 12 34 56 B5 12 35 00 B5 00 00 00 "
    "00 00 00 07 00 00 00 5E 00 00 00 00 51 62 44 62 "
    "51 75 69 62 00 00 30 39 00 00 00 00 00 02 00 00 "
    "00 62 40 12 34 56 00 00 00 7C 50 AB CD EF 41 50 "
    "50 49 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E "
    "0F 10 50 61 72 69 73 00 6A 75 6E 6B FF FF FF FF "
    "FF FF FF FF FF FF FF FF FF FF FF FF 52 6F 6D 65 "
    "00");

#endif
