# fuzzer.cmake - shared by the fuzz targets in asm/, script/, settings/ and loaders/: coverage and
# sanitizers for the libraries they exercise, and one helper that makes a libFuzzer executable.
#
# The core libraries are instrumented in place (as the picture fuzz targets do), so every program in a
# fuzz build that links them gets the sanitizer runtimes too. The assembler library is instead built a
# second time with instrumentation, so that the build-time assembler that makes the show image stays a
# plain program.
include_guard(GLOBAL)

set(YUKIWARI_FUZZ_COVERAGE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
# yukiwari_core is an interface over the layers' own libraries: those are the ones compiled.
foreach(_lib yukiwari_gcp yukiwari_graphics yukiwari_script yukiwari_host yukiwari_content yukiwari_posix
             yukiwari_headless yukiwari_present yukiwari_shell)
  if(TARGET ${_lib})
    target_compile_options(${_lib} PRIVATE ${YUKIWARI_FUZZ_COVERAGE})
  endif()
endforeach()
foreach(_program yukiwari)
  if(TARGET ${_program})
    target_link_options(${_program} PRIVATE -fsanitize=address,undefined)
  endif()
endforeach()

if(TARGET yukiwari_asm AND NOT TARGET yukiwari_asm_fuzz)
  get_target_property(_asm_dir yukiwari_asm SOURCE_DIR)
  get_target_property(_asm_sources yukiwari_asm SOURCES)
  list(TRANSFORM _asm_sources PREPEND ${_asm_dir}/)
  add_library(yukiwari_asm_fuzz STATIC ${_asm_sources})
  target_include_directories(yukiwari_asm_fuzz PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(yukiwari_asm_fuzz PRIVATE ${YUKIWARI_FUZZ_COVERAGE})
  yukiwari_warnings(yukiwari_asm_fuzz)
endif()

# yukiwari_fuzzer(TARGET SOURCES... LIBS...): the fuzzer's own sources (the shared entry and the
# libFuzzer hook) linked with the given libraries.
function(yukiwari_fuzzer target)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${F_SOURCES})
  target_compile_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined -fno-omit-frame-pointer)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${target} PRIVATE ${F_LIBS})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  yukiwari_warnings(${target})
endfunction()
