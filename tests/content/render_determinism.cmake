# render_determinism.cmake - the render mode with a fixed seed prints the same frame hashes on every
# run, and a different seed gives a different show. Run with -DPROGRAM=<yukiwari>.
if(NOT PROGRAM)
  message(FATAL_ERROR "PROGRAM not set")
endif()
set(_ticks 3000)

function(render seed ticks out)
  execute_process(COMMAND ${PROGRAM} --render --ticks ${ticks} --seed ${seed} --hashes
                  OUTPUT_VARIABLE _text ERROR_VARIABLE _err RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "seed ${seed}: exit status ${_rc}: ${_err}")
  endif()
  set(${out} "${_text}" PARENT_SCOPE)
endfunction()

render(1 ${_ticks} _first)
render(1 ${_ticks} _second)
# Seeds 1 and 2 enter the scene cycle at different scenes, so a short run already shows the difference.
set(_short 300)
render(2 ${_short} _other)

# Every 16 ms callback draws: one "frame N BACK WINDOW" line each.
string(REGEX MATCHALL "frame [0-9]+ [0-9a-f]+ [0-9a-f]+\n" _lines "${_first}")
list(LENGTH _lines _count)
if(NOT _count EQUAL _ticks)
  message(FATAL_ERROR "seed 1: ${_count} frame lines, expected ${_ticks}")
endif()
if(NOT _first STREQUAL _second)
  message(FATAL_ERROR "two runs with seed 1 printed different hashes")
endif()
list(SUBLIST _lines 0 ${_short} _head)
string(REGEX MATCHALL "frame [0-9]+ [0-9a-f]+ [0-9a-f]+\n" _otherLines "${_other}")
list(LENGTH _otherLines _otherCount)
if(NOT _otherCount EQUAL _short)
  message(FATAL_ERROR "seed 2: ${_otherCount} frame lines, expected ${_short}")
endif()
if(_head STREQUAL _otherLines)
  message(FATAL_ERROR "seeds 1 and 2 printed the same hashes")
endif()
message(STATUS "seed 1: ${_count} identical frame lines in both runs; seed 2 differs within ${_short}")
