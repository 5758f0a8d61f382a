#pragma once
// The kind of a picture, told from its leading bytes alone.
#include <optional>

#include "base/byte_buffer.h"
#include "picture/picture_kinds.h"

namespace moxilo {

// The first kind of the table whose signature the bytes have; nothing for
// fewer than kSignatureBytes bytes or no match. The file name never plays a part.
std::optional<PictureKind> recognisePicture(ByteSpan bytes);

}  // namespace moxilo
