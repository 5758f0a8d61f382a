/*
 * Decodes one GIF image's LZW data through giflib by feeding it a stream built from spans: a
 * made-up 22-byte header, then the image's code size byte and sub-blocks taken from the file's
 * bytes. The constructor lays out the pieces and opens giflib, whose read callback pulls them in
 * order through read(); nextRow() then asks giflib for one row at a time. Every failure ends in
 * rowsLeft_ being zero, after which nextRow() returns empty.
 */
#include "picture/gif/gif_frame_decoder.h"

#include <algorithm>
#include <cstring>

#include <gif_lib.h>

#include "picture/byte_reads.h"

namespace moxilo {
namespace {

// giflib hands back, as UserData, the pointer given to DGifOpen: the decoder itself.
int readFromDecoder(GifFileType* gif, GifByteType* out, int count) {
  return static_cast<GifFrameDecoder*>(gif->UserData)->read(out, count);
}

void putWord(std::uint8_t* at, std::uint32_t value) {
  at[0] = static_cast<std::uint8_t>(value);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace

GifFrameDecoder::GifFrameDecoder(ByteSpan bytes, const GifFrame& frame)
    : width_(frame.width), rowsLeft_(frame.height) {
  if (width_ == 0 || rowsLeft_ == 0 || frame.dataStart >= bytes.size()) {
    rowsLeft_ = 0;
    return;
  }
  // A screen of the image's size without a global table, then an image
  // descriptor at 0,0 without a local table and not interlaced: the colours and
  // the row order are ours to apply.
  std::memcpy(header_.data(), "GIF89a", 6);
  // Bytes 6 to 9 are the screen's size, little-endian, and byte 10 stays zero, so there is no
  // global table; the descriptor starts at 13 with no separator byte, since DGifGetImageDesc is
  // called without reading a record type first.
  putWord(&header_[6], width_);
  putWord(&header_[8], rowsLeft_);
  putWord(&header_[17], width_);
  putWord(&header_[19], rowsLeft_);
  pieces_[pieceCount_++] = header_;

  // The sub-blocks held whole, up to their zero terminator or the first one
  // cut short.
  ByteReader gif(bytes);
  // Skips the LZW code size byte; each pass steps over one sub-block whose length byte and data
  // all fit.
  std::size_t at = frame.dataStart + 1;
  while (gif.fitsAt(at, 1) && gif.u8(at) != 0 && gif.fitsAt(at, 1 + std::uint64_t{gif.u8(at)})) {
    at += 1 + gif.u8(at);
  }
  if (gif.fitsAt(at, 1) && gif.u8(at) == 0) {
    pieces_[pieceCount_++] = bytes.subspan(frame.dataStart, at + 1 - frame.dataStart);
  } else {
    pieces_[pieceCount_++] = bytes.subspan(frame.dataStart, at - frame.dataStart);
    if (at < bytes.size()) {
      // Fewer bytes remain than the length byte claims, so the count fits a byte: with 5 bytes
      // left from `at`, the new length is 4.
      cutLength_ = static_cast<std::uint8_t>(bytes.size() - at - 1);
      pieces_[pieceCount_++] = ByteSpan(&cutLength_, 1);
      pieces_[pieceCount_++] = bytes.subspan(at + 1);
    }
    pieces_[pieceCount_++] = ByteSpan(&terminator_, 1);
  }

  int error = 0;
  gif_ = DGifOpen(this, readFromDecoder, &error);
  if (gif_ == nullptr || DGifGetImageDesc(gif_) != GIF_OK) {
    rowsLeft_ = 0;
    return;
  }
  row_.resize(width_);
}

GifFrameDecoder::~GifFrameDecoder() {
  if (gif_ != nullptr) {
    int error = 0;
    DGifCloseFile(gif_, &error);
  }
}

int GifFrameDecoder::read(std::uint8_t* out, int count) {
  int done = 0;
  while (done < count && piece_ < pieceCount_) {
    const ByteSpan piece = pieces_[piece_];
    const std::size_t n = std::min<std::size_t>(piece.size() - pieceOffset_,
                                                 static_cast<std::size_t>(count - done));
    std::memcpy(out + done, piece.data() + pieceOffset_, n);
    done += static_cast<int>(n);
    pieceOffset_ += n;
    if (pieceOffset_ == piece.size()) {
      ++piece_;
      pieceOffset_ = 0;
    }
  }
  return done;
}

std::span<const std::uint8_t> GifFrameDecoder::nextRow() {
  if (rowsLeft_ == 0) return {};
  if (DGifGetLine(gif_, row_.data(), static_cast<int>(width_)) != GIF_OK) {
    rowsLeft_ = 0;
    return {};
  }
  --rowsLeft_;
  return row_;
}

}  // namespace moxilo
