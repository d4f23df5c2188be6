#ifndef QUIBMAKE_ANKI_ZSTD_STREAM_H
#define QUIBMAKE_ANKI_ZSTD_STREAM_H

#include <cstddef>
#include <string>
#include <string_view>

struct ZSTD_DCtx_s;

// Decompresses zstd frames as their bytes come, into `out`, at most
// `most` bytes: Anki writes collection.anki21b's frame without its size,
// so the bound is kept as the output grows, never taken from the frame.
class ZstdStream {
 public:
  enum class State { going, too_large, undecodable };

  ZstdStream(std::string& out, std::size_t most);
  ~ZstdStream();
  ZstdStream(const ZstdStream&) = delete;
  ZstdStream& operator=(const ZstdStream&) = delete;

  State feed(std::string_view bytes);
  // After the last bytes: undecodable where a frame was left unfinished.
  State finish();
  // zstd's words for undecodable.
  const std::string& reason() const { return reason_; }

 private:
  // Gives out_ room for `size` bytes.
  void grow(std::size_t size);

  ZSTD_DCtx_s* context_;
  std::string& out_;
  std::size_t most_;
  // Whether the last frame fed was whole.
  bool frame_done_ = true;
  std::string reason_;
};

#endif
