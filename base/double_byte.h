#pragma once
// Double-byte text (GBK, the system's ANSI code page): a lead byte says that
// the next byte is its trail byte, which may look like '\' or '|' and is never
// read as one.
namespace moxilo {

using LeadByteTest = bool (*)(unsigned char);

// The lead bytes of GBK (code page 936), whose trail byte may be 0x5C.
constexpr bool isGbkLeadByte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

}  // namespace moxilo
