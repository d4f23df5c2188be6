#include "anki/zstd_stream.h"

#include <zstd.h>

#include <algorithm>

ZstdStream::ZstdStream(std::string& out, std::size_t most)
    : context_(ZSTD_createDCtx()), out_(out), most_(most) {}

ZstdStream::~ZstdStream() { ZSTD_freeDCtx(context_); }

// A string's own growth doubles its capacity, also in reserve: past
// 256 MiB that asks for 512 MiB in one piece, more than a 32-bit program
// (quibcards.exe) finds. A new string's first reserve takes what it is
// asked, so the output moves to one of the capacity chosen here: twice
// the last, at most one byte past the bound.
void ZstdStream::grow(std::size_t size) {
  std::string bigger;
  bigger.reserve(std::min(std::max(size, 2 * out_.capacity()), most_ + 1));
  bigger.append(out_);
  out_.swap(bigger);
}

ZstdStream::State ZstdStream::feed(std::string_view bytes) {
  if (context_ == nullptr) {
    reason_ = "out of memory";
    return State::undecodable;
  }
  ZSTD_inBuffer in{bytes.data(), bytes.size(), 0};
  const std::size_t room = ZSTD_DStreamOutSize();
  // Until the input is used up and zstd has nothing more to hand out: a
  // full output buffer may hold back more.
  for (bool full = true; in.pos < in.size || full;) {
    std::size_t before = out_.size();
    // Never more than one byte past the bound, nor a capacity past it.
    std::size_t size = std::min(before + room, most_ + 1);
    if (size > out_.capacity()) grow(size);
    out_.resize(size);
    ZSTD_outBuffer out{&out_[before], size - before, 0};
    std::size_t result = ZSTD_decompressStream(context_, &out, &in);
    out_.resize(before + out.pos);
    if (ZSTD_isError(result)) {
      reason_ = ZSTD_getErrorName(result);
      return State::undecodable;
    }
    if (out_.size() > most_) return State::too_large;
    frame_done_ = result == 0;
    full = out.pos == size - before;
    if (in.pos == in.size && !full) break;
  }
  return State::going;
}

ZstdStream::State ZstdStream::finish() {
  if (frame_done_) return State::going;
  reason_ = "the frame ends early";
  return State::undecodable;
}
