#pragma once
// Builds JPEG files for the tests with libjpeg's encoder.
#include <jpeglib.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "base/byte_buffer.h"

namespace moxilo::test {

// A width x height JPEG of `components` samples a pixel in `space`. `setUp`
// changes the encoder's settings after the defaults (quality, sampling, scans);
// `fillRow` writes the samples of row y.
inline ByteBuffer encodeTestJpeg(int width, int height, int components, J_COLOR_SPACE space,
                                 const std::function<void(jpeg_compress_struct&)>& setUp,
                                 const std::function<void(int y, JSAMPLE* row)>& fillRow) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr errors{};
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  jpeg_mem_dest(&cinfo, &out, &outSize);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = components;
  cinfo.in_color_space = space;
  jpeg_set_defaults(&cinfo);
  setUp(cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * components);
  while (cinfo.next_scanline < cinfo.image_height) {
    fillRow(static_cast<int>(cinfo.next_scanline), row.data());
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  ByteBuffer bytes(out, out + outSize);
  std::free(out);
  return bytes;
}

}  // namespace moxilo::test
