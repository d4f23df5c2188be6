#ifndef QUIBMAKE_CARDS_FORWARD_SEARCH_H
#define QUIBMAKE_CARDS_FORWARD_SEARCH_H

#include <cstddef>
#include <string_view>

// The next place of one piece of text (a tag's '>', a cloze's "}}") as a
// scan that moves forward asks for it again and again: each search starts
// where the last one's answer no longer holds, so that a field of many
// '<' and no '>' is searched once and not once for each '<'.
class ForwardSearch {
 public:
  ForwardSearch(std::u32string_view text, std::u32string_view piece) : text_(text), piece_(piece) {}

  // The first place at or after `from` where the piece stands, or npos.
  std::size_t from(std::size_t from) {
    bool known = searched_ && from >= searched_from_ &&
                 (found_ == std::u32string_view::npos || found_ >= from);
    if (!known) {
      found_ = text_.find(piece_, from);
      searched_from_ = from;
      searched_ = true;
    }
    return found_;
  }

 private:
  std::u32string_view text_;
  std::u32string_view piece_;
  bool searched_ = false;
  std::size_t searched_from_ = 0;
  std::size_t found_ = 0;
};

#endif
