#include "picture/decode_still.h"

namespace moxilo {

DecodeStatus decodeStill(ByteSpan bytes, PictureKind kind, RowSink& sink, Size box) {
  const PictureKindEntry& entry = kindEntry(kind);
  return entry.decodeStill ? entry.decodeStill(bytes, sink, box) : DecodeStatus::Unsupported;
}

}  // namespace moxilo
