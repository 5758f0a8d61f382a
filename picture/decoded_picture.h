#pragma once
// What the picture box makes of its bytes. Platform-free.
#include <memory>
#include <variant>

#include "base/byte_buffer.h"
#include "picture/icon_image.h"
#include "picture/pixel.h"
#include "picture/scale_mode.h"
#include "picture/still_image.h"

namespace moxilo {

class Animation;     // picture/animation.h
struct WorkingCopy;  // picture/zoom/working_copy.h

using DecodedPicture =
    std::variant<std::monostate, StillImage, IconImage, std::unique_ptr<Animation>>;

// Recognises the bytes by their leading bytes and decodes them. A still
// picture comes back scaled to `box` with `mode`; an animation and an icon keep
// pointing into `bytes`, which must outlive the result. With `workingCopy`, a
// still picture's working copy for zooming comes out of the same decode.
DecodedPicture decodePicture(ByteSpan bytes, Size box, ScaleMode mode, WorkingCopy* workingCopy = nullptr);

}  // namespace moxilo
