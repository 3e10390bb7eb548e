# Three launches on one data folder: the first leaves progress, the second finds the folder read-only, the
# third finds it writable again.
#   GAME          the executable
#   DATA_DIR      the data folder (removed and made again first)
#   SAVE_SCRIPT, LOAD_SCRIPT, AFTER_SCRIPT  the launches' scripts
#
# Taking the write bits away stops an ordinary user but not root; for root the folder gets the immutable
# flag (chattr), and where neither holds the test reports itself skipped.
file(REMOVE_RECURSE "${DATA_DIR}")
file(MAKE_DIRECTORY "${DATA_DIR}")
set(prefs "${DATA_DIR}/prefs.sqlite3")

function(launch script expect_code out_var)
  set(launch_failed "" PARENT_SCOPE)
  execute_process(COMMAND "${GAME}" --headless --script "${script}" --data-dir "${DATA_DIR}" --seed 1
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message("${out}${err}")
  set(${out_var} "${out}${err}" PARENT_SCOPE)
  if(NOT code EQUAL expect_code)
    set(launch_failed "${script} exited with ${code}, not ${expect_code}" PARENT_SCOPE)
  endif()
endfunction()

function(writable out_var)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E touch "${DATA_DIR}/.write-probe" RESULT_VARIABLE code
                  OUTPUT_QUIET ERROR_QUIET)
  file(REMOVE "${DATA_DIR}/.write-probe")
  if(code EQUAL 0)
    set(${out_var} TRUE PARENT_SCOPE)
  else()
    set(${out_var} FALSE PARENT_SCOPE)
  endif()
endfunction()

function(unlock)
  execute_process(COMMAND chattr -i "${DATA_DIR}" OUTPUT_QUIET ERROR_QUIET)
  file(CHMOD "${DATA_DIR}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE)
endfunction()

launch("${SAVE_SCRIPT}" 0 out)
if(launch_failed)
  message(FATAL_ERROR "${launch_failed}")
endif()
file(SHA256 "${prefs}" saved)

file(CHMOD "${DATA_DIR}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_EXECUTE GROUP_READ GROUP_EXECUTE)
writable(still)
if(still)
  execute_process(COMMAND chattr +i "${DATA_DIR}" RESULT_VARIABLE chattr_code OUTPUT_QUIET ERROR_QUIET)
  writable(still)
endif()
if(still)
  unlock()
  message(FATAL_ERROR "SKIPPED: this user cannot make a folder read-only for itself here")
endif()

launch("${LOAD_SCRIPT}" 0 out)
file(GLOB moved "${DATA_DIR}/prefs.sqlite3.corrupt-*")
file(SHA256 "${prefs}" after_load)
unlock()
if(launch_failed)
  message(FATAL_ERROR "${launch_failed}")
endif()
if(NOT out MATCHES "prefs\\.sqlite3 cannot be written \\(its folder [^\n]* is read-only\\)")
  message(FATAL_ERROR "the read-only launch did not log why it cannot save")
endif()
if(moved)
  message(FATAL_ERROR "the save was moved aside: ${moved}")
endif()
if(NOT after_load STREQUAL saved)
  message(FATAL_ERROR "the read-only launch changed the save")
endif()

launch("${AFTER_SCRIPT}" 0 out)
if(launch_failed)
  message(FATAL_ERROR "${launch_failed}")
endif()
