# mingw-w64.cmake - cross toolchain for the Windows screen saver: 64-bit mingw-w64, posix thread model.
# Use: cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake && cmake --build build-win
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(_yk_triplet x86_64-w64-mingw32)

# The posix flavour: GCC 12's win32 thread model has no std::mutex or std::thread.
find_program(CMAKE_C_COMPILER NAMES ${_yk_triplet}-gcc-posix ${_yk_triplet}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${_yk_triplet}-g++-posix ${_yk_triplet}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${_yk_triplet}-windres REQUIRED)
set(CMAKE_ASM_COMPILER ${CMAKE_C_COMPILER})

set(CMAKE_FIND_ROOT_PATH /usr/${_yk_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Nothing of the Linux side is built for Windows: no tests, benchmarks, SDL or GTK.
set(YUKIWARI_TESTS OFF CACHE BOOL "Build the test suite")
set(YUKIWARI_BENCH OFF CACHE BOOL "Build the benchmarks")
set(YUKIWARI_SDL OFF CACHE BOOL "Build the SDL2 desktop backend")
set(YUKIWARI_GTK OFF CACHE BOOL "Build the GTK3 configuration dialog")
