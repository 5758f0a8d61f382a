# Shared part of the mingw-w64 toolchains; the including file sets MOXILO_MINGW_TRIPLE
# and CMAKE_SYSTEM_PROCESSOR.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${MOXILO_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MOXILO_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${MOXILO_MINGW_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${MOXILO_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Reproducible builds: the same sources give the same bytes in any folder at
# any time. Paths that reach the code (__FILE__) are written relative to the
# source and build folders; the build folder's map comes last because it may lie
# inside the source folder and the last matching map wins. This file also
# serves the libjpeg-turbo build, whose folders are mapped the same way.
set(moxilo_prefix_maps "-ffile-prefix-map=${CMAKE_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=build")
set(CMAKE_C_FLAGS_INIT "${moxilo_prefix_maps}")
set(CMAKE_CXX_FLAGS_INIT "${moxilo_prefix_maps}")
# Everything links the C and C++ runtimes and winpthread statically, so the
# program and the test binaries need nothing but system DLLs. The linker writes
# no time stamp into the PE header or the export table.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++ -Wl,--no-insert-timestamp")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++ -Wl,--no-insert-timestamp")
