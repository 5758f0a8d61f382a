#include "avatar/file_io_win.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "base/scoped_handle_win.h"

namespace moxilo {
namespace {

// Attempts at a free name for the new file before giving up.
constexpr int kTemporaryNameAttempts = 64;

// Spreads process ids over the 16-bit names, so that processes started in the
// same clock tick try different names first; being odd, it keeps distinct ids
// (modulo 2^16) apart.
constexpr DWORD kNameSeedPrime = 7919;

// WriteFile counts in a DWORD; pieces of 1 GiB stay well inside it.
constexpr std::size_t kMaxWriteChunk = std::size_t{1} << 30;

// The folder part of `path` with its closing backslash, read by the system so
// that double-byte names split correctly; empty when the path names no file.
std::string folderOf(const std::string& path) {
  char full[MAX_PATH];
  char* name = nullptr;
  const DWORD length = GetFullPathNameA(path.c_str(), MAX_PATH, full, &name);
  if (length == 0 || length >= MAX_PATH || name == nullptr) return {};
  return std::string(full, name);
}

// Creates a file of a new name in `folder`, opened for writing and shared with
// nobody; the name is short so that it fits wherever the target's name fits.
ScopedHandle createTemporaryFile(const std::string& folder, std::string& name) {
  const DWORD seed = GetCurrentProcessId() * kNameSeedPrime + GetTickCount();
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    char leaf[16];
    std::snprintf(leaf, sizeof leaf, "~mx%04lx.tmp", static_cast<unsigned long>((seed + attempt) & 0xFFFF));
    name = folder + leaf;
    ScopedHandle file(CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file || GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  return ScopedHandle();
}

// Gives false with `error` as the thread's last error, for the caller's message.
bool failWith(DWORD error) {
  SetLastError(error);
  return false;
}

bool writeAll(HANDLE file, ByteSpan bytes) {
  while (!bytes.empty()) {
    const auto chunk = static_cast<DWORD>(std::min(bytes.size(), kMaxWriteChunk));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
    bytes = bytes.subspan(written);
  }
  return FlushFileBuffers(file) != 0;
}

// A target that must not be replaced. Renaming over a read-only file succeeds
// under Wine although the system refuses to open it for writing, so check it.
bool isProtected(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0;
}

// True when another program holds the file open without letting it be
// replaced; the system reports a refused replacement as a lack of access.
bool heldElsewhere(const std::string& path) {
  const ScopedHandle file(CreateFileA(path.c_str(), DELETE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  return !file && GetLastError() == ERROR_SHARING_VIOLATION;
}

// The whole content of a file opened for reading (none: empty).
std::optional<ByteBuffer> readOpened(const ScopedHandle& file) {
  if (!file) return ByteBuffer();
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size) || size.QuadPart <= 0) return ByteBuffer();
  if (static_cast<std::uint64_t>(size.QuadPart) > kMaxReadFileSize) return std::nullopt;
  ByteBuffer bytes(static_cast<std::size_t>(size.QuadPart));
  DWORD read = 0;
  if (!ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr)) {
    return ByteBuffer();
  }
  bytes.resize(read);
  return bytes;
}

}  // namespace

std::optional<ByteBuffer> readWholeFile(const std::string& path) {
  if (path.empty()) return ByteBuffer();
  return readOpened(ScopedHandle(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                             FILE_ATTRIBUTE_NORMAL, nullptr)));
}

std::optional<ByteBuffer> readWholeFile(const std::wstring& path) {
  if (path.empty()) return ByteBuffer();
  return readOpened(ScopedHandle(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                             FILE_ATTRIBUTE_NORMAL, nullptr)));
}

bool writeWholeFile(const std::string& path, ByteSpan bytes) {
  if (path.empty()) return failWith(ERROR_INVALID_NAME);
  if (isProtected(path)) return failWith(ERROR_ACCESS_DENIED);
  const std::string folder = folderOf(path);
  if (folder.empty()) return failWith(ERROR_INVALID_NAME);

  std::string temporary;
  {
    ScopedHandle file = createTemporaryFile(folder, temporary);
    if (!file) return false;
    if (!writeAll(file.get(), bytes)) {
      const DWORD error = GetLastError();
      file.reset();
      DeleteFileA(temporary.c_str());
      return failWith(error);
    }
  }
  // A target that another program holds open is not replaced: the move fails.
  if (!MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    const DWORD error = GetLastError();
    DeleteFileA(temporary.c_str());
    return failWith(heldElsewhere(path) ? ERROR_SHARING_VIOLATION : error);
  }
  return true;
}

}  // namespace moxilo
