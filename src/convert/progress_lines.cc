#include "convert/progress_lines.h"

ProgressLines::ProgressLines(Console& console) : console_(console) {
  for (char& byte : line_) byte = '0';
  line_[LINE_FEED_AT] = '\n';
}
