#include "anki/zstd_stream.h"

#include <zstd.h>

ZstdStream::ZstdStream(std::string& out, std::size_t most)
    : context_(ZSTD_createDCtx()), out_(out), most_(most) {}

ZstdStream::~ZstdStream() { ZSTD_freeDCtx(context_); }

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
    out_.resize(before + room);
    ZSTD_outBuffer out{&out_[before], room, 0};
    std::size_t result = ZSTD_decompressStream(context_, &out, &in);
    out_.resize(before + out.pos);
    if (ZSTD_isError(result)) {
      reason_ = ZSTD_getErrorName(result);
      return State::undecodable;
    }
    if (out_.size() > most_) return State::too_large;
    frame_done_ = result == 0;
    full = out.pos == room;
    if (in.pos == in.size && !full) break;
  }
  return State::going;
}

ZstdStream::State ZstdStream::finish() {
  if (frame_done_) return State::going;
  reason_ = "the frame ends early";
  return State::undecodable;
}
