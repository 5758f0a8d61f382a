#include "picture/jpeg/jpeg_coefficient_crop.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

// After jpeglib.h, which it needs.
#include <jerror.h>

#include "picture/jpeg/jpeg_decoder.h"
#include "picture/jpeg/jpeg_error_escape.h"
#include "picture/picture_limits.h"

namespace moxilo {
namespace {

// The first size of the written crop's buffer; it doubles as it fills.
constexpr std::size_t kFirstCropBufferBytes = 64 * 1024;

// The written crop goes into a ByteBuffer, owned outside the library.
struct BufferDestination {
  jpeg_destination_mgr pub{};  // first: the library's dest pointer points at it
  ByteBuffer* out = nullptr;
};

// Resizes the buffer to `size` and points the library past `written` bytes;
// false when memory runs out.
bool resizeDestination(BufferDestination& d, std::size_t size, std::size_t written) {
  try {
    d.out->resize(size);
  } catch (const std::bad_alloc&) {
    return false;
  }
  d.pub.next_output_byte = d.out->data() + written;
  d.pub.free_in_buffer = size - written;
  return true;
}

void startDestination(j_compress_ptr cinfo) {
  auto& d = *reinterpret_cast<BufferDestination*>(cinfo->dest);
  if (!resizeDestination(d, kFirstCropBufferBytes, 0)) ERREXIT(cinfo, JERR_OUT_OF_MEMORY);
}

boolean growDestination(j_compress_ptr cinfo) {
  auto& d = *reinterpret_cast<BufferDestination*>(cinfo->dest);
  const std::size_t full = d.out->size();
  if (full > d.out->max_size() / 2 || !resizeDestination(d, full * 2, full)) ERREXIT(cinfo, JERR_OUT_OF_MEMORY);
  return TRUE;
}

void endDestination(j_compress_ptr cinfo) {
  auto& d = *reinterpret_cast<BufferDestination*>(cinfo->dest);
  d.out->resize(d.out->size() - d.pub.free_in_buffer);
}

// Everything that may be live when the library jumps out of a call: kept out
// of the function that calls setjmp. The objects are made inside it, since
// making them may fail too; destroying one never made does nothing.
struct CropWork {
  JpegErrorEscape errors;
  jpeg_decompress_struct source{};
  jpeg_compress_struct crop{};
  BufferDestination destination;
  jvirt_barray_ptr arrays[MAX_COMPONENTS] = {};

  CropWork() {
    source.err = useErrorEscape(errors);
    crop.err = source.err;
  }
  ~CropWork() {
    jpeg_destroy_compress(&crop);
    jpeg_destroy_decompress(&source);
  }
  CropWork(const CropWork&) = delete;
  CropWork& operator=(const CropWork&) = delete;
};

JDIMENSION divideRoundingUp(std::uint64_t a, std::uint64_t b) { return static_cast<JDIMENSION>((a + b - 1) / b); }

// The range of iMCUs (of `size` pixels, `count` of them) that covers
// [from, to) pixels, with one more on each side where the picture has it.
void iMcuSpan(double from, double to, unsigned size, JDIMENSION count, JDIMENSION& first, JDIMENSION& end) {
  const double last = static_cast<double>(count) - 1;
  first = static_cast<JDIMENSION>(std::clamp(std::floor(from / size) - 1, 0.0, last));
  end = static_cast<JDIMENSION>(std::clamp(std::ceil(to / size) + 1, first + 1.0, last + 1));
}

// Whether the kept arrays are laid out as the header's components are: their
// blocks rounded up to whole MCUs, as the library asks for them.
bool keptFits(const jpeg_decompress_struct& source, const JpegKeptCoefficients& kept) {
  if (kept.components().size() != static_cast<std::size_t>(source.num_components)) return false;
  for (int c = 0; c < source.num_components; ++c) {
    const jpeg_component_info& info = source.comp_info[c];
    const auto h = static_cast<JDIMENSION>(info.h_samp_factor);
    const auto v = static_cast<JDIMENSION>(info.v_samp_factor);
    const JpegKeptComponent& component = kept.components()[static_cast<std::size_t>(c)];
    if (component.blocksPerRow != divideRoundingUp(info.width_in_blocks, h) * h ||
        component.rows.size() != divideRoundingUp(info.height_in_blocks, v) * v) {
      return false;
    }
  }
  return true;
}

DecodeStatus run(CropWork& w, ByteSpan bytes, const JpegKeptCoefficients& kept, const PictureRect& part,
                 JpegCrop& out) {
  jpeg_create_decompress(&w.source);
  jpeg_create_compress(&w.crop);
  w.source.mem->max_memory_to_use = kMaxJpegWorkingMemory;
  w.crop.mem->max_memory_to_use = kMaxJpegWorkingMemory;
  jpeg_mem_src(&w.source, bytes.data(), static_cast<unsigned long>(bytes.size()));
  if (jpeg_read_header(&w.source, TRUE) != JPEG_HEADER_OK) return DecodeStatus::Truncated;
  const JDIMENSION width = w.source.image_width;
  const JDIMENSION height = w.source.image_height;
  if (!withinPictureLimits(width, height)) return DecodeStatus::OverLimit;
  if (!keptFits(w.source, kept) || w.source.num_components > NUM_QUANT_TBLS) return DecodeStatus::Corrupt;

  const unsigned mcuWidth = static_cast<unsigned>(w.source.max_h_samp_factor) * DCTSIZE;
  const unsigned mcuHeight = static_cast<unsigned>(w.source.max_v_samp_factor) * DCTSIZE;
  JDIMENSION firstColumn, endColumn, firstRow, endRow;
  iMcuSpan(part.left, part.left + part.width, mcuWidth, divideRoundingUp(width, mcuWidth), firstColumn, endColumn);
  iMcuSpan(part.top, part.top + part.height, mcuHeight, divideRoundingUp(height, mcuHeight), firstRow, endRow);
  out.left = firstColumn * mcuWidth;
  out.top = firstRow * mcuHeight;
  out.width = std::min<JDIMENSION>(endColumn * mcuWidth, width) - out.left;
  out.height = std::min<JDIMENSION>(endRow * mcuHeight, height) - out.top;

  // The crop's arrays, as the library lays a component out: its blocks
  // rounded up to whole MCUs.
  JDIMENSION arrayWidth[MAX_COMPONENTS] = {};
  JDIMENSION arrayHeight[MAX_COMPONENTS] = {};
  std::uint64_t blocks = 0;
  for (int c = 0; c < w.source.num_components; ++c) {
    const jpeg_component_info& info = w.source.comp_info[c];
    const auto h = static_cast<JDIMENSION>(info.h_samp_factor);
    const auto v = static_cast<JDIMENSION>(info.v_samp_factor);
    arrayWidth[c] = divideRoundingUp(divideRoundingUp(std::uint64_t{out.width} * h, mcuWidth), h) * h;
    arrayHeight[c] = divideRoundingUp(divideRoundingUp(std::uint64_t{out.height} * v, mcuHeight), v) * v;
    blocks += std::uint64_t{arrayWidth[c]} * arrayHeight[c];
  }
  if (blocks > kMaxJpegCropBlocks) return DecodeStatus::OverLimit;

  jpeg_copy_critical_parameters(&w.source, &w.crop);
  w.crop.image_width = out.width;
  w.crop.image_height = out.height;
  // The tables the coefficients were decoded with, one slot per component:
  // a file may change a table between its scans.
  for (int c = 0; c < w.crop.num_components; ++c) {
    JQUANT_TBL*& table = w.crop.quant_tbl_ptrs[c];
    if (table == nullptr) table = jpeg_alloc_quant_table(reinterpret_cast<j_common_ptr>(&w.crop));
    const JpegKeptComponent& component = kept.components()[static_cast<std::size_t>(c)];
    std::copy(component.quantTable.begin(), component.quantTable.end(), table->quantval);
    table->sent_table = FALSE;
    w.crop.comp_info[c].quant_tbl_no = c;
  }
  const auto common = reinterpret_cast<j_common_ptr>(&w.crop);
  for (int c = 0; c < w.crop.num_components; ++c) {
    w.arrays[c] = w.crop.mem->request_virt_barray(common, JPOOL_IMAGE, TRUE, arrayWidth[c], arrayHeight[c],
                                                  static_cast<JDIMENSION>(w.crop.comp_info[c].v_samp_factor));
  }
  w.crop.mem->realize_virt_arrays(common);
  for (int c = 0; c < w.crop.num_components; ++c) {
    const jpeg_component_info& info = w.source.comp_info[c];
    const JDIMENSION left = firstColumn * static_cast<JDIMENSION>(info.h_samp_factor);
    const JDIMENSION top = firstRow * static_cast<JDIMENSION>(info.v_samp_factor);
    const JpegKeptComponent& component = kept.components()[static_cast<std::size_t>(c)];
    const JDIMENSION columns = std::min(arrayWidth[c], component.blocksPerRow - left);
    const auto keptRows = static_cast<JDIMENSION>(component.rows.size());
    for (JDIMENSION r = 0; r < arrayHeight[c] && top + r < keptRows; ++r) {
      const JBLOCKARRAY row = w.crop.mem->access_virt_barray(common, w.arrays[c], r, 1, TRUE);
      if (!kept.unpack(static_cast<std::size_t>(c), top + r, left, columns, row[0])) return DecodeStatus::Corrupt;
    }
  }
  w.destination.out = &out.jpeg;
  w.destination.pub.init_destination = startDestination;
  w.destination.pub.empty_output_buffer = growDestination;
  w.destination.pub.term_destination = endDestination;
  w.crop.dest = &w.destination.pub;
  jpeg_write_coefficients(&w.crop, w.arrays);
  jpeg_finish_compress(&w.crop);
  return DecodeStatus::Ok;
}

DecodeStatus guardedRun(CropWork& w, ByteSpan bytes, const JpegKeptCoefficients& kept, const PictureRect& part,
                        JpegCrop& out) {
  if (setjmp(w.errors.escape) != 0) return w.errors.status;
  return run(w, bytes, kept, part, out);
}

}  // namespace

DecodeStatus cropKeptJpeg(ByteSpan bytes, const JpegKeptCoefficients& kept, const PictureRect& part, JpegCrop& crop) {
  crop = {};
  const bool placed = std::isfinite(part.left) && std::isfinite(part.top) && part.width > 0 && part.height > 0 &&
                      std::isfinite(part.width) && std::isfinite(part.height);
  if (!placed) return DecodeStatus::Unsupported;
  if (bytes.empty()) return DecodeStatus::Truncated;
  if (bytes.size() > ULONG_MAX) return DecodeStatus::OverLimit;  // the source takes an unsigned long
  CropWork w;
  return guardedRun(w, bytes, kept, part, crop);
}

}  // namespace moxilo
