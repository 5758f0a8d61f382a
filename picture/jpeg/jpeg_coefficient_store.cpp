#include "picture/jpeg/jpeg_coefficient_store.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>

// After jpeglib.h, which it needs.
#include <jerror.h>

#include "picture/jpeg/jpeg_block_packing.h"

namespace moxilo {
namespace {

// A progressive file's arrays have room for this many iMCU rows at once.
constexpr JDIMENSION kSmoothingSpan = 5;

// The library's SIMD code reads coefficient blocks with aligned loads, as its
// own manager aligns every block to 32 bytes; the 32-bit Windows heap gives 8.
constexpr std::align_val_t kBlockAlignment{32};

struct AlignedBlocksDelete {
  void operator()(JBLOCK* blocks) const { ::operator delete[](blocks, kBlockAlignment); }
};

}  // namespace

// One component's array: each block row packed, and a strip of up to
// maxAccess rows unpacked, the window the library works in.
struct JpegCoefficientStore::Array {
  JDIMENSION blocksPerRow = 0;
  JDIMENSION rows = 0;
  JDIMENSION maxAccess = 0;
  bool preZero = false;
  bool realized = false;
  JDIMENSION firstUndefinedRow = 0;  // rows from here on were never written
  std::vector<std::vector<std::uint8_t>> packed;
  // Left uninitialised: only the rows used are touched.
  std::unique_ptr<JBLOCK[], AlignedBlocksDelete> strip;
  std::vector<JBLOCKROW> stripRows;
  JDIMENSION windowStart = 0;
  JDIMENSION windowRows = 0;
  bool dirty = false;
};

JpegCoefficientStore::JpegCoefficientStore() = default;
JpegCoefficientStore::~JpegCoefficientStore() = default;

void JpegCoefficientStore::install(j_common_ptr cinfo) {
  cinfo->client_data = this;
  jpeg_memory_mgr& mem = *cinfo->mem;
  libraryRealize_ = mem.realize_virt_arrays;
  libraryFreePool_ = mem.free_pool;
  mem.request_virt_barray = request;
  mem.realize_virt_arrays = realize;
  mem.access_virt_barray = access;
  mem.free_pool = freePool;
}

jvirt_barray_ptr JpegCoefficientStore::request(j_common_ptr cinfo, int pool, boolean preZero,
                                               JDIMENSION blocksPerRow, JDIMENSION rows, JDIMENSION maxAccess) {
  if (pool != JPOOL_IMAGE) ERREXIT1(cinfo, JERR_BAD_POOL_ID, pool);
  Array* made = nullptr;
  const int error =
      static_cast<JpegCoefficientStore*>(cinfo->client_data)->add(made, preZero, blocksPerRow, rows, maxAccess);
  if (error != 0) ERREXIT(cinfo, error);
  // The library only hands the pointer back to `access`.
  return reinterpret_cast<jvirt_barray_ptr>(made);
}

void JpegCoefficientStore::realize(j_common_ptr cinfo) {
  auto* store = static_cast<JpegCoefficientStore*>(cinfo->client_data);
  store->libraryRealize_(cinfo);
  const int error = store->realizeAll(cinfo->mem->max_memory_to_use);
  if (error != 0) ERREXIT(cinfo, error);
}

JBLOCKARRAY JpegCoefficientStore::access(j_common_ptr cinfo, jvirt_barray_ptr handle, JDIMENSION startRow,
                                         JDIMENSION rows, boolean writable) {
  auto* store = static_cast<JpegCoefficientStore*>(cinfo->client_data);
  Array& array = *reinterpret_cast<Array*>(handle);
  int error = 0;
  if (!array.realized || rows > array.maxAccess || startRow > array.rows || rows > array.rows - startRow) {
    error = JERR_BAD_VIRTUAL_ACCESS;
  } else if (startRow < array.windowStart || startRow + rows > array.windowStart + array.windowRows) {
    if (array.dirty) error = store->flush(array, cinfo->mem->max_memory_to_use);
  }
  if (error == 0) error = store->load(array, startRow, rows, writable != FALSE);
  if (error != 0) ERREXIT(cinfo, error);
  return array.stripRows.data() + (startRow - array.windowStart);
}

void JpegCoefficientStore::freePool(j_common_ptr cinfo, int pool) {
  auto* store = static_cast<JpegCoefficientStore*>(cinfo->client_data);
  if (pool == JPOOL_IMAGE) {
    store->arrays_.clear();
    store->packedBytes_ = 0;
  }
  store->libraryFreePool_(cinfo, pool);
}

std::shared_ptr<const JpegKeptCoefficients> JpegCoefficientStore::keep(const jpeg_decompress_struct& cinfo) {
  if (cinfo.num_components <= 0 || arrays_.size() != static_cast<std::size_t>(cinfo.num_components)) return nullptr;
  try {
    std::vector<JpegKeptComponent> components(arrays_.size());
    for (std::size_t c = 0; c < arrays_.size(); ++c) {
      Array& array = *arrays_[c];
      const JQUANT_TBL* table = cinfo.comp_info[c].quant_table;
      if (!array.realized || table == nullptr) return nullptr;
      // A picture of a single strip never moved its window, so never packed it.
      if (array.dirty && flush(array, cinfo.mem->max_memory_to_use) != 0) return nullptr;
      std::copy(std::begin(table->quantval), std::end(table->quantval), components[c].quantTable.begin());
      components[c].blocksPerRow = array.blocksPerRow;
    }
    // The packed rows (one per block row since realize) move out; the
    // arrays refuse any later access.
    for (std::size_t c = 0; c < arrays_.size(); ++c) {
      Array& array = *arrays_[c];
      components[c].rows = std::move(array.packed);
      array.realized = false;
    }
    packedBytes_ = 0;
    return std::make_shared<const JpegKeptCoefficients>(code_, std::move(components));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

int JpegCoefficientStore::add(Array*& made, bool preZero, JDIMENSION blocksPerRow, JDIMENSION rows,
                              JDIMENSION maxAccess) {
  try {
    auto array = std::make_unique<Array>();
    array->blocksPerRow = blocksPerRow;
    array->rows = rows;
    array->maxAccess = std::min(maxAccess, rows);  // the library asks no more than the array holds
    array->preZero = preZero;
    made = array.get();
    arrays_.push_back(std::move(array));
  } catch (const std::bad_alloc&) {
    return JERR_OUT_OF_MEMORY;
  }
  return 0;
}

int JpegCoefficientStore::realizeAll(long limit) {
  // The unpacked size stays bounded as the library bounds it: a picture whose
  // buffer is past the limit also costs too long a pass per scan.
  std::size_t unpacked = 0;
  std::size_t widest = 0;
  for (const auto& array : arrays_) {
    const std::size_t rowBytes = std::size_t{array->blocksPerRow} * sizeof(JBLOCK);
    if (array->rows != 0 && rowBytes > (SIZE_MAX - unpacked) / array->rows) return JERR_NO_BACKING_STORE;
    unpacked += rowBytes * array->rows;
    widest = std::max<std::size_t>(widest, array->blocksPerRow);
  }
  if (limit < 0 || unpacked > static_cast<unsigned long>(limit)) return JERR_NO_BACKING_STORE;
  try {
    for (const auto& array : arrays_) {
      if (array->realized) continue;
      const std::size_t stripBlocks = std::size_t{array->blocksPerRow} * array->maxAccess;
      array->packed.resize(array->rows);
      array->strip.reset(static_cast<JBLOCK*>(::operator new[](stripBlocks * sizeof(JBLOCK), kBlockAlignment)));
      array->stripRows.resize(array->maxAccess);
      for (JDIMENSION r = 0; r < array->maxAccess; ++r) {
        array->stripRows[r] = array->strip.get() + std::size_t{r} * array->blocksPerRow;
      }
      array->realized = true;
    }
    if (scratch_.size() < widest * kMaxPackedBlockBytes) scratch_.resize(widest * kMaxPackedBlockBytes);
  } catch (const std::bad_alloc&) {
    return JERR_OUT_OF_MEMORY;
  }
  return 0;
}

int JpegCoefficientStore::flush(Array& array, long limit) {
  const JDIMENSION end = std::min(array.windowStart + array.windowRows, array.firstUndefinedRow);
  try {
    for (JDIMENSION r = array.windowStart; r < end; ++r) {
      const JBLOCKROW row = array.stripRows[r - array.windowStart];
      std::size_t size = 0;
      JCOEF previousDc = 0;
      for (JDIMENSION b = 0; b < array.blocksPerRow; ++b) {
        size += packBlock(row[b], previousDc, scratch_.data() + size, code_);
      }
      std::vector<std::uint8_t>& packed = array.packed[r];
      packedBytes_ = packedBytes_ - packed.size() + size;
      if (packedBytes_ > static_cast<unsigned long>(limit)) return JERR_OUT_OF_MEMORY;
      packed.assign(scratch_.data(), scratch_.data() + size);
    }
  } catch (const std::bad_alloc&) {
    return JERR_OUT_OF_MEMORY;
  }
  array.dirty = false;
  return 0;
}

int JpegCoefficientStore::load(Array& array, JDIMENSION startRow, JDIMENSION rows, bool writable) {
  const JDIMENSION end = startRow + rows;
  // As the library's own manager: a writer may not skip rows, and a reader
  // sees unwritten rows as zeros only in an array asked for pre-zeroed.
  if (writable && startRow > array.firstUndefinedRow) return JERR_BAD_VIRTUAL_ACCESS;
  if (!writable && !array.preZero && end > array.firstUndefinedRow) return JERR_BAD_VIRTUAL_ACCESS;
  if (startRow < array.windowStart || end > array.windowStart + array.windowRows) {
    // Block smoothing (a progressive file cut short) asks for up to
    // kSmoothingSpan iMCU rows at once, and at the second iMCU row reads a
    // block row past what it asks for, which the library's own manager, holding
    // the whole image, never notices. Reads of more than one iMCU row get half
    // as many rows again.
    JDIMENSION loadRows = rows;
    if (!writable && rows > array.maxAccess / kSmoothingSpan) {
      loadRows = std::min({rows + rows / 2, array.maxAccess, array.rows - startRow});
    }
    array.windowStart = startRow;
    array.windowRows = loadRows;
    for (JDIMENSION r = startRow; r < startRow + loadRows; ++r) {
      const JBLOCKROW row = array.stripRows[r - startRow];
      std::memset(row, 0, std::size_t{array.blocksPerRow} * sizeof(JBLOCK));
      if (r >= array.firstUndefinedRow) continue;
      std::span<const std::uint8_t> in = array.packed[r];
      JCOEF previousDc = 0;
      for (JDIMENSION b = 0; b < array.blocksPerRow; ++b) {
        const std::size_t used = unpackBlock(in, previousDc, row[b], code_);
        if (used == 0) return JERR_VIRTUAL_BUG;
        in = in.subspan(used);
      }
    }
  }
  if (writable) {
    array.firstUndefinedRow = std::max(array.firstUndefinedRow, end);
    array.dirty = true;
  }
  return 0;
}

}  // namespace moxilo
