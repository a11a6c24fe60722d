# doc_example.cmake - the example show of docs/sc3.md assembles and plays as that page says: no
# report on the debugger channel, the picture changes through blinds, snowman and fades, and the
# second round shows the same frames as the first. Run with -DASM=<yukiwari-asm> -DPROGRAM=<yukiwari>
# -DSOURCE=<snow.yks> -DWORK=<scratch directory>.
cmake_policy(SET CMP0057 NEW)
foreach(_v ASM PROGRAM SOURCE WORK)
  if(NOT ${_v})
    message(FATAL_ERROR "${_v} not set")
  endif()
endforeach()
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${ASM} ${SOURCE} -o ${WORK}/snow.sc3 RESULT_VARIABLE _rc ERROR_VARIABLE _err)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "the example does not assemble: ${_err}")
endif()
execute_process(COMMAND ${PROGRAM} --render --script ${WORK}/snow.sc3 --ticks 1100 --seed 1 --hashes
                        --state ${WORK}/snow.json
                OUTPUT_VARIABLE _text ERROR_VARIABLE _err RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  message(FATAL_ERROR "render: exit status ${_rc}: ${_err}")
endif()
file(READ ${WORK}/snow.json _state)
if(NOT _state MATCHES "\"debug\":\\[\\]")
  string(REGEX MATCH "\"debug\":\\[[^]]*\\]" _debug "${_state}")
  message(FATAL_ERROR "the example reported: ${_debug}")
endif()

# The window hash of a tick's frame line.
function(window tick out)
  string(REGEX MATCH "frame ${tick} [0-9a-f]+ ([0-9a-f]+)\n" _line "${_text}")
  if(NOT _line)
    message(FATAL_ERROR "no frame line for tick ${tick}")
  endif()
  set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()
# Black at the start, the first picture, blinds half way, the snowman, the first picture again.
set(_ticks 1 60 120 300)
set(_seen "")
foreach(_t ${_ticks})
  window(${_t} _h)
  if(_h IN_LIST _seen)
    message(FATAL_ERROR "tick ${_t} shows a frame seen before: the show does not move on")
  endif()
  list(APPEND _seen ${_h})
endforeach()
# One round is 494 ticks (fades, blinds, the snowman's 240, black): the second repeats it, blinds and
# snowman fading in alike.
foreach(_t 120 160)
  window(${_t} _a)
  math(EXPR _u "${_t} + 494")
  window(${_u} _b)
  if(NOT _a STREQUAL _b)
    message(FATAL_ERROR "tick ${_u} differs from tick ${_t}: the second round is not the first")
  endif()
endforeach()
message(STATUS "the example show assembles, plays without a report and repeats after 494 ticks")
