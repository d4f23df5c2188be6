#include "anki/card_template.h"

#include <cctype>

namespace {

constexpr std::string_view OPEN = "{{";
constexpr std::string_view CLOSE = "}}";

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  return text;
}

// Anki counts a field as empty where it holds only blanks and the breaks
// that an editor leaves behind: <br>, <div> and </div>.
bool field_is_empty(std::string_view text) {
  std::size_t k = 0;
  while (k < text.size()) {
    if (std::isspace(static_cast<unsigned char>(text[k]))) {
      ++k;
      continue;
    }
    if (text[k] != '<') return false;
    std::size_t end = text.find('>', k);
    if (end == std::string_view::npos) return false;
    std::string tag;
    for (char c : text.substr(k + 1, end - k - 1))
      if (c != ' ' && c != '/')
        tag += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (tag != "br" && tag != "div") return false;
    k = end + 1;
  }
  return true;
}

// A field's text by name, the note type's own first, then Anki's special
// fields; false where neither has it.
bool field_value(std::string_view name, const CardFields& fields, std::string& value) {
  for (std::size_t k = 0; k < fields.names.size(); ++k) {
    if (fields.names[k] != name) continue;
    value = k < fields.values.size() ? fields.values[k] : std::string();
    return true;
  }
  const std::pair<std::string_view, const std::string*> special[] = {{"Tags", &fields.tags},
                                                                     {"Deck", &fields.deck},
                                                                     {"Card", &fields.card},
                                                                     {"Type", &fields.type},
                                                                     {"CardFlag", &fields.flag}};
  for (const auto& [special_name, text] : special) {
    if (name != special_name) continue;
    value = *text;
    return true;
  }
  if (name == "Subdeck") {
    std::size_t last = fields.deck.rfind("::");
    value = last == std::string::npos ? fields.deck : fields.deck.substr(last + 2);
    return true;
  }
  return false;
}

class Renderer {
 public:
  Renderer(std::string_view format, TemplateSide side, const CardFields& fields)
      : format_(format), side_(side), fields_(fields) {}

  RenderedSide render() {
    RenderedSide rendered;
    std::size_t at = 0;
    section(at, "", true, rendered);
    return rendered;
  }

 private:
  // Renders from `at` up to the close of section `name` ("" for the
  // whole template), into `out` where `shown`; `at` then follows it.
  void section(std::size_t& at, std::string_view name, bool shown, RenderedSide& out) {
    while (at < format_.size()) {
      std::size_t open = format_.find(OPEN, at);
      if (open == std::string_view::npos) open = format_.size();
      if (shown) out.text.append(format_.substr(at, open - at));
      if (open == format_.size()) {
        at = open;
        return;
      }
      std::size_t close = format_.find(CLOSE, open + OPEN.size());
      if (close == std::string_view::npos) {
        if (shown) out.text.append(format_.substr(open));
        at = format_.size();
        return;
      }
      std::string_view tag =
          trimmed(format_.substr(open + OPEN.size(), close - open - OPEN.size()));
      at = close + CLOSE.size();
      if (!tag.empty() && (tag[0] == '#' || tag[0] == '^')) {
        std::string_view inner = trimmed(tag.substr(1));
        std::string value;
        bool empty = !field_value(inner, fields_, value) || field_is_empty(value);
        section(at, inner, shown && (tag[0] == '#' ? !empty : empty), out);
      } else if (!tag.empty() && tag[0] == '/') {
        if (trimmed(tag.substr(1)) == name) return;
      } else if (shown) {
        replace(tag, out);
      }
    }
  }

  void replace(std::string_view tag, RenderedSide& out) {
    std::size_t colon = tag.rfind(':');
    std::string_view name = trimmed(colon == std::string_view::npos ? tag : tag.substr(colon + 1));
    std::string_view filters = colon == std::string_view::npos ? "" : tag.substr(0, colon + 1);
    if (name == "FrontSide") return;
    std::string value;
    if (!field_value(name, fields_, value)) {
      if (out.missing_field.empty()) out.missing_field = std::string(name);
      return;
    }
    bool cloze = has_filter(filters, "cloze");
    if (cloze) {
      // The cloze text's own rules make the answer from the question's
      // text: the answer side holds what follows it alone.
      if (side_ == TemplateSide::question && fields_.cloze > 0) out.text += value;
      return;
    }
    // On the question side Anki shows a box to type the answer in.
    if (has_filter(filters, "type") && side_ == TemplateSide::question) return;
    out.text += value;
  }

  static bool has_filter(std::string_view filters, std::string_view filter) {
    std::size_t start = 0;
    while (start < filters.size()) {
      std::size_t end = filters.find(':', start);
      if (trimmed(filters.substr(start, end - start)) == filter) return true;
      start = end + 1;
    }
    return false;
  }

  std::string_view format_;
  TemplateSide side_;
  const CardFields& fields_;
};

}  // namespace

RenderedSide render_side(std::string_view format, TemplateSide side, const CardFields& fields) {
  RenderedSide rendered = Renderer(format, side, fields).render();
  if (side == TemplateSide::question)
    rendered.text = fields.cloze > 0 ? only_cloze(rendered.text, fields.cloze)
                                     : without_clozes(rendered.text);
  return rendered;
}

std::string without_clozes(std::string_view text) {
  std::string made;
  std::size_t at = 0;
  for (std::size_t open = text.find("{{c"); open != std::string_view::npos;
       open = text.find("{{c", open + 1)) {
    made.append(text.substr(at, open - at));
    made += "&#123;";
    at = open + 1;
  }
  made.append(text.substr(at));
  return made;
}

std::string only_cloze(std::string_view text, int number) {
  std::string made;
  std::size_t at = 0;
  for (std::size_t open = text.find("{{c"); open != std::string_view::npos;
       open = text.find("{{c", open + 1)) {
    std::size_t digits = open + 3;
    std::size_t k = digits;
    int cloze = 0;
    while (k < text.size() && k - digits < 6 && std::isdigit(static_cast<unsigned char>(text[k])))
      cloze = cloze * 10 + (text[k++] - '0');
    if (k == digits || text.substr(k, 2) != "::") continue;
    std::size_t content = k + 2;
    std::size_t close = text.find(CLOSE, content);
    if (close == std::string_view::npos) break;
    if (cloze == number) continue;
    std::size_t hint = text.substr(content, close - content).find("::");
    made.append(text.substr(at, open - at));
    made.append(text.substr(content, hint == std::string_view::npos ? close - content : hint));
    at = close + CLOSE.size();
    open = close + 1;
  }
  made.append(text.substr(at));
  return made;
}
