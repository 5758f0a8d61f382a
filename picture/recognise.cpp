#include "picture/recognise.h"

namespace moxilo {

std::optional<PictureKind> recognisePicture(ByteSpan bytes) {
  if (bytes.size() < kSignatureBytes) return std::nullopt;
  for (const PictureKindEntry& entry : pictureKinds()) {
    if (entry.hasSignature(bytes)) return entry.kind;
  }
  return std::nullopt;
}

}  // namespace moxilo
