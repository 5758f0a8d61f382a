#include "base/whole_file_win.h"

#include <algorithm>
#include <cwchar>
#include <limits>

#include "base/scoped_handle_win.h"

namespace moxilo {
namespace {

// Attempts at a free name for the new file before giving up.
constexpr int kTemporaryNameAttempts = 64;

// Spreads process ids over the 16-bit names, so that processes started in the
// same clock tick try different names first; being odd, it keeps distinct ids
// (modulo 2^16) apart.
constexpr DWORD kNameSeedPrime = 7919;

// ReadFile and WriteFile count in a DWORD; pieces of 1 GiB stay well inside it.
constexpr std::size_t kMaxTransferChunk = std::size_t{1} << 30;

// The system's longest path, in UTF-16 units.
constexpr DWORD kMaxWidePath = 32768;

// The folder part of `path` with its closing backslash, as the system reads
// it; empty when the path names no file.
std::wstring folderOf(const std::wstring& path) {
  std::wstring full(kMaxWidePath, L'\0');
  wchar_t* name = nullptr;
  const DWORD length = GetFullPathNameW(path.c_str(), kMaxWidePath, full.data(), &name);
  if (length == 0 || length >= kMaxWidePath || name == nullptr) return {};
  return std::wstring(full.data(), name);
}

// Creates a file of a new name in `folder`, opened for writing and shared with
// nobody; the name is short so that it fits wherever the target's name fits.
ScopedHandle createTemporaryFile(const std::wstring& folder, std::wstring& name) {
  const DWORD seed = GetCurrentProcessId() * kNameSeedPrime + GetTickCount();
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    wchar_t leaf[16];
    std::swprintf(leaf, sizeof leaf / sizeof leaf[0], L"~mx%04lx.tmp",
                  static_cast<unsigned long>((seed + attempt) & 0xFFFF));
    name = folder + leaf;
    ScopedHandle file(CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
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
    const auto chunk = static_cast<DWORD>(std::min(bytes.size(), kMaxTransferChunk));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
    bytes = bytes.subspan(written);
  }
  return FlushFileBuffers(file) != 0;
}

// Writes `bytes`, flushed, to a file of a new name in the folder of `path` and
// gives that name in `temporary`; on a failure nothing of it stays.
bool writeTemporaryFile(const std::wstring& path, ByteSpan bytes, std::wstring& temporary) {
  if (path.empty()) return failWith(ERROR_INVALID_NAME);
  const std::wstring folder = folderOf(path);
  if (folder.empty()) return failWith(ERROR_INVALID_NAME);
  ScopedHandle file = createTemporaryFile(folder, temporary);
  if (!file) return false;
  if (writeAll(file.get(), bytes)) return true;
  const DWORD error = GetLastError();
  file.reset();
  DeleteFileW(temporary.c_str());
  return failWith(error);
}

// Removes the temporary file that could not take its final name, keeping the
// reason the move gave.
bool dropTemporary(const std::wstring& temporary, DWORD error) {
  SetFileAttributesW(temporary.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileW(temporary.c_str());
  return failWith(error);
}

// Reads until `bytes` is full or the file ends; what arrived stays.
void readAll(HANDLE file, ByteBuffer& bytes) {
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const auto chunk = static_cast<DWORD>(std::min(bytes.size() - filled, kMaxTransferChunk));
    DWORD read = 0;
    if (!ReadFile(file, bytes.data() + filled, chunk, &read, nullptr) || read == 0) break;
    filled += read;
  }
  bytes.resize(filled);
}

// A target that must not be replaced. Renaming over a read-only file succeeds
// under Wine although the system refuses to open it for writing, so check it.
bool isProtected(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0;
}

// True when another program holds the file open without letting it be
// replaced; the system reports a refused replacement as a lack of access.
bool heldElsewhere(const std::wstring& path) {
  const ScopedHandle file(CreateFileW(path.c_str(), DELETE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  return !file && GetLastError() == ERROR_SHARING_VIOLATION;
}

}  // namespace

std::optional<ByteBuffer> readWholeFile(const std::wstring& path, std::uint64_t maxSize) {
  if (path.empty()) return ByteBuffer();
  const ScopedHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return ByteBuffer();
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size) || size.QuadPart <= 0) return ByteBuffer();
  const auto length = static_cast<std::uint64_t>(size.QuadPart);
  if (length > maxSize || length > std::numeric_limits<std::size_t>::max()) return std::nullopt;
  ByteBuffer bytes(static_cast<std::size_t>(length));
  readAll(file.get(), bytes);
  return bytes;
}

bool writeWholeFile(const std::wstring& path, ByteSpan bytes) {
  if (isProtected(path)) return failWith(ERROR_ACCESS_DENIED);
  std::wstring temporary;
  if (!writeTemporaryFile(path, bytes, temporary)) return false;
  // A target that another program holds open is not replaced: the move fails.
  if (!MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    const DWORD error = GetLastError();
    return dropTemporary(temporary, heldElsewhere(path) ? ERROR_SHARING_VIOLATION : error);
  }
  return true;
}

bool writeNewFile(const std::wstring& path, ByteSpan bytes, DWORD attributes) {
  std::wstring temporary;
  if (!writeTemporaryFile(path, bytes, temporary)) return false;
  // Set before the file has its name, so that it appears with them. Their own
  // failure leaves a file that is still whole, so it goes on.
  SetFileAttributesW(temporary.c_str(), attributes);
  // Without MOVEFILE_REPLACE_EXISTING the move refuses a name that exists,
  // in the same step that would take it, so of two programs placing the file
  // at once exactly one succeeds.
  if (!MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH)) {
    const DWORD error = GetLastError();
    return dropTemporary(temporary, error == ERROR_ALREADY_EXISTS ? ERROR_FILE_EXISTS : error);
  }
  return true;
}

}  // namespace moxilo
