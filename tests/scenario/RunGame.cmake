# Runs the game once per script with one data folder, made fresh for this test, and checks the last run.
#   GAME         the executable
#   DATA_DIR     the data folder (removed and made again first)
#   SCRIPTS      scripts separated by '|', each run as: --headless --script S --data-dir DATA_DIR; every run but
#                the last must exit with 0
#   EXTRA_ARGS   with SCRIPTS: more arguments for every run, separated by '|'
#   ARGS         instead of SCRIPTS: one run with these arguments, separated by '|'
#   EXPECT_CODE  exit code of the last run
#   EXPECT_OUTPUT  a regular expression its standard output and error must match
#   DATA_FILES   files copied into the fresh data folder first, separated by '|'
#   SAME_OUTPUT  regular expressions separated by '|', each with one group: what the group matches must be
#                the same, and present, in the first run's output and the last's (a launch finding what the
#                one before it left)
file(REMOVE_RECURSE "${DATA_DIR}")
file(MAKE_DIRECTORY "${DATA_DIR}")
if(DEFINED DATA_FILES AND NOT DATA_FILES STREQUAL "")
  string(REPLACE "|" ";" data_files "${DATA_FILES}")
  file(COPY ${data_files} DESTINATION "${DATA_DIR}")
endif()

set(runs)
if(DEFINED SCRIPTS AND NOT SCRIPTS STREQUAL "")
  string(REPLACE "|" ";" scripts "${SCRIPTS}")
  list(LENGTH scripts count)
else()
  set(scripts "")
  set(count 1)
endif()

math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  if(scripts)
    list(GET scripts ${i} script)
    set(args --headless --script "${script}" --data-dir "${DATA_DIR}")
    if(DEFINED EXTRA_ARGS)
      string(REPLACE "|" ";" extra "${EXTRA_ARGS}")
      list(APPEND args ${extra})
    endif()
  else()
    string(REPLACE "|" ";" args "${ARGS}")
  endif()
  execute_process(COMMAND "${GAME}" ${args} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message("${out}${err}")
  if(i EQUAL 0)
    set(first_output "${out}${err}")
  endif()
  if(i LESS last AND NOT code EQUAL 0)
    message(FATAL_ERROR "run ${i} (${args}) exited with ${code}, not 0")
  endif()
endforeach()

if(NOT code EQUAL EXPECT_CODE)
  message(FATAL_ERROR "the last run exited with ${code}, not ${EXPECT_CODE}")
endif()
if(DEFINED EXPECT_OUTPUT AND NOT "${out}${err}" MATCHES "${EXPECT_OUTPUT}")
  message(FATAL_ERROR "the output does not match '${EXPECT_OUTPUT}'")
endif()
if(DEFINED SAME_OUTPUT AND NOT SAME_OUTPUT STREQUAL "")
  string(REPLACE "|" ";" same_list "${SAME_OUTPUT}")
  foreach(same IN LISTS same_list)
    if(NOT "${first_output}" MATCHES "${same}")
      message(FATAL_ERROR "the first run's output does not match '${same}'")
    endif()
    set(first_match "${CMAKE_MATCH_1}")
    if(NOT "${out}${err}" MATCHES "${same}")
      message(FATAL_ERROR "the last run's output does not match '${same}'")
    endif()
    if(NOT CMAKE_MATCH_1 STREQUAL first_match)
      message(FATAL_ERROR "'${same}': the first run had '${first_match}', the last '${CMAKE_MATCH_1}'")
    endif()
  endforeach()
endif()
