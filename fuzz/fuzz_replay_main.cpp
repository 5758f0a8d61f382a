// Replays inputs through a fuzzer's entry point without libFuzzer: each
// argument is a file or a folder (walked recursively). Used by the native and
// sanitizer tests. Each input is named before it runs, so that a crash or a
// sanitizer report is followed to its file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

int replayFile(const std::filesystem::path& path) {
  std::fprintf(stderr, "%s\n", path.c_str());
  // A block exactly as long as the input, as libFuzzer gives it, so that
  // AddressSanitizer sees a read one byte past its end.
  const std::size_t size = std::filesystem::file_size(path);
  const auto bytes = std::make_unique<std::uint8_t[]>(size);
  std::ifstream in(path, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(bytes.get()), static_cast<std::streamsize>(size))) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    std::exit(2);
  }
  LLVMFuzzerTestOneInput(bytes.get(), size);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  int replayed = 0;
  for (int k = 1; k < argc; ++k) {
    const std::filesystem::path path = argv[k];
    if (std::filesystem::is_directory(path)) {
      for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
        if (entry.is_regular_file()) replayed += replayFile(entry.path());
      }
    } else if (std::filesystem::is_regular_file(path)) {
      replayed += replayFile(path);
    } else {
      std::fprintf(stderr, "no such file or folder: %s\n", argv[k]);
      return 2;
    }
  }
  std::printf("replayed %d inputs\n", replayed);
  return replayed > 0 ? 0 : 1;
}
