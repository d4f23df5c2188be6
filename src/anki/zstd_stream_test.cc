/*
 * Checks ZstdStream against frames that zstd itself compresses in frame_of: whole output from
 * small pieces, the stop at the bound, and the two ways a frame fails to decode. Each test feeds a
 * stream of its own and looks at the state, the output or the reason.
 */
#include "anki/zstd_stream.h"

#include <gtest/gtest.h>
#include <zstd.h>

#include <string>

namespace {

// A frame as Anki writes it, without its size.
std::string frame_of(const std::string& bytes) {
  ZSTD_CCtx* context = ZSTD_createCCtx();
  std::string out(ZSTD_compressBound(bytes.size()) + 64, '\0');
  ZSTD_outBuffer output{&out[0], out.size(), 0};
  ZSTD_inBuffer input{bytes.data(), bytes.size(), 0};
  // A result of 0 means that the frame is complete; the room from ZSTD_compressBound lets one call
  // finish it.
  EXPECT_EQ(ZSTD_compressStream2(context, &output, &input, ZSTD_e_end), 0u);
  ZSTD_freeCCtx(context);
  out.resize(output.pos);
  return out;
}

TEST(ZstdStream, AFrameFedInPiecesDecompressesWithinItsBound) {
  std::string text(300000, 'a');
  for (std::size_t k = 0; k < text.size(); k += 7) text[k] = static_cast<char>('a' + k % 26);
  std::string frame = frame_of(text);
  std::string out;
  // The bound is exactly the text's length, which must still pass.
  ZstdStream stream(out, text.size());
  for (std::size_t k = 0; k < frame.size(); k += 5)
    ASSERT_EQ(stream.feed(std::string_view(frame).substr(k, 5)), ZstdStream::State::going);
  EXPECT_EQ(stream.finish(), ZstdStream::State::going);
  EXPECT_EQ(out, text);
}

TEST(ZstdStream, OutputPastTheBoundStopsIt) {
  std::string out;
  ZstdStream stream(out, 1000000);
  // One byte more than the bound is enough.
  EXPECT_EQ(stream.feed(frame_of(std::string(1000001, '\0'))), ZstdStream::State::too_large);
  EXPECT_LE(out.size(), 1000000 + ZSTD_DStreamOutSize());
  // Nor does its room pass the bound: a 32-bit program finds no second
  // 256 MiB in one piece.
  EXPECT_LE(out.capacity(), 1000000u + 1);
}

TEST(ZstdStream, AFrameCutShortOrBrokenDoesNotDecode) {
  std::string frame = frame_of(std::string(5000, 'x') + "end");
  std::string out;
  ZstdStream cut(out, 100000);
  // Missing bytes are no error to feed, as more could follow; only finish can tell.
  EXPECT_EQ(cut.feed(std::string_view(frame).substr(0, frame.size() - 2)),
            ZstdStream::State::going);
  EXPECT_EQ(cut.finish(), ZstdStream::State::undecodable);
  EXPECT_EQ(cut.reason(), "the frame ends early");
  std::string other;
  ZstdStream broken(other, 100000);
  EXPECT_EQ(broken.feed("\x28\xB5\x2F\xFD no frame"), ZstdStream::State::undecodable);
  EXPECT_NE(broken.reason(), "");
}

}  // namespace
