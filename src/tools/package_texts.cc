#include "tools/package_texts.h"

#include "display/display.h"
#include "tools/tool_messages.h"

namespace {

// Text from the package, with no byte that could steer a terminal.
std::string shown(const std::string& utf8) {
  return terminal_text(reinterpret_cast<const unsigned char*>(utf8.data()), utf8.size(), false,
                       TerminalCharset::other);
}

std::string collection_words(const PackageRead& read) { return "its collection " + read.collection; }

std::string with_detail(const std::string& text, const std::string& detail) {
  return detail.empty() ? text : text + " (" + shown(detail) + ")";
}

}  // namespace

std::string package_refusal_text(const PackageRead& read) {
  const std::string& detail = read.detail;
  switch (read.refusal) {
    case PackageRefusal::none:
      return {};
    case PackageRefusal::no_support:
      return "an Anki package, and this quibcards was built without package support";
    case PackageRefusal::not_zip:
      return with_detail("not a zip archive, as every Anki package is", detail);
    case PackageRefusal::no_collection:
      return "an Anki package holds a collection, and this zip archive has none";
    case PackageRefusal::climbing_path:
      return "refused: the zip archive names " + shown(detail) + ", a path that climbs out of it";
    case PackageRefusal::collection_too_large:
      return collection_words(read) + " is larger than the " + mebibytes(MAX_COLLECTION_BYTES) +
             " that quibcards reads";
    case PackageRefusal::undecodable_collection:
      return with_detail(collection_words(read) + " does not decompress", detail);
    case PackageRefusal::unreadable_collection:
      return with_detail(collection_words(read) + " is no database that SQLite can open", detail);
    case PackageRefusal::other_schema:
      return with_detail(collection_words(read) + " is not an Anki collection", detail);
    case PackageRefusal::too_many_fields:
      return collection_words(read) + " has a note with more fields than its note type " +
             shown(detail) + " names";
    case PackageRefusal::unknown_deck:
      return "no deck " + shown(detail) +
             " in the package: --deck takes a deck's full name, as Languages::French";
    case PackageRefusal::unknown_field:
      return "no field " + shown(detail) +
             " in the note types of the cards read: --columns takes two fields by name";
    case PackageRefusal::cannot_read:
      return failed("cannot be read", detail);
  }
  return {};
}

std::string card_problem_text(const PackageCardProblem& problem) {
  return "card " + std::to_string(problem.card) + " (" + shown(problem.template_name) +
         "): its template names " + shown(problem.field) + ", a field its note type lacks";
}
