#pragma once
// BMP files: uncompressed 1, 4, 8, 24 and 32 bits per pixel, streamed row by row.
#include "base/byte_buffer.h"
#include "picture/decode_status.h"
#include "picture/row_sink.h"

namespace moxilo {

DecodeStatus decodeBmp(ByteSpan bytes, RowSink& sink);

}  // namespace moxilo
