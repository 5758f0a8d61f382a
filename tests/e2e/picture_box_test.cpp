// The picture box keeps exactly the bytes last assigned, whether or not they
// are a picture, and hands out copies. Runs the box's own code in the driver.
#include <gtest/gtest.h>

#include <algorithm>

#include "driver.h"
#include "ui/picture_box_win.h"

namespace e2e {
namespace {

using moxilo::ByteBuffer;
using moxilo::PictureBox;

ByteBuffer bytesOf(const std::string& text) { return ByteBuffer(text.begin(), text.end()); }

// Turns the configured fixture folder into a Windows path on drive Z: by swapping every forward
// slash for a backslash, then reads the whole file.
ByteBuffer fixture(const char* name) {
  std::string path = std::string(MOXILO_OPEN_SAVE_FIXTURES) + "/" + name;
  std::replace(path.begin(), path.end(), '/', '\\');
  return bytesOf(readFile(fs::path(wide("Z:" + path))));
}

TEST(PictureBox, PictureBytesAreExactlyWhatWasAssigned) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  // The window class has to be registered before create can make a box window from it.
  ASSERT_TRUE(PictureBox::registerClass(instance));
  HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr,
                                instance, nullptr);
  ASSERT_NE(parent, nullptr);
  PictureBox* box = PictureBox::create(parent, main_window::pictureBox, RECT{8, 14, 144, 144}, true);
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->pictureBytes().empty()) << "no picture at start";
  EXPECT_FALSE(box->hasPicture());

  const struct {
    const char* name;
    ByteBuffer bytes;
  } cases[] = {
      {"a JPEG", fixture("photo.jpg")},
      {"a text file", bytesOf("not a picture\r\n")},
      {"an RLE BMP that shows nothing", fixture("quadrants-rle8.bmp")},
      {"bytes with NULs", ByteBuffer{0x42, 0x4D, 0, 0, 0xFF}},
      {"nothing", ByteBuffer{}},
  };
  // Each assignment replaces the previous bytes, so the cases run in one box; the empty case comes
  // last and leaves the box as it started.
  for (const auto& c : cases) {
    box->setPictureBytes(c.bytes);
    ByteBuffer first = box->pictureBytes();
    EXPECT_EQ(first, c.bytes) << c.name;
    // Flipping the first byte of the returned buffer must not reach the box; the next read still
    // equals the assigned bytes, so every read is a separate copy.
    if (!first.empty()) first[0] ^= 0xFF;
    EXPECT_EQ(box->pictureBytes(), c.bytes) << c.name << ": a read hands out a copy";
    // hasPicture follows only whether bytes are held, not whether they decode: the text file and
    // the RLE BMP count as a picture here.
    EXPECT_EQ(box->hasPicture(), !c.bytes.empty()) << c.name;
  }
  // Destroying the parent also destroys the box window, its child.
  DestroyWindow(parent);
}

}  // namespace
}  // namespace e2e
