#pragma once
// Keeps every row of a picture at full size: the Badge's picture and the
// copied avatar's pixels, the developer tools and the tests. A picture opened
// into the box never comes this way: its rows are scaled as they arrive.
#include <cstdint>
#include <utility>
#include <vector>

#include "base/byte_buffer.h"
#include "picture/decode_status.h"
#include "picture/picture_kinds.h"
#include "picture/row_sink.h"
#include "picture/still_image.h"

namespace moxilo {

class FullSizeSink final : public RowSink {
 public:
  // Refuses pictures beyond the limit of what may be held whole.
  bool begin(std::uint32_t width, std::uint32_t height) override;
  void row(std::uint32_t y, std::span<const Pixel> pixels) override;
  void piecedRows(std::uint32_t first, std::uint32_t count, std::uint32_t width, Pixel colour,
                  std::span<const RowPiece> pieces) override;

  void sparseRow(std::uint32_t y, std::uint32_t left, std::uint32_t step, std::span<const Pixel> pixels) override;

  const StillImage& image() const { return image_; }
  // Hands the image over, leaving the sink empty.
  StillImage take() { return std::move(image_); }

 private:
  StillImage image_;
};

// A still picture at full size and upright, as its orientation says: what
// the tools write and the tests compare the box's views with. Not for icons
// or animations.
DecodeStatus decodeFullSize(ByteSpan bytes, PictureKind kind, StillImage& image);

}  // namespace moxilo
