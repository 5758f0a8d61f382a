// The peer of the PNG benchmark: libspng's own whole-image decode of a file
// into one RGBA8 buffer, as a program that shows a PNG at full size does.
//   png_peer FILE
#include <spng.h>

#include <cstdio>
#include <vector>

#include "bench/bench_support.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const moxilo::ByteBuffer bytes = moxilo::bench_support::readFile(argv[1]);
  spng_ctx* ctx = spng_ctx_new(0);
  spng_set_png_buffer(ctx, bytes.data(), bytes.size());
  std::size_t size = 0;
  int error = spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size);
  std::vector<unsigned char> image;
  if (error == 0) {
    image.resize(size);
    error = spng_decode_image(ctx, image.data(), image.size(), SPNG_FMT_RGBA8, 0);
  }
  spng_ctx_free(ctx);
  if (error != 0) std::fprintf(stderr, "png_peer: %s\n", spng_strerror(error));
  return error == 0 ? 0 : 1;
}
