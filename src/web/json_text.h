#ifndef QUIBMAKE_WEB_JSON_TEXT_H
#define QUIBMAKE_WEB_JSON_TEXT_H

#include <string>
#include <string_view>

// A JSON string of UTF-8 text, for what the page's calls hand back.
void append_json(std::string& json, std::string_view text);

#endif
