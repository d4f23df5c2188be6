#ifndef QUIBMAKE_IO_REPLACEMENT_WORDS_H
#define QUIBMAKE_IO_REPLACEMENT_WORDS_H

#include <string_view>

#include "io/file_system.h"

// The words of all three programs for what a replacement tells besides its
// success (ReplacementReport): each program puts its own path and its own
// way of showing it around them.

// After the path and ": ", before what was not kept and the system's
// reason: "quiz.pdb: was written, but its folder could not be flushed: ...".
constexpr std::string_view WAS_WRITTEN_BUT = "was written, but ";

// What was not kept: the words before the attribute's name, where one is
// named, and those after it.
struct ShortfallWords {
  std::string_view before;
  std::string_view after;
};

inline ShortfallWords shortfall_words(Shortfall kind) {
  switch (kind) {
    case Shortfall::owner_not_kept:
      return {"its owner and group could not be kept", ""};
    case Shortfall::group_not_kept:
      return {"its group could not be kept", ""};
    case Shortfall::access_list_not_kept:
      return {"its access list could not be kept", ""};
    case Shortfall::attributes_not_kept:
      return {"its extended attributes could not be kept", ""};
    case Shortfall::attribute_not_kept:
      return {"its extended attribute ", " could not be kept"};
    case Shortfall::folder_not_flushed:
      break;
  }
  return {"its folder could not be flushed", ""};
}

// A refusal to replace an old file whose ACL could not be read, after
// "cannot be replaced: " and before the system's reason.
constexpr std::string_view ACCESS_LIST_UNREADABLE = "its access list could not be read";

// Around the path of a temporary file left behind, a line of its own.
constexpr std::string_view TEMPORARY_LEFT = "A temporary file ";
constexpr std::string_view TEMPORARY_LEFT_END = " could not be removed.";

#endif
