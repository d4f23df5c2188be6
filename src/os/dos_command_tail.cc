/*
 * Splits the tail in one pass, copying the bytes without their quotes into the line's own text.
 * The argument pointers lead into that text, so a copied CommandLine would still point into the
 * first one.
 */
#include "os/dos_command_tail.h"

#include <cassert>

namespace {

bool is_blank(unsigned char c) { return c == ' ' || c == '\t'; }

}  // namespace

void split_command_tail(const unsigned char* tail, std::size_t size, char* program,
                        CommandLine& line) {
  if (size > COMMAND_TAIL_SIZE) size = COMMAND_TAIL_SIZE;
  line.count = 0;
  line.arguments[line.count++] = program;
  std::size_t used = 0;
  std::size_t at = 0;
  for (;;) {
    while (at < size && is_blank(tail[at])) ++at;
    if (at == size || tail[at] == '\r') break;
    // The argument is counted before its bytes are read, so "" still yields an empty one.
    line.arguments[line.count++] = line.text + used;
    bool quoted = false;
    for (; at < size && tail[at] != '\r' && (quoted || !is_blank(tail[at])); ++at) {
      if (tail[at] == '"')
        quoted = !quoted;
      else
        line.text[used++] = static_cast<char>(tail[at]);
    }
    line.text[used++] = '\0';
  }
  assert(static_cast<std::size_t>(line.count) <= MOST_ARGUMENTS && used <= sizeof line.text);
  line.arguments[line.count] = nullptr;
}
