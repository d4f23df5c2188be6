#ifndef QUIBMAKE_WEB_PACKAGE_READ_H
#define QUIBMAKE_WEB_PACKAGE_READ_H

#include <string>
#include <string_view>

#include "anki/package.h"

// What the page is told of an Anki package read (anki/package.h), as JSON:
// whether this build reads packages at all, quibcards's message where it
// refused the package ("" where it was read or none is read), the text
// deck that the page's deck import then reads, every deck with its cards,
// and the counts:
// {"supported":true,"refusal":"","deck_text":"#separator:tab\n...",
//  "decks":[{"name":"Default","cards":3},...],"collection":"collection.anki2",
//  "cards":3,"notes":2,"suspended_cards":0,"media_cards":0,
//  "problems":["card 2 (Card 2): ..."]}
std::string package_read_json(const PackageRead& read, std::string_view file_name);

#endif
