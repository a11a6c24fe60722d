# layers.cmake - the layers of the portable code and the one-way graph between them, lowest first.
# The build links each layer's library to the layers it uses (yukiwari_layer_links), the link check
# links each layer whole with nothing above it, and check_layers.cmake fails on an #include that
# reaches outside them: this table is the only place the graph is written.
#
# For each layer: _LIBRARY the CMake target (empty: headers only as far as others are concerned),
# _PATHS the files it holds (globs relative to the source root; a file belongs to the first layer of
# the list whose globs take it), _USES the layers it may include and link, directly or through them.
# Every layer may include the platform's facility interfaces.
set(YUKIWARI_LAYERS platform present files gcp graphics script content host asm pack picgen)

set(YUKIWARI_LAYER_platform_LIBRARY "")
set(YUKIWARI_LAYER_platform_PATHS "platform/*.h")
set(YUKIWARI_LAYER_platform_USES "")

# The portable presentation pixel code (blits, scalers, presenting by change) that the platform
# folder keeps beside the backends: it works on the platform's surface view alone.
set(YUKIWARI_LAYER_present_LIBRARY yukiwari_present)
set(YUKIWARI_LAYER_present_PATHS "platform/present/*")
set(YUKIWARI_LAYER_present_USES "")

# The file helpers: whole-file reads and atomic writes over the platform's files, with the failure
# policy the host installs.
set(YUKIWARI_LAYER_files_LIBRARY yukiwari_files)
set(YUKIWARI_LAYER_files_PATHS "engine/files/*")
set(YUKIWARI_LAYER_files_USES "")

set(YUKIWARI_LAYER_gcp_LIBRARY yukiwari_gcp)
set(YUKIWARI_LAYER_gcp_PATHS "engine/graphics/gcp*")
set(YUKIWARI_LAYER_gcp_USES "")

set(YUKIWARI_LAYER_graphics_LIBRARY yukiwari_graphics)
set(YUKIWARI_LAYER_graphics_PATHS "engine/graphics/*")
set(YUKIWARI_LAYER_graphics_USES gcp files present)

set(YUKIWARI_LAYER_script_LIBRARY yukiwari_script)
set(YUKIWARI_LAYER_script_PATHS "engine/script/*")
set(YUKIWARI_LAYER_script_USES graphics files)

# The show's layout tables and its picture-list fill, which works on the variables handed to it: the
# host installs the fill in the script engine (SCRsetPictureListFill), which never names the content.
set(YUKIWARI_LAYER_content_LIBRARY yukiwari_content)
set(YUKIWARI_LAYER_content_PATHS "content/*.cpp" "content/*.h")
set(YUKIWARI_LAYER_content_USES "")

set(YUKIWARI_LAYER_host_LIBRARY yukiwari_host)
set(YUKIWARI_LAYER_host_PATHS "host/*")
set(YUKIWARI_LAYER_host_USES content script graphics files)

# The build tools: the assembler reads the opcode and member tables (headers only); the picture
# tools link the container codec and nothing else of the engine.
set(YUKIWARI_LAYER_asm_LIBRARY "")
set(YUKIWARI_LAYER_asm_PATHS "tools/asm/*")
set(YUKIWARI_LAYER_asm_USES script)

set(YUKIWARI_LAYER_pack_LIBRARY "")
set(YUKIWARI_LAYER_pack_PATHS "tools/pack/*")
set(YUKIWARI_LAYER_pack_USES gcp)

set(YUKIWARI_LAYER_picgen_LIBRARY "")
set(YUKIWARI_LAYER_picgen_PATHS "tools/picgen/*")
set(YUKIWARI_LAYER_picgen_USES gcp)

if(CMAKE_SCRIPT_MODE_FILE)
  return()   # check_layers.cmake reads the table alone
endif()

# The platform's file, resource and debug facilities are bound at link time: every layer links the
# operating system's backend library. The windowing and timer tables are installed at run time; the
# layers link where they are kept (yukiwari_facilities).
add_library(yukiwari_os INTERFACE)
target_link_libraries(yukiwari_os INTERFACE yukiwari_facilities)
if(WIN32)
  target_link_libraries(yukiwari_os INTERFACE yukiwari_win32)
else()
  target_link_libraries(yukiwari_os INTERFACE yukiwari_posix)
endif()

# Links a layer's library to the libraries of the layers it uses and to the platform facilities.
function(yukiwari_layer_links target)
  foreach(_layer ${YUKIWARI_LAYERS})
    if(YUKIWARI_LAYER_${_layer}_LIBRARY STREQUAL target)
      target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
      target_link_libraries(${target} PUBLIC yukiwari_os)
      foreach(_used ${YUKIWARI_LAYER_${_layer}_USES})
        if(YUKIWARI_LAYER_${_used}_LIBRARY)
          target_link_libraries(${target} PUBLIC ${YUKIWARI_LAYER_${_used}_LIBRARY})
        endif()
      endforeach()
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "yukiwari_layer_links: ${target} is no layer of cmake/layers.cmake")
endfunction()
