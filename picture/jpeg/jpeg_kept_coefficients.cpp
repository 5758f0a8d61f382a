#include "picture/jpeg/jpeg_kept_coefficients.h"

#include <cstring>
#include <span>

namespace moxilo {

std::size_t JpegKeptCoefficients::bytes() const {
  std::size_t total = sizeof(*this);
  for (const JpegKeptComponent& component : components_) {
    total += sizeof(component) + component.rows.capacity() * sizeof(component.rows[0]);
    for (const std::vector<std::uint8_t>& row : component.rows) total += row.capacity();
  }
  return total;
}

bool JpegKeptCoefficients::unpack(std::size_t component, JDIMENSION row, JDIMENSION first, JDIMENSION count,
                                  JBLOCKROW out) const {
  if (component >= components_.size()) return false;
  const JpegKeptComponent& kept = components_[component];
  if (row >= kept.rows.size() || first > kept.blocksPerRow || count > kept.blocksPerRow - first) return false;
  std::span<const std::uint8_t> in = kept.rows[row];
  if (in.empty()) return true;
  // Each block's DC value is kept as a change from the one before, so the
  // blocks left of the columns are unpacked too, into a block thrown away.
  JBLOCK skipped;
  JCOEF previousDc = 0;
  for (JDIMENSION b = 0; b < first + count; ++b) {
    JCOEF* block = b < first ? skipped : out[b - first];
    if (b < first) std::memset(skipped, 0, sizeof skipped);
    const std::size_t used = unpackBlock(in, previousDc, block, code_);
    if (used == 0) return false;
    in = in.subspan(used);
  }
  return true;
}

}  // namespace moxilo
