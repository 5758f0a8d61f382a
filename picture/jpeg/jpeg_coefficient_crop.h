#pragma once
// A part of a multi-scan JPEG made again from the coefficients its whole
// decode kept: the blocks around the part, cut out losslessly as a small
// single-scan JPEG of their own with the library's transcoding interface, so
// that a decode of it costs by the part, not by every scan of the file.
// Platform-free.
#include <cstdint>

#include "base/byte_buffer.h"
#include "picture/decode_status.h"
#include "picture/jpeg/jpeg_kept_coefficients.h"
#include "picture/zoom/zoom_view.h"

namespace moxilo {

// A crop holds at most this many blocks (4 MB of coefficients while it is
// written): a part up to about 950 x 900 pixels of a 4:2:0 photo, which is
// what a view at full detail needs; a view of more decodes the picture scaled.
inline constexpr std::uint64_t kMaxJpegCropBlocks = std::uint64_t{1} << 15;

struct JpegCrop {
  std::uint32_t left = 0;  // where the crop lies in the picture, in pixels
  std::uint32_t top = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  ByteBuffer jpeg;  // the crop as a baseline JPEG
};

// The crop of the picture in `bytes` (whose whole decode kept `kept`) that
// covers `part` (pixels as stored): whole iMCUs, with one more on each side
// inside the picture, since the library's smooth upsampling of half-size
// colour planes reads neighbouring samples. Decoded at any scale, its pixels
// away from those margins are the whole picture's. OverLimit past
// kMaxJpegCropBlocks; Corrupt when the header does not fit what was kept.
DecodeStatus cropKeptJpeg(ByteSpan bytes, const JpegKeptCoefficients& kept, const PictureRect& part, JpegCrop& crop);

}  // namespace moxilo
