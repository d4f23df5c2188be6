#include "convert/progress_lines.h"

ProgressLines::ProgressLines(Console& console)
    : console_(console), collecting_(!console.shows_each_text_at_once()) {
  for (char& byte : line_) byte = '0';
  line_[LINE_FEED_AT] = '\n';
}

void ProgressLines::print_collected() {
  if (collected_size_ > 0) console_.write(collected_, collected_size_);
  collected_size_ = 0;
}
