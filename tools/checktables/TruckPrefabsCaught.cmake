# Shows that check-tables holds the truck prefabs to the truck table: on a copy of the tables, the truck prefabs
# and their generator, it reports nothing about trucks while they agree, and a clear line for a prefab that
# disagrees with the table, one edited by hand, and prefabs older than their table.
# Run: cmake -DROOT=<repository> -DCHECK=<check-tables> -DWORK=<scratch folder> -P TruckPrefabsCaught.cmake
set(content ${WORK}/content)
set(truck ${content}/Entities/Prefabs/Truck)

function(run_check mode out)
  file(REMOVE_RECURSE ${WORK})
  file(MAKE_DIRECTORY ${truck} ${WORK}/tools)
  file(COPY ${ROOT}/content/Tables DESTINATION ${content})
  file(COPY ${ROOT}/content/Entities/Prefabs/Truck/ DESTINATION ${truck})
  file(COPY ${ROOT}/tools/gen-truck-prefabs DESTINATION ${WORK}/tools)
  if(mode STREQUAL "seats")
    file(READ ${truck}/Truck2.prefab.json text)
    string(REPLACE "\"MaxCapacity\": 2" "\"MaxCapacity\": 5" text "${text}")
    file(WRITE ${truck}/Truck2.prefab.json "${text}")
  elseif(mode STREQUAL "table")
    file(APPEND ${content}/Tables/src/TruckLevelDataTemplate.tsv "# an edit the prefabs have not seen\n")
  endif()
  execute_process(COMMAND ${CHECK} --content ${content} OUTPUT_VARIABLE o ERROR_VARIABLE e)
  # Only the truck lines: the copy lacks the sounds and the rest, which other checks miss.
  string(REGEX MATCHALL "check-tables: TruckLevelDataTemplate[^\n]*" lines "${o}${e}")
  list(JOIN lines "\n" lines)
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

run_check(clean got)
if(NOT got STREQUAL "")
  message(FATAL_ERROR "agreeing prefabs reported:\n${got}")
endif()

run_check(seats got)
foreach(want
    "TruckLevelDataTemplate '2': Entities/Prefabs/Truck/Truck2 seats 5 cars, the table 2 \\(rerun"
    "Truck2.prefab.json differs from what tools/gen-truck-prefabs wrote")
  if(NOT got MATCHES "${want}")
    message(FATAL_ERROR "a prefab seating 5 for the table's 2: no line matching '${want}' in:\n${got}")
  endif()
endforeach()

run_check(table got)
if(NOT got MATCHES "the truck prefabs are out of date")
  message(FATAL_ERROR "a table edited after the prefabs: not reported as out of date in:\n${got}")
endif()
file(REMOVE_RECURSE ${WORK})
