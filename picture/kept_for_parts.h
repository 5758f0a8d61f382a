#pragma once
// What the decode of a whole still picture may leave behind so that parts of
// it decode again cheaply (a multi-scan JPEG's coefficients, whose scans
// would otherwise all be read again for every part). Immutable once made: the
// open's working copy and the detail renderer share it. Only the part decoder
// of the kind that made it reads it (picture_kinds.h). Platform-free.

namespace moxilo {

class KeptForParts {
 public:
  virtual ~KeptForParts() = default;
};

}  // namespace moxilo
