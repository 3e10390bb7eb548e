# Fails when a C++ source file of the tree is named in no CMakeLists.txt of its folder or the folder above:
# source lists are explicit, and a file left out of one is silently never built (its tests never run).
# Run: cmake -DROOT=<repository> -P tests/SourcesListed.cmake
file(GLOB_RECURSE sources RELATIVE ${ROOT}
  ${ROOT}/engine/*.cpp ${ROOT}/game/*.cpp ${ROOT}/tests/*.cpp ${ROOT}/bench/*.cpp ${ROOT}/fuzz/*.cpp
  ${ROOT}/apps/*.cpp ${ROOT}/tools/*.cpp)
set(missing "")
foreach(source IN LISTS sources)
  get_filename_component(dir ${source} DIRECTORY)
  get_filename_component(name ${source} NAME)
  get_filename_component(parent ${dir} DIRECTORY)
  set(found FALSE)
  foreach(lists IN ITEMS ${ROOT}/${dir}/CMakeLists.txt ${ROOT}/${parent}/CMakeLists.txt)
    if(NOT found AND EXISTS ${lists})
      file(READ ${lists} text)
      string(FIND "${text}" "${name}" at)
      if(NOT at EQUAL -1)
        set(found TRUE)
      endif()
    endif()
  endforeach()
  if(NOT found)
    list(APPEND missing ${source})
  endif()
endforeach()
if(missing)
  list(JOIN missing "\n  " text)
  message(FATAL_ERROR "sources named in no CMakeLists.txt:\n  ${text}")
endif()
