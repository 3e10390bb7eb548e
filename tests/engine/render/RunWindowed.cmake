# Runs the game once without --headless and checks what happened.
#   GAME           the executable
#   DATA_DIR       the data folder (made fresh)
#   DRIVER         SDL_VIDEODRIVER for the run; empty: none, and no DISPLAY or WAYLAND_DISPLAY either
#   HEADLESS       ON to pass --headless as well
#   SCREENSHOT     pass --screenshot with this file; with EXPECT_CODE 0 the file must then exist
#   EXPECT_CODE    the exit code
#   EXPECT_LINES   the exact number of lines on standard error (optional)
#   EXPECT_OUTPUT  a regular expression standard output and error must match (optional)
file(REMOVE_RECURSE "${DATA_DIR}")
file(MAKE_DIRECTORY "${DATA_DIR}")

set(env ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER)
if(NOT DRIVER STREQUAL "")
  list(APPEND env SDL_VIDEODRIVER=${DRIVER})
endif()
# No sound card is needed, and the audio device's complaints would muddle the line count.
list(APPEND env SDL_AUDIODRIVER=dummy)
set(args --data-dir "${DATA_DIR}")
if(HEADLESS)
  list(APPEND args --headless)
endif()
if(DEFINED SCREENSHOT)
  list(APPEND args --screenshot "${SCREENSHOT}")
endif()

execute_process(COMMAND ${env} "${GAME}" ${args} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT code EQUAL EXPECT_CODE)
  message(FATAL_ERROR "exited with ${code}, not ${EXPECT_CODE}")
endif()
if(DEFINED EXPECT_LINES)
  string(REGEX MATCHALL "\n" breaks "${err}")
  list(LENGTH breaks lines)
  if(NOT lines EQUAL EXPECT_LINES)
    message(FATAL_ERROR "${lines} lines on standard error, not ${EXPECT_LINES}")
  endif()
endif()
if(DEFINED EXPECT_OUTPUT AND NOT "${out}${err}" MATCHES "${EXPECT_OUTPUT}")
  message(FATAL_ERROR "the output does not match '${EXPECT_OUTPUT}'")
endif()
if(DEFINED SCREENSHOT AND EXPECT_CODE EQUAL 0 AND NOT EXISTS "${SCREENSHOT}")
  message(FATAL_ERROR "no screenshot at ${SCREENSHOT}")
endif()
