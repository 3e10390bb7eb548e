# The game pointed at a copy of the content in which one scene file of the start-up is broken: each run must
# end at once with exit code 1 and name the scene, instead of waiting on a screen with nothing on it.
#   GAME      the executable
#   CONTENT   the content folder to copy
#   WORK_DIR  where the copies and the data folders go (removed and made again first)
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

# scene|what the run must print
set(cases
  "GameScene|The scene 'GameScene' could not be loaded"
  "LoadingScene|The scene 'GameScene' was not entered"
  "Application|scene 'Application' could not be loaded")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 scene)
  list(GET parts 1 expected)
  set(content "${WORK_DIR}/${scene}/content")
  file(COPY "${CONTENT}/" DESTINATION "${content}")
  file(WRITE "${content}/Scenes/${scene}.scene.json" "{\"roots\": [{\"name\": \"Site\", ")
  # --frames only bounds a run that never ends; a broken start-up must end long before it.
  execute_process(COMMAND "${GAME}" --headless --frames 1200 --content "${content}"
                          --data-dir "${WORK_DIR}/${scene}/data"
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message("${scene}: exit ${code}\n${out}${err}")
  if(NOT code EQUAL 1)
    message(FATAL_ERROR "broken ${scene}: the run exited with ${code}, not 1")
  endif()
  if(NOT "${out}${err}" MATCHES "gearhollow: [^\n]*${expected}")
    message(FATAL_ERROR "broken ${scene}: no line saying '${expected}'")
  endif()
  if("${out}${err}" MATCHES "stopped after 1200 frames")
    message(FATAL_ERROR "broken ${scene}: the run went on to its frame limit")
  endif()
endforeach()
