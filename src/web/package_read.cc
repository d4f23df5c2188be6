#include "web/package_read.h"

#include "tools/tool_messages.h"
#include "web/json_text.h"

namespace {

// The refusal's words, then what was found where the refusal has it.
std::string with_detail(std::string_view words, const std::string& detail) {
  return detail.empty() ? std::string(words) : std::string(words) + ": " + detail;
}

}  // namespace

std::string package_refusal_text(const PackageRead& read) {
  switch (read.refusal) {
    case PackageRefusal::none: return "";
    case PackageRefusal::no_support:
      return "an Anki package, and this build reads none: it was built without SQLite, zstd and "
             "libzip";
    case PackageRefusal::not_zip:
      return with_detail("not an Anki package: it is no zip archive", read.detail);
    case PackageRefusal::no_collection:
      return "an Anki package without a collection (collection.anki21b, collection.anki21 or "
             "collection.anki2)";
    case PackageRefusal::climbing_path:
      return with_detail("a path in the package climbs out of it", read.detail);
    case PackageRefusal::collection_too_large:
      return with_detail("its collection is larger than " + mebibytes(MAX_COLLECTION_BYTES),
                         read.detail);
    case PackageRefusal::undecodable_collection:
      return with_detail("its collection does not decode", read.detail);
    case PackageRefusal::unreadable_collection:
      return with_detail("SQLite cannot read its collection", read.detail);
    case PackageRefusal::other_schema:
      return with_detail("its collection is no Anki collection", read.detail);
    case PackageRefusal::too_many_fields:
      return with_detail("a note has more fields than its note type", read.detail);
    case PackageRefusal::unknown_deck:
      return with_detail("the package has no such deck", read.detail);
    case PackageRefusal::unknown_field:
      return with_detail("no note type of the cards has such a field", read.detail);
  }
  return "";
}

std::string package_read_json(const PackageRead& read, std::string_view file_name) {
  std::string json = "{\"refusal\":";
  append_json(json, read.refusal == PackageRefusal::none
                        ? std::string()
                        : tool_message("quibcards", file_name, package_refusal_text(read)));
  json += ",\"deck_text\":";
  append_json(json, read.deck_text);
  json += ",\"decks\":[";
  for (std::size_t k = 0; k < read.decks.size(); ++k) {
    json += k == 0 ? "{\"name\":" : ",{\"name\":";
    append_json(json, read.decks[k].name);
    json += ",\"cards\":" + std::to_string(read.decks[k].cards) + "}";
  }
  json += "],\"collection\":";
  append_json(json, read.collection);
  json += ",\"cards\":" + std::to_string(read.cards) + ",\"notes\":" +
          std::to_string(read.notes) + ",\"suspended_cards\":" +
          std::to_string(read.suspended_cards) + ",\"media_cards\":" +
          std::to_string(read.media_cards) + ",\"problems\":[";
  for (std::size_t k = 0; k < read.problems.size(); ++k) {
    const PackageCardProblem& problem = read.problems[k];
    if (k > 0) json += ",";
    append_json(json, "card " + std::to_string(problem.card) + ": its template " +
                          problem.template_name + " names the field " + problem.field +
                          ", which its note type lacks");
  }
  return json + "]}";
}
