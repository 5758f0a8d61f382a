# libwebp's decoder and demux halves as the target moxilo::webp. Native builds
# use the system's libwebp and libwebpdemux; the Windows builds, and the fuzz
# build so that coverage guides the fuzzer through the library too, compile the
# decoding sources of Debian's source package (src/dec, src/dsp, src/utils,
# src/demux; no encoder, no mux), their folder mapped away like giflib's.
if(NOT CMAKE_CROSSCOMPILING AND NOT MOXILO_FUZZ)
  find_path(WEBP_INCLUDE_DIR webp/decode.h REQUIRED)
  find_library(WEBP_LIBRARY webp REQUIRED)
  find_library(WEBPDEMUX_LIBRARY webpdemux REQUIRED)
  add_library(moxilo_webp INTERFACE)
  target_link_libraries(moxilo_webp INTERFACE ${WEBPDEMUX_LIBRARY} ${WEBP_LIBRARY})
  target_include_directories(moxilo_webp INTERFACE ${WEBP_INCLUDE_DIR})
  add_library(moxilo::webp ALIAS moxilo_webp)
  return()
endif()

set(webp_src ${MOXILO_DEPS_CACHE}/libwebp)
if(NOT EXISTS "${webp_src}/.ready")
  message(FATAL_ERROR "libwebp sources missing in ${MOXILO_DEPS_CACHE}: run tools/bootstrap.sh")
endif()

set(webp_common
  dec/alpha_dec.c dec/buffer_dec.c dec/frame_dec.c dec/idec_dec.c dec/io_dec.c dec/quant_dec.c
  dec/tree_dec.c dec/vp8_dec.c dec/vp8l_dec.c dec/webp_dec.c
  demux/demux.c demux/anim_decode.c
  dsp/alpha_processing.c dsp/cpu.c dsp/dec.c dsp/dec_clip_tables.c dsp/filters.c dsp/lossless.c
  dsp/rescaler.c dsp/upsampling.c dsp/yuv.c
  utils/bit_reader_utils.c utils/color_cache_utils.c utils/filters_utils.c utils/huffman_utils.c
  utils/quant_levels_dec_utils.c utils/rescaler_utils.c utils/random_utils.c utils/thread_utils.c
  utils/utils.c)
set(webp_sse2
  dsp/alpha_processing_sse2.c dsp/dec_sse2.c dsp/filters_sse2.c dsp/lossless_sse2.c
  dsp/rescaler_sse2.c dsp/upsampling_sse2.c dsp/yuv_sse2.c)
set(webp_sse41
  dsp/alpha_processing_sse41.c dsp/dec_sse41.c dsp/lossless_sse41.c dsp/upsampling_sse41.c
  dsp/yuv_sse41.c)
list(TRANSFORM webp_common PREPEND ${webp_src}/src/)
list(TRANSFORM webp_sse2 PREPEND ${webp_src}/src/)
list(TRANSFORM webp_sse41 PREPEND ${webp_src}/src/)

# The SIMD code is chosen at run time: only the *_sse2.c and *_sse41.c files
# are compiled for those instruction sets, and the rest, told by WEBP_HAVE_*
# that they exist, calls them only where the processor's cpuid reports them.
# So the i686 program still runs on a processor without SSE2.
set_source_files_properties(${webp_sse2} PROPERTIES COMPILE_OPTIONS -msse2)
set_source_files_properties(${webp_sse41} PROPERTIES COMPILE_OPTIONS -msse4.1)
add_library(moxilo_webp STATIC ${webp_common} ${webp_sse2} ${webp_sse41})
target_compile_definitions(moxilo_webp PRIVATE WEBP_HAVE_SSE2 WEBP_HAVE_SSE41)
target_include_directories(moxilo_webp PRIVATE ${webp_src})
target_include_directories(moxilo_webp SYSTEM PUBLIC ${webp_src}/src)
target_compile_options(moxilo_webp PRIVATE -w -ffile-prefix-map=${MOXILO_DEPS_CACHE}=deps)
add_library(moxilo::webp ALIAS moxilo_webp)
