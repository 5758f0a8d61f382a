/*
 * Reads a whole file, given an ANSI or a wide path, into a byte buffer; both overloads share one
 * routine that works on the opened handle.
 */
#include "avatar/file_io_win.h"

#include <windows.h>

#include "base/scoped_handle_win.h"

namespace moxilo {
namespace {

// The whole content of a file opened for reading (none: empty).
std::optional<ByteBuffer> readOpened(const ScopedHandle& file) {
  // An unopened file, an empty file or a failed size query or read gives an empty buffer. Only a
  // size over kMaxReadFileSize gives nullopt.
  if (!file) return ByteBuffer();
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size) || size.QuadPart <= 0) return ByteBuffer();
  if (static_cast<std::uint64_t>(size.QuadPart) > kMaxReadFileSize) return std::nullopt;
  ByteBuffer bytes(static_cast<std::size_t>(size.QuadPart));
  DWORD read = 0;
  if (!ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr)) {
    return ByteBuffer();
  }
  // ReadFile may deliver fewer bytes than requested, so the buffer is trimmed to the count read.
  bytes.resize(read);
  return bytes;
}

}  // namespace

std::optional<ByteBuffer> readWholeFile(const std::string& path) {
  // An empty path gives an empty buffer without calling CreateFileA.
  if (path.empty()) return ByteBuffer();
  return readOpened(ScopedHandle(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                             FILE_ATTRIBUTE_NORMAL, nullptr)));
}

std::optional<ByteBuffer> readWholeFile(const std::wstring& path) {
  if (path.empty()) return ByteBuffer();
  return readOpened(ScopedHandle(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                             FILE_ATTRIBUTE_NORMAL, nullptr)));
}

}  // namespace moxilo
