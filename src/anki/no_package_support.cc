#include "anki/package.h"

// The build without SQLite, zstd and libzip: every package is refused as
// no_support, so that the programs say why.

bool package_support() { return false; }

PackageRead read_package(std::string_view, std::string_view, const PackageChoices&) {
  PackageRead read;
  read.refusal = PackageRefusal::no_support;
  return read;
}

PackageRead read_package(PackageBytes&, std::string_view, const PackageChoices&) {
  PackageRead read;
  read.refusal = PackageRefusal::no_support;
  return read;
}
