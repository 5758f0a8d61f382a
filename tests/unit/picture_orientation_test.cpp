// Photos shown the right way up: the Exif orientation tag, where each kind
// keeps its Exif block, the turning of the stored pixels, and decodePicture
// with all of it. Every block and file is made here from byte tables.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "picture/animation.h"
#include "picture/decoded_picture.h"
#include "picture/exif/exif_orientation.h"
#include "picture/full_size_sink.h"
#include "picture/orientation.h"
#include "tests/unit/jpeg_test_file.h"

namespace moxilo {
namespace {

// The orientation tag number and the TIFF field types ASCII, SHORT and LONG, as TIFF numbers them.
constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kAscii = 2;
constexpr std::uint16_t kShort = 3;
constexpr std::uint16_t kLong = 4;

// Bytes in either byte order.
struct OrderedWriter {
  // When true, every u16 and u32 writes its high byte first, as an "MM" block needs.
  bool bigEndian = false;
  ByteBuffer bytes;

  OrderedWriter& u16(std::uint32_t v) {
    const auto hi = static_cast<std::uint8_t>(v >> 8), lo = static_cast<std::uint8_t>(v);
    bytes.insert(bytes.end(), {bigEndian ? hi : lo, bigEndian ? lo : hi});
    return *this;
  }
  OrderedWriter& u32(std::uint32_t v) {
    // A 32-bit value is two 16-bit halves, and bigEndian decides which half goes first.
    return bigEndian ? u16(v >> 16).u16(v & 0xFFFF) : u16(v & 0xFFFF).u16(v >> 16);
  }
  OrderedWriter& text(std::string_view s) {
    bytes.insert(bytes.end(), s.begin(), s.end());
    return *this;
  }
};

struct Entry {
  // The defaults describe a valid orientation entry holding value 1, as stored.
  std::uint16_t tag = kOrientationTag;
  std::uint16_t type = kShort;
  std::uint32_t count = 1;
  std::uint32_t value = 1;
};

Entry orientationEntry(std::uint32_t value) { return {kOrientationTag, kShort, 1, value}; }

// A directory's entries; a SHORT of count 1 sits in the first two bytes of
// the value field, anything else fills all four.
void putEntries(OrderedWriter& w, const std::vector<Entry>& entries, std::uint32_t next) {
  // The entry count comes first, then 12 bytes per entry (tag, type, count, 4-byte value field),
  // then the next directory's offset, where 0 ends the chain.
  w.u16(static_cast<std::uint32_t>(entries.size()));
  for (const Entry& e : entries) {
    w.u16(e.tag).u16(e.type).u32(e.count);
    // Writing the value as the field's first u16 puts it in the first two bytes in either byte
    // order, which is what a reader of an inline SHORT looks at.
    if (e.type == kShort && e.count == 1) {
      w.u16(e.value).u16(0);
    } else {
      w.u32(e.value);
    }
  }
  w.u32(next);
}

// A TIFF structure whose IFD0 follows the header.
ByteBuffer tiff(bool bigEndian, const std::vector<Entry>& entries, std::uint32_t next = 0) {
  OrderedWriter w{bigEndian};
  // The 8-byte header of order mark, 42 and IFD0's offset 8 puts IFD0 right after it.
  w.text(bigEndian ? "MM" : "II").u16(42).u32(8);
  putEntries(w, entries, next);
  return w.bytes;
}

// The usual camera IFD0: make, then the orientation.
ByteBuffer cameraTiff(bool bigEndian, std::uint32_t orientation) {
  // The orientation sits between two other entries, so a reader has to step over whole 12-byte
  // entries to find it. The block is 8 + 2 + 3 * 12 + 4 = 50 bytes.
  return tiff(bigEndian, {{0x010F, kAscii, 4, 0x6F6E79}, orientationEntry(orientation), {0x011A, 5, 1, 0x200}});
}

ByteBuffer join(std::initializer_list<ByteBuffer> parts) {
  ByteBuffer out;
  for (const ByteBuffer& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A string_view built from a bare literal stops at its first NUL, so kExifMark passes an explicit
// length of 6 to keep both zero bytes.
ByteBuffer bytesOf(std::string_view s) { return ByteBuffer(s.begin(), s.end()); }

// `bytes` from `from` on, `cut` bytes short of their end.
ByteBuffer slice(const ByteBuffer& bytes, std::size_t from, std::size_t cut = 0) {
  // Both ends are cut by iterator arithmetic, so from + cut must not exceed the buffer's size.
  return ByteBuffer(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end() - static_cast<std::ptrdiff_t>(cut));
}

const ByteBuffer kExifMark = bytesOf(std::string_view("Exif\0\0", 6));

TEST(ExifOrientation, EachValueInEitherByteOrder) {
  for (const bool bigEndian : {false, true}) {
    for (std::uint32_t value = 1; value <= 8; ++value) {
      // Values 1 to 8 must map straight onto the Orientation enumerators of the same number, in
      // both byte orders.
      EXPECT_EQ(readExifOrientation(cameraTiff(bigEndian, value)), static_cast<Orientation>(value))
          << (bigEndian ? "MM" : "II") << " value " << value;
    }
  }
}

TEST(ExifOrientation, ADamagedOrMissingTagMeansAsStored) {
  struct Case {
    const char* name;
    ByteBuffer block;
    Orientation want;
  };
  ByteBuffer countPastEnd = tiff(false, {orientationEntry(6)});
  // Bytes 8 and 9 are IFD0's entry count, right after the 8-byte header; with both bytes 0xFF the
  // count is 65535 in either order.
  countPastEnd[8] = 0xFF;  // 65535 entries claimed, one there
  countPastEnd[9] = 0xFF;
  ByteBuffer cutInEntry = tiff(true, {{0x010F, kAscii, 4, 0}, orientationEntry(6)});
  // 8 header bytes, the 2-byte count and the first 12-byte entry, then 9 bytes of the orientation
  // entry: its tag, type and count, and one byte of its value.
  cutInEntry.resize(8 + 2 + 12 + 9);  // the orientation's value half there
  ByteBuffer badMagic = tiff(false, {orientationEntry(6)});
  // Byte 2 is the low byte of the little-endian 42, so the magic becomes 43.
  badMagic[2] = 43;
  // Type LONG, type ASCII and every count but 1 are refused even with value 6, so only a SHORT of
  // count 1 is taken.
  const Case cases[] = {
      {"no bytes", {}, Orientation::AsStored},
      {"header cut short", slice(tiff(false, {}), 0, 7), Orientation::AsStored},
      {"byte order IM", join({bytesOf("IM"), slice(cameraTiff(false, 6), 2)}), Orientation::AsStored},
      {"magic 43", badMagic, Orientation::AsStored},
      {"no orientation tag", tiff(false, {{0x010F, kAscii, 4, 0}}), Orientation::AsStored},
      {"empty IFD0", tiff(true, {}), Orientation::AsStored},
      {"value 0", tiff(false, {orientationEntry(0)}), Orientation::AsStored},
      {"value 9", tiff(true, {orientationEntry(9)}), Orientation::AsStored},
      {"value 0xFFFF", tiff(false, {orientationEntry(0xFFFF)}), Orientation::AsStored},
      {"type LONG", tiff(false, {{kOrientationTag, kLong, 1, 6}}), Orientation::AsStored},
      {"type ASCII", tiff(true, {{kOrientationTag, kAscii, 1, 6}}), Orientation::AsStored},
      {"count 2", tiff(false, {{kOrientationTag, kShort, 2, 6}}), Orientation::AsStored},
      {"count 0", tiff(false, {{kOrientationTag, kShort, 0, 6}}), Orientation::AsStored},
      {"count 2^31", tiff(true, {{kOrientationTag, kShort, 0x80000000u, 6}}), Orientation::AsStored},
      {"count 2^32-1", tiff(false, {{kOrientationTag, kShort, 0xFFFFFFFFu, 6}}), Orientation::AsStored},
      {"entry cut inside the value", cutInEntry, Orientation::AsStored},
      // Policy: IFD0's entries count as far as they lie inside the block.
      {"entry count past the end, the tag inside", countPastEnd, Orientation::TurnedRight},
  };
  // Every damaged or odd block must fall back to AsStored rather than fail, except the last case,
  // where the entry that does lie inside the block still counts.
  for (const Case& c : cases) EXPECT_EQ(readExifOrientation(c.block), c.want) << c.name;
}

TEST(ExifOrientation, DirectoryOffsetsPastTheEndOrInALoopMeanAsStored) {
  struct Case {
    const char* name;
    bool bigEndian;
    std::uint32_t ifd0;
    Orientation want;
  };
  // IFD0 (no orientation) at 8 links to IFD1 at 26 (orientation 6, the
  // thumbnail's), which links back to IFD0: a loop, never walked, and IFD1
  // never counts.
  auto looped = [](bool bigEndian, std::uint32_t ifd0) {
    // The layout is the 8-byte header, IFD0 at 8 (2 + 12 + 4 = 18 bytes, ending at 26), then IFD1
    // at 26, also 18 bytes, ending at 44.
    OrderedWriter w{bigEndian};
    w.text(bigEndian ? "MM" : "II").u16(42).u32(ifd0);
    putEntries(w, {{0x010F, kAscii, 4, 0}}, 26);
    putEntries(w, {orientationEntry(6)}, 8);
    return w.bytes;
  };
  // 44 points exactly at the end of the block, 43 leaves one byte, and 0 points IFD0 at the
  // header. Pointing at 26 makes IFD1 the block's IFD0, so its orientation 6 is read.
  const Case cases[] = {
      {"IFD0 at 0xFFFFFFFF", false, 0xFFFFFFFFu, Orientation::AsStored},
      {"IFD0 at 0x7FFFFFFF", true, 0x7FFFFFFFu, Orientation::AsStored},
      {"IFD0 at the block's end", false, 44, Orientation::AsStored},
      {"IFD0 one byte before the end", true, 43, Orientation::AsStored},
      {"IFD0 at the header itself", false, 0, Orientation::AsStored},
      {"IFD0 -> IFD1 -> IFD0", false, 8, Orientation::AsStored},
      {"IFD0 -> IFD1 -> IFD0, MM", true, 8, Orientation::AsStored},
      {"IFD0 is IFD1, the thumbnail's", false, 26, Orientation::TurnedRight},
  };
  for (const Case& c : cases) {
    const ByteBuffer block = looped(c.bigEndian, c.ifd0);
    // The 44 bytes pin the layout that the offsets in the cases depend on.
    ASSERT_EQ(block.size(), 44u);
    EXPECT_EQ(readExifOrientation(block), c.want) << c.name;
  }
  // IFD0 linking to itself still says what it says.
  EXPECT_EQ(readExifOrientation(tiff(false, {orientationEntry(8)}, 8)), Orientation::TurnedLeft);
}

// --- Where each kind keeps its Exif block --------------------------------

ByteBuffer u16be(std::size_t v) { return {static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)}; }
ByteBuffer u32be(std::size_t v) { return join({u16be(v >> 16), u16be(v & 0xFFFF)}); }
ByteBuffer u32le(std::size_t v) {
  return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
          static_cast<std::uint8_t>(v >> 24)};
}

// A JPEG segment: marker, length (counting itself), payload.
ByteBuffer segment(std::uint8_t marker, const ByteBuffer& payload) {
  // The length counts its own two bytes, so a 6-byte payload gets a length of 8.
  return join({{0xFF, marker}, u16be(payload.size() + 2), payload});
}
// APP1 with the six-byte Exif mark, then the 50-byte camera TIFF, giving a segment length of 58.
ByteBuffer exifSegment(std::uint32_t value, bool bigEndian = false) {
  return segment(0xE1, join({kExifMark, cameraTiff(bigEndian, value)}));
}
const ByteBuffer kSoi = {0xFF, 0xD8};
const ByteBuffer kJfif = segment(0xE0, bytesOf(std::string_view("JFIF\0\1\1\0\0\1\0\1\0\0", 14)));
const ByteBuffer kXmp = segment(0xE1, bytesOf("http://ns.adobe.com/xap/1.0/\0<x:xmpmeta/>"));
const ByteBuffer kQuantTable = segment(0xDB, ByteBuffer(65, 1));
// The SOS segment is followed by entropy-coded bytes with a stuffed 0xFF 0x00. The "Exif after the
// scan" case expects the walk to stop at SOS.
const ByteBuffer kScan = join({segment(0xDA, {1, 1, 0, 0, 63, 0}), {0x12, 0x34, 0xFF, 0x00, 0x56}});
const ByteBuffer kEoi = {0xFF, 0xD9};

// A PNG chunk: length, type, data, a CRC (not checked by the walk).
ByteBuffer chunk(std::string_view type, const ByteBuffer& data) {
  // The CRC is left as zeros, which the orientation walk must not check.
  return join({u32be(data.size()), bytesOf(type), data, {0, 0, 0, 0}});
}
const ByteBuffer kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
const ByteBuffer kIhdr = chunk("IHDR", {0, 0, 0, 4, 0, 0, 0, 2, 8, 2, 0, 0, 0});
const ByteBuffer kIdat = chunk("IDAT", {0x78, 0x9C, 0x63, 0x00, 0x00});
const ByteBuffer kIend = chunk("IEND", {});

// A RIFF chunk: type, little-endian size, data, a pad byte after odd data.
ByteBuffer riffChunk(std::string_view type, const ByteBuffer& data) {
  ByteBuffer out = join({bytesOf(type), u32le(data.size()), data});
  // Odd data gets a pad byte, so the 7-byte ICCP chunk takes 8 + 7 + 1 = 16 bytes.
  if (data.size() % 2 != 0) out.push_back(0);
  return out;
}
ByteBuffer webp(std::initializer_list<ByteBuffer> chunks) {
  // The RIFF size counts "WEBP" and the chunks but not the 8-byte RIFF header itself.
  const ByteBuffer body = join({bytesOf("WEBP"), join(chunks)});
  return join({bytesOf("RIFF"), u32le(body.size()), body});
}
// The "simple file, no VP8X" case expects no Exif lookup, so EXIF is only looked for in a file
// that has this chunk.
const ByteBuffer kVp8x = riffChunk("VP8X", {0x08, 0, 0, 0, 3, 0, 0, 1, 0, 0});
const ByteBuffer kVp8 = riffChunk("VP8 ", ByteBuffer(21, 0x9D));
const ByteBuffer kIccp = riffChunk("ICCP", ByteBuffer(7, 0x11));

TEST(PictureOrientation, FoundWhereEachKindKeepsItsExifBlock) {
  struct Case {
    const char* name;
    PictureKind kind;
    ByteBuffer bytes;
    Orientation want;
  };
  ByteBuffer exifRunsPastEnd = join({kSoi, exifSegment(6)});
  // Byte 5 is the low byte of the segment's length. It rises from 58 to 98, yet the TIFF inside
  // still fits, and the case expects TurnedRight.
  exifRunsPastEnd[5] += 40;  // the segment's length claims 40 bytes more than the file has
  ByteBuffer webpShortRiff = webp({kVp8x, kVp8, riffChunk("EXIF", cameraTiff(false, 6))});
  // 4 for "WEBP", 18 for VP8X and 30 for the padded VP8 chunk give 52, so the RIFF ends before the
  // EXIF chunk.
  webpShortRiff[4] = static_cast<std::uint8_t>(4 + kVp8x.size() + kVp8.size());  // the RIFF ends before EXIF
  ByteBuffer pngHugeChunk = join({kPngSignature, kIhdr, chunk("tEXt", {}), chunk("eXIf", cameraTiff(false, 6))});
  // The signature plus the 25-byte IHDR chunk is 33 bytes, and byte 33 is the high byte of tEXt's
  // length.
  pngHugeChunk[kPngSignature.size() + kIhdr.size()] = 0x80;  // tEXt's length 2^31
  // For JPEG, 0xFF fill bytes and a standalone marker with no length are stepped over. Only the
  // first Exif segment counts. A length below 2 or past the end stops the walk.
  const Case cases[] = {
      {"JPEG: Exif first", PictureKind::Jpeg, join({kSoi, exifSegment(6), kQuantTable, kScan, kEoi}),
       Orientation::TurnedRight},
      {"JPEG: Exif MM", PictureKind::Jpeg, join({kSoi, exifSegment(3, true), kScan, kEoi}), Orientation::Turned180},
      {"JPEG: JFIF, XMP, then Exif", PictureKind::Jpeg,
       join({kSoi, kJfif, kXmp, exifSegment(8), kQuantTable, kScan, kEoi}), Orientation::TurnedLeft},
      {"JPEG: only the first Exif counts", PictureKind::Jpeg,
       join({kSoi, exifSegment(2), exifSegment(6), kScan, kEoi}), Orientation::MirroredLeftRight},
      {"JPEG: fill bytes before a marker", PictureKind::Jpeg,
       join({kSoi, {0xFF, 0xFF, 0xFF}, exifSegment(5), kScan}), Orientation::Transposed},
      {"JPEG: restart-like marker before", PictureKind::Jpeg, join({kSoi, {0xFF, 0xD3}, exifSegment(7), kScan}),
       Orientation::Transversed},
      {"JPEG: Exif after the scan", PictureKind::Jpeg, join({kSoi, kJfif, kQuantTable, kScan, exifSegment(6), kEoi}),
       Orientation::AsStored},
      {"JPEG: XMP only", PictureKind::Jpeg, join({kSoi, kXmp, kScan, kEoi}), Orientation::AsStored},
      {"JPEG: APP1 'Exif' without its two zeros", PictureKind::Jpeg,
       join({kSoi, segment(0xE1, join({bytesOf("Exif"), cameraTiff(false, 6)})), kScan}), Orientation::AsStored},
      {"JPEG: garbage where a marker must be", PictureKind::Jpeg, join({kSoi, kJfif, {0x00}, exifSegment(6)}),
       Orientation::AsStored},
      {"JPEG: segment length 1", PictureKind::Jpeg, join({kSoi, {0xFF, 0xE0, 0x00, 0x01}, exifSegment(6)}),
       Orientation::AsStored},
      {"JPEG: segment length past the end", PictureKind::Jpeg, join({kSoi, {0xFF, 0xE0, 0xFF, 0xFF}, exifSegment(6)}),
       Orientation::AsStored},
      {"JPEG: Exif segment runs past the end", PictureKind::Jpeg, exifRunsPastEnd, Orientation::TurnedRight},
      {"JPEG: just SOI", PictureKind::Jpeg, kSoi, Orientation::AsStored},
      {"PNG: eXIf before IDAT", PictureKind::Png,
       join({kPngSignature, kIhdr, chunk("eXIf", cameraTiff(true, 6)), kIdat, kIend}), Orientation::TurnedRight},
      {"PNG: eXIf with Exif mark", PictureKind::Png,
       join({kPngSignature, kIhdr, chunk("gAMA", {0, 0, 0xB1, 0x8F}),
             chunk("eXIf", join({kExifMark, cameraTiff(false, 8)})), kIdat, kIend}),
       Orientation::TurnedLeft},
      {"PNG: eXIf after IDAT", PictureKind::Png,
       join({kPngSignature, kIhdr, kIdat, chunk("eXIf", cameraTiff(false, 6)), kIend}), Orientation::AsStored},
      {"PNG: chunk length 2^31 before eXIf", PictureKind::Png, pngHugeChunk, Orientation::AsStored},
      {"PNG: eXIf cut short", PictureKind::Png,
       slice(join({kPngSignature, kIhdr, chunk("eXIf", cameraTiff(false, 6))}), 0, 30),
       Orientation::AsStored},
      {"PNG: no eXIf", PictureKind::Png, join({kPngSignature, kIhdr, kIdat, kIend}), Orientation::AsStored},
      {"WebP: EXIF after the image", PictureKind::WebP,
       webp({kVp8x, kIccp, kVp8, riffChunk("EXIF", cameraTiff(false, 6))}), Orientation::TurnedRight},
      {"WebP: EXIF with Exif mark, MM", PictureKind::WebP,
       webp({kVp8x, kVp8, riffChunk("EXIF", join({kExifMark, cameraTiff(true, 4)}))}), Orientation::MirroredTopBottom},
      {"WebP: simple file, no VP8X", PictureKind::WebP, webp({kVp8, riffChunk("EXIF", cameraTiff(false, 6))}),
       Orientation::AsStored},
      {"WebP: EXIF past the RIFF's end", PictureKind::WebP, webpShortRiff, Orientation::AsStored},
      {"WebP: no EXIF", PictureKind::WebP, webp({kVp8x, kVp8, riffChunk("XMP ", {1, 2, 3})}), Orientation::AsStored},
      {"WebP: chunk size 2^32-1", PictureKind::WebP,
       webp({kVp8x, join({bytesOf("ALPH"), u32le(0xFFFFFFFFu)}), riffChunk("EXIF", cameraTiff(false, 6))}),
       Orientation::AsStored},
      {"BMP: never turned", PictureKind::Bmp, join({bytesOf("BM"), exifSegment(6)}), Orientation::AsStored},
  };
  // The kind picks the walk, so a BMP with Exif bytes in it still gives AsStored.
  for (const Case& c : cases) EXPECT_EQ(pictureOrientation(c.bytes, c.kind), c.want) << c.name;
}

// --- Turning ---------------------------------------------------------------

TEST(PictureOrientation, TurningGivesTheUprightPixels) {
  // Stored 3 x 2:  a b c
  //                d e f
  constexpr Pixel a = 0xA, b = 0xB, c = 0xC, d = 0xD, e = 0xE, f = 0xF;
  // A 3 by 2 picture of six distinct pixels, so each turn's output order shows exactly where every
  // pixel went.
  const StillImage stored{{3, 2}, {a, b, c, d, e, f}};
  struct Case {
    Orientation orientation;
    Size size;
    std::vector<Pixel> want;
  };
  // Values 5 to 8 swap the axes and give 2 by 3. For TurnedRight, the top row becomes d a because
  // the stored left column, read bottom to top, becomes the top row.
  const Case cases[] = {
      {Orientation::AsStored, {3, 2}, {a, b, c, d, e, f}},
      {Orientation::MirroredLeftRight, {3, 2}, {c, b, a, f, e, d}},
      {Orientation::Turned180, {3, 2}, {f, e, d, c, b, a}},
      {Orientation::MirroredTopBottom, {3, 2}, {d, e, f, a, b, c}},
      {Orientation::Transposed, {2, 3}, {a, d, b, e, c, f}},
      {Orientation::TurnedRight, {2, 3}, {d, a, e, b, f, c}},
      {Orientation::Transversed, {2, 3}, {f, c, e, b, d, a}},
      {Orientation::TurnedLeft, {2, 3}, {c, f, b, e, a, d}},
  };
  for (const Case& turn : cases) {
    const StillImage upright = turnUpright(stored, turn.orientation);
    const int value = static_cast<int>(turn.orientation);
    EXPECT_EQ(upright.size.width, turn.size.width) << "orientation " << value;
    EXPECT_EQ(upright.size.height, turn.size.height) << "orientation " << value;
    EXPECT_EQ(upright.pixels, turn.want) << "orientation " << value;
    // storedSize undoes the swap, so every upright size maps back to the stored width of 3.
    EXPECT_EQ(storedSize(turn.size, turn.orientation).width, 3) << "orientation " << value;
  }
}

// --- Through decodePicture -----------------------------------------------

constexpr Pixel kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kYellow = 0xFFFF00;

// Where the stored pixel (x, y) of a `stored`-sized picture lies once upright,
// as the EXIF standard defines each value (worked out apart from the code).
struct Point {
  int x, y;
};
// For TurnedRight in a 3 by 2 picture, stored (0, 0) has bottom = 1 and lands at (1, 0), matching
// a at the top right in the table above.
Point uprightPoint(Orientation orientation, Size stored, int x, int y) {
  const int right = stored.width - 1 - x, bottom = stored.height - 1 - y;
  switch (orientation) {
    case Orientation::AsStored: return {x, y};
    case Orientation::MirroredLeftRight: return {right, y};
    case Orientation::Turned180: return {right, bottom};
    case Orientation::MirroredTopBottom: return {x, bottom};
    case Orientation::Transposed: return {y, x};
    case Orientation::TurnedRight: return {bottom, x};
    case Orientation::Transversed: return {bottom, right};
    case Orientation::TurnedLeft: return {y, right};
  }
  // Reached only by a value outside the eight enumerators, which is treated as stored.
  return {x, y};
}

// A JPEG of four solid blocks (red, green / blue, yellow once upright), stored
// as `orientation` says a camera stores it, with that tag in an Exif segment
// after a JFIF one.
ByteBuffer quadrantsJpeg(Orientation orientation) {
  const Size upright{48, 32};
  // For values 5 to 8 the stored picture is 32 by 48, with the axes swapped relative to the
  // upright 48 by 32.
  const Size size = storedSize(upright, orientation);
  std::vector<Pixel> stored(std::size_t(size.width) * size.height);
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      const Point at = uprightPoint(orientation, size, x, y);
      // The quadrant is decided by the upright position, with the halves split at x 24 and y 16.
      const bool right = at.x >= upright.width / 2, low = at.y >= upright.height / 2;
      stored[std::size_t(y) * size.width + x] = low ? (right ? kYellow : kBlue) : (right ? kGreen : kRed);
    }
  }
  const ByteBuffer plain = test::encodeTestJpeg(
      size.width, size.height, 3, JCS_RGB,
      [](jpeg_compress_struct& cinfo) {
        jpeg_set_quality(&cinfo, 100, TRUE);
        // Quality 100 and no chroma subsampling keep the block colours within closeTo's tolerance.
        for (int i = 0; i < 3; ++i) cinfo.comp_info[i].h_samp_factor = cinfo.comp_info[i].v_samp_factor = 1;
      },
      [&](int y, JSAMPLE* row) {
        for (int x = 0; x < size.width; ++x) {
          const Pixel p = stored[std::size_t(y) * size.width + x];
          row[3 * x] = static_cast<JSAMPLE>(p >> 16);
          row[3 * x + 1] = static_cast<JSAMPLE>(p >> 8);
          row[3 * x + 2] = static_cast<JSAMPLE>(p);
        }
      });
  // The library writes SOI and a JFIF segment of 18 bytes; the Exif one follows.
  return join({ByteBuffer(plain.begin(), plain.begin() + 20), exifSegment(static_cast<std::uint32_t>(orientation)),
               ByteBuffer(plain.begin() + 20, plain.end())});
}

// Each of the three colour bytes may differ by up to 8; the top byte is not compared.
bool closeTo(Pixel have, Pixel want) {
  for (const int shift : {0, 8, 16}) {
    if (std::abs(static_cast<int>((have >> shift) & 0xFF) - static_cast<int>((want >> shift) & 0xFF)) > 8) {
      return false;
    }
  }
  return true;
}

// The four blocks, sampled away from the edges between them.
void expectQuadrants(const StillImage& image, const std::string& what) {
  // Checking the pixel count first makes the indexing below stay inside the vector.
  ASSERT_EQ(image.pixels.size(), std::size_t(image.size.width) * image.size.height) << what;
  const int w = image.size.width, h = image.size.height;
  struct Sample {
    int x, y;
    Pixel want;
  };
  // Samples sit 1 or 2 pixels from the outer edges and 3 pixels from the centre lines, away from
  // the blurring at block borders.
  const Sample samples[] = {{1, 1, kRed},      {w / 2 - 3, h / 2 - 3, kRed},   {w - 2, 1, kGreen},
                            {w / 2 + 3, h / 2 - 3, kGreen}, {1, h - 2, kBlue}, {w / 2 - 3, h / 2 + 3, kBlue},
                            {w - 2, h - 2, kYellow},        {w / 2 + 3, h / 2 + 3, kYellow}};
  for (const Sample& s : samples) {
    const Pixel have = image.pixels[std::size_t(s.y) * w + s.x];
    EXPECT_TRUE(closeTo(have, s.want)) << what << ": pixel " << s.x << "," << s.y << " is " << std::hex << have
                                       << ", want " << s.want;
  }
}

// For each of the eight values, the tag must read back, the scaled 136 by 130 result must be
// upright in both modes, and the full-size decode must be upright at 48 by 32.
TEST(PictureOrientation, JpegComesOutUprightScaledAndFullSize) {
  for (int value = 1; value <= 8; ++value) {
    const auto orientation = static_cast<Orientation>(value);
    const ByteBuffer bytes = quadrantsJpeg(orientation);
    ASSERT_EQ(pictureOrientation(bytes, PictureKind::Jpeg), orientation) << "orientation " << value;
    for (const ScaleMode mode : {ScaleMode::AreaAverage, ScaleMode::Sample}) {
      const std::string what = "orientation " + std::to_string(value) +
                               (mode == ScaleMode::Sample ? ", sampled" : ", area averaged");
      const DecodedPicture picture = decodePicture(bytes, {136, 130}, mode);
      const auto* still = std::get_if<StillImage>(&picture);
      ASSERT_NE(still, nullptr) << what;
      EXPECT_EQ(still->size.width, 136) << what;
      EXPECT_EQ(still->size.height, 130) << what;
      expectQuadrants(*still, what);
    }
    StillImage full;
    ASSERT_EQ(decodeFullSize(bytes, PictureKind::Jpeg, full), DecodeStatus::Ok) << "orientation " << value;
    EXPECT_EQ(full.size.width, 48) << "orientation " << value;
    EXPECT_EQ(full.size.height, 32) << "orientation " << value;
    expectQuadrants(full, "full size, orientation " + std::to_string(value));
  }
}

}  // namespace
}  // namespace moxilo
