#include "picture/jpeg/jpeg_decoder.h"

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <span>
#include <cstddef>
#include <cstdio>  // jpeglib.h uses FILE
#include <memory>
#include <utility>
#include <vector>

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

#include "base/rgb.h"
#include "picture/jpeg/jpeg_coefficient_store.h"
#include "picture/jpeg/jpeg_error_escape.h"
#include "picture/picture_limits.h"

namespace moxilo {
namespace {

// Where the image data ended early: the bytes ran out (the memory source then
// makes up an end marker), or the data hit a marker where no restart can
// follow. From there on the library decodes every block of a single-scan
// Huffman file from zero coefficients.
struct EndWatch {
  bool ended = false;
  JDIMENSION inputRowAtEnd = 0;  // the iMCU row being read at the end
};

// The errors jump back to the decode call. Warnings are not printed; the one
// that says the image data has ended is noted, and that any came at all.
struct ErrorManager {
  JpegErrorEscape base;  // first: the library's err pointer points at it
  EndWatch watch;
  bool warned = false;
};

// The reading of a multi-scan file's scans, watched between the library's
// units of work: before each iMCU row of a scan is read, the scan's blocks in
// that row are counted against what the file's bytes allow.
struct ScanProgress {
  jpeg_progress_mgr pub{};
  std::uint64_t blocksRead = 0;
  std::uint64_t blockAllowance = 0;
};

[[noreturn]] void refuseOverLimit(j_common_ptr cinfo) { escapeWith(cinfo, DecodeStatus::OverLimit); }

// input_scan_number counts the scans read so far.
void limitScans(j_common_ptr cinfo) {
  auto* decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (decompress->progressive_mode && decompress->input_scan_number > kMaxJpegScans) refuseOverLimit(cinfo);
  if (!jpeg_has_multiple_scans(decompress) || jpeg_input_complete(decompress)) return;
  auto* progress = reinterpret_cast<ScanProgress*>(cinfo->progress);
  for (int i = 0; i < decompress->comps_in_scan; ++i) {
    const jpeg_component_info* component = decompress->cur_comp_info[i];
    progress->blocksRead += std::uint64_t{component->width_in_blocks} * component->v_samp_factor;
  }
  if (progress->blocksRead > progress->blockAllowance) refuseOverLimit(cinfo);
}

// Adobe's writers store CMYK inverted (0 is full ink), and so does every CMYK
// JPEG in practice; the library turns YCCK into the same form.
void invertedCmykToPixels(const JSAMPLE* cmyk, Pixel* out, JDIMENSION width) {
  for (JDIMENSION x = 0; x < width; ++x, cmyk += 4) {
    const unsigned k = cmyk[3];
    const auto inked = [k](unsigned c) { return static_cast<std::uint8_t>((c * k + 127) / 255); };
    out[x] = pixelOf({inked(cmyk[0]), inked(cmyk[1]), inked(cmyk[2])});
  }
}

void noteWarning(j_common_ptr cinfo, int level) {
  auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
  EndWatch* watch = &errors->watch;
  const int code = cinfo->err->msg_code;
  if (level >= 0) return;
  errors->warned = true;
  if (watch->ended) return;
  auto* decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (code == JWRN_JPEG_EOF || (code == JWRN_HIT_MARKER && decompress->restart_interval == 0)) {
    watch->ended = true;
    watch->inputRowAtEnd = decompress->input_iMCU_row;
  }
}

bool uniform(std::span<const Pixel> row) {
  return std::all_of(row.begin(), row.end(), [&](Pixel p) { return p == row.front(); });
}

// Everything that may be live when the library jumps out of a call: kept out
// of the function that calls setjmp so no local is left indeterminate.
struct Decode {
  jpeg_decompress_struct cinfo{};
  ErrorManager errors;
  ScanProgress progress;
  JpegCoefficientStore coefficients;
  std::shared_ptr<const JpegKeptCoefficients> kept;
  Pixel lastColour = 0;
  std::vector<Pixel> row;
  std::vector<JSAMPLE> cmykRow;

  Decode() {
    cinfo.err = useErrorEscape(errors.base);
    errors.base.pub.emit_message = noteWarning;
    jpeg_create_decompress(&cinfo);
    coefficients.install(reinterpret_cast<j_common_ptr>(&cinfo));
  }
  ~Decode() { jpeg_destroy_decompress(&cinfo); }
  Decode(const Decode&) = delete;
  Decode& operator=(const Decode&) = delete;
};

// The numerator M of the scale M/8: the smallest that keeps `side` at least
// kJpegDetailPerBox times `boxSide` (the library rounds scaled sides up).
unsigned scaleFor(std::uint64_t side, std::uint64_t boxSide) {
  unsigned m = 1;
  while (m < 8 && (side * m + 7) / 8 < kJpegDetailPerBox * boxSide) ++m;
  return m;
}

// A progressive file whose scans left some of the first coefficients short of
// their last bits is smoothed as it is decoded, which no other decode of its
// coefficients repeats: what it keeps for parts would not give its pixels.
bool fullyRefined(const jpeg_decompress_struct& cinfo) {
  if (!cinfo.progressive_mode) return true;
  if (cinfo.coef_bits == nullptr) return false;
  for (int c = 0; c < cinfo.num_components; ++c) {
    if (std::any_of(cinfo.coef_bits[c], cinfo.coef_bits[c] + DCTSIZE2, [](int bits) { return bits != 0; })) {
      return false;
    }
  }
  return true;
}

// With `eighths` 0 the scale is chosen by the request's box.
DecodeStatus run(Decode& d, ByteSpan bytes, RowSink& sink, const DecodeRequest& request, unsigned eighths) {
  jpeg_decompress_struct& cinfo = d.cinfo;
  cinfo.mem->max_memory_to_use = kMaxJpegWorkingMemory;
  d.progress.pub.progress_monitor = limitScans;
  d.progress.blockAllowance = kJpegScanBlocksAllowed + kJpegScanBlocksPerByte * std::uint64_t{bytes.size()};
  cinfo.progress = &d.progress.pub;
  jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
  d.errors.base.status = DecodeStatus::Corrupt;
  if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) return DecodeStatus::Truncated;

  const std::uint32_t width = cinfo.image_width;
  const std::uint32_t height = cinfo.image_height;
  if (!withinPictureLimits(width, height)) return DecodeStatus::OverLimit;

  const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  // The library writes 0x00RRGGBB-ordered words straight from its SIMD colour
  // conversion; greyscale comes out as equal red, green and blue.
  cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;

  const Size full{static_cast<int>(width), static_cast<int>(height)};
  cinfo.scale_num = eighths != 0 ? eighths : jpegEighthsFor(full, request.box);
  cinfo.scale_denom = 8;
  jpeg_calc_output_dimensions(&cinfo);
  if (!sink.begin(cinfo.output_width, cinfo.output_height)) return DecodeStatus::OverLimit;
  const JDIMENSION fullWidth = cinfo.output_width;
  jpeg_start_decompress(&cinfo);
  const NeededPart needed = request.partAt(full, cinfo.output_width, cinfo.output_height);
  const bool part = !jpeg_has_multiple_scans(&cinfo) &&
                    (needed.left > 0 || needed.top > 0 || needed.width < fullWidth || needed.height < cinfo.output_height);
  JDIMENSION left = 0;
  JDIMENSION end = cinfo.output_height;
  if (part) {
    // The library's smooth upsampling of half-size colour planes makes the
    // pixels next to a crop's edges, or to the first row after a skip,
    // differently from the whole picture's: a margin keeps them out of the part.
    constexpr JDIMENSION kMargin = 2;
    left = std::min<JDIMENSION>(needed.left - std::min(needed.left, kMargin), fullWidth - 1);
    const JDIMENSION right = std::min<std::uint64_t>(std::uint64_t{needed.left} + needed.width + kMargin, fullWidth);
    JDIMENSION cropWidth = std::max<JDIMENSION>(right, left + 1) - left;
    jpeg_crop_scanline(&cinfo, &left, &cropWidth);
    const JDIMENSION top = std::min<JDIMENSION>(needed.top - std::min(needed.top, kMargin), cinfo.output_height - 1);
    end = static_cast<JDIMENSION>(
        std::min<std::uint64_t>(std::uint64_t{needed.top} + needed.height + kMargin, cinfo.output_height));
    // In steps, so that data which ends early stops the skipping there: the
    // rows read from then on run out as a run of one colour, as below.
    const JDIMENSION step = 16 * static_cast<JDIMENSION>(cinfo.max_v_samp_factor * cinfo.min_DCT_scaled_size);
    while (cinfo.output_scanline < top && !d.errors.watch.ended && !request.cancelled()) {
      const JDIMENSION n = std::min(step, top - cinfo.output_scanline);
      if (jpeg_skip_scanlines(&cinfo, n) != n) return DecodeStatus::Truncated;
    }
  }
  d.row.resize(cinfo.output_width);
  if (cmyk) d.cmykRow.resize(std::size_t{cinfo.output_width} * 4);
  JSAMPROW buffer = cmyk ? d.cmykRow.data() : reinterpret_cast<JSAMPROW>(d.row.data());
  // Data that ends early: two iMCU rows past the end the rows of a single-scan
  // Huffman file are all one colour. Once a whole iMCU row of them has come
  // out alike, the rest of the picture goes to the sink as a run of it.
  const bool canRunOut = !cinfo.progressive_mode && !cinfo.arith_code && !jpeg_has_multiple_scans(&cinfo);
  const JDIMENSION rowsPerIMcu = static_cast<JDIMENSION>(cinfo.max_v_samp_factor * cinfo.min_DCT_scaled_size);
  JDIMENSION alike = 0;
  while (cinfo.output_scanline < end) {
    if (request.cancelled()) {
      jpeg_abort_decompress(&cinfo);
      return DecodeStatus::Cancelled;
    }
    const JDIMENSION y = cinfo.output_scanline;
    if (jpeg_read_scanlines(&cinfo, &buffer, 1) != 1) return DecodeStatus::Truncated;
    if (cmyk) {
      invertedCmykToPixels(d.cmykRow.data(), d.row.data(), cinfo.output_width);
    } else {
      for (Pixel& p : d.row) p = withoutAlpha(p);  // the library fills the X byte with 0xFF
    }
    if (part) {
      const RowPiece piece{left, d.row};
      sink.piecedRows(y, 1, fullWidth, 0, {&piece, 1});
    } else {
      sink.row(y, d.row);
    }
    if (!canRunOut || !d.errors.watch.ended || y < (d.errors.watch.inputRowAtEnd + 2) * rowsPerIMcu) continue;
    alike = !uniform(d.row) ? 0 : alike > 0 && d.row.front() == d.lastColour ? alike + 1 : 1;
    d.lastColour = d.row.front();
    if (alike >= rowsPerIMcu && y + 1 < end) {
      sink.fillRows(y + 1, end - y - 1, d.lastColour, fullWidth);
      jpeg_abort_decompress(&cinfo);
      return DecodeStatus::Ok;
    }
  }
  if (part) {
    jpeg_abort_decompress(&cinfo);
    return DecodeStatus::Ok;
  }
  // The whole coefficient buffer of a multi-scan file read without fault is
  // kept for parts of the picture, before finishing frees it.
  if (jpeg_has_multiple_scans(&cinfo) && jpeg_input_complete(&cinfo) && !d.errors.warned && fullyRefined(cinfo)) {
    d.kept = d.coefficients.keep(cinfo);
  }
  jpeg_finish_decompress(&cinfo);
  return DecodeStatus::Ok;
}

DecodeStatus guardedRun(Decode& d, ByteSpan bytes, RowSink& sink, const DecodeRequest& request, unsigned eighths) {
  if (setjmp(d.errors.base.escape) != 0) return d.errors.base.status;
  return run(d, bytes, sink, request, eighths);
}

StillDecode decode(ByteSpan bytes, RowSink& sink, const DecodeRequest& request, unsigned eighths) {
  if (bytes.empty()) return {DecodeStatus::Truncated};
  if (bytes.size() > ULONG_MAX) return {DecodeStatus::OverLimit};  // the source takes an unsigned long
  Decode d;
  const DecodeStatus status = guardedRun(d, bytes, sink, request, eighths);
  if (status != DecodeStatus::Ok) return {status};
  return {status, std::move(d.kept)};
}

}  // namespace

unsigned jpegEighthsFor(Size picture, Size box) {
  if (picture.width <= 0 || picture.height <= 0 || box.width <= 0 || box.height <= 0) return 8;
  return std::max(scaleFor(static_cast<std::uint64_t>(picture.width), static_cast<std::uint64_t>(box.width)),
                  scaleFor(static_cast<std::uint64_t>(picture.height), static_cast<std::uint64_t>(box.height)));
}

StillDecode decodeJpeg(ByteSpan bytes, RowSink& sink, const DecodeRequest& request) {
  return decode(bytes, sink, request, 0);
}

StillDecode decodeJpegInEighths(ByteSpan bytes, RowSink& sink, unsigned eighths, const DecodeRequest& request) {
  return decode(bytes, sink, request, std::clamp(eighths, 1u, 8u));
}

}  // namespace moxilo
