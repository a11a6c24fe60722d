# instrument.cmake - coverage and sanitizers for the libraries the picture fuzz targets exercise.
include_guard(GLOBAL)
# Every program linking these libraries then needs the same runtimes, so the link options travel
# with them.
# yukiwari_core is an interface over the layers' own libraries: those are the ones compiled.
foreach(_lib yukiwari_gcp yukiwari_graphics yukiwari_script yukiwari_host yukiwari_content yukiwari_posix
             yukiwari_headless yukiwari_present yukiwari_shell)
  if(TARGET ${_lib})
    target_compile_options(${_lib} PRIVATE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
    target_link_options(${_lib} INTERFACE -fsanitize=fuzzer-no-link,address,undefined)
  endif()
endforeach()

# A libFuzzer target linked against the headless platform.
function(yukiwari_picture_fuzzer target source)
  add_executable(${target} ${source})
  target_compile_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined -fno-omit-frame-pointer)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${target} PRIVATE yukiwari_headless yukiwari_core yukiwari_builtin_empty)
  yukiwari_warnings(${target})
endfunction()
