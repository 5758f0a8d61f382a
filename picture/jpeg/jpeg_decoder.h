#pragma once
// JPEG pictures through libjpeg's scanline interface, handed to a RowSink row
// by row, so no full-size image is held. For a box much smaller than the
// picture the library scales in the DCT domain, so only a few times the box's
// pixels are ever made.
#include <cstddef>
#include <cstdint>

#include "base/byte_buffer.h"
#include "picture/decode_request.h"
#include "picture/pixel.h"
#include "picture/row_sink.h"

namespace moxilo {

// Each scan of a progressive file is a pass over the whole image, so thousands
// of tiny scans would cost minutes; real encoders write about ten.
inline constexpr int kMaxJpegScans = 100;
// Each scan of a multi-scan file walks the blocks of its components, whether
// its data says anything of them or not: a few bytes of scan headers could
// claim a hundred walks over a huge picture. A file may have its scans walk
// this many blocks, and this many more for each of its bytes: a real photo
// walks each block about ten times and spends at least a bit on each in its
// DC scans, a 24-megapixel one about 3 million blocks in all.
inline constexpr std::uint64_t kJpegScanBlocksAllowed = std::uint64_t{1} << 22;
inline constexpr std::uint64_t kJpegScanBlocksPerByte = 256;
// The library's own working memory. The whole-image coefficient buffer of a
// progressive file (about 3 bytes a pixel for 4:2:0) is held packed, but its
// unpacked size is still held to this, and so is the packed size: past it a
// file costs too long a pass per scan.
inline constexpr long kMaxJpegWorkingMemory = 256L * 1024 * 1024;

// Colour files give their red, green and blue, greyscale files grey pixels, and
// CMYK/YCCK files (Adobe-inverted, as every writer stores them) are converted to
// RGB. A file the library rejects gives a failure; the library's warnings (such
// as image data that ends early) do not abort, the rest of the image is grey.
// Progressive files of more than kMaxJpegScans scans and images past the
// picture limits are refused before the costly work starts, multi-scan files
// whose scans walk more blocks than their bytes allow as soon as they do.
//
// With the request's box, the picture is decoded at the smallest of the library's scales
// M/8 that keeps it at least kJpegDetailPerBox times the box on each axis, about
// 8 times (a 6000 x 4000 photo at 1/4 for a 136 x 130 box); the area average of
// that is within 1 per channel of the full decode's. Without a box, or when no
// scale is that small, the picture is decoded at full size.
//
// A single-scan file of which the request wants a part gives only the iMCU
// columns around it, and only its rows: the rows above are skipped (their
// data is still read, but nothing is made of it) and the decode stops after
// the last. A multi-scan file decoded whole without fault gives back its
// coefficients (jpeg_kept_coefficients.h) for parts.
inline constexpr int kJpegDetailPerBox = 7;
StillDecode decodeJpeg(ByteSpan bytes, RowSink& sink, const DecodeRequest& request = {});

// The numerator M of the scale M/8 decodeJpeg takes for a picture of
// `picture` pixels and `box`: 8 without a box.
unsigned jpegEighthsFor(Size picture, Size box);

// As decodeJpeg, at the scale eighths/8 (1 to 8) whatever the request's box:
// a part of a picture cut out as a JPEG of its own decodes at the scale of
// the whole.
StillDecode decodeJpegInEighths(ByteSpan bytes, RowSink& sink, unsigned eighths, const DecodeRequest& request);

}  // namespace moxilo
