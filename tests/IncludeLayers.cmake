# Fails when an #include crosses the layers the wrong way, printing each one as FILE:LINE with the rule it
# breaks (docs/architecture.md, "Layers and what may include what"):
#   game/    includes only engine/ and game/ headers and the standard library. SDL, GL, Bullet, SQLite, stb,
#            Dear ImGui, nlohmann-json and glm are reached through engine headers, so the game builds unchanged
#            for headless runs, tests and other platforms.
#   engine/  never includes game/, apps/ or tests/. A service folder includes only folders of a lower layer
#            (GH_ENGINE_LAYERS below), never a folder of its own layer or above; a folder that is in no layer
#            fails until it is placed here and in the map.
# Only the header a directive names is checked, not what that header includes in turn.
# Run: cmake -DROOT=<repository> -P tests/IncludeLayers.cmake
cmake_minimum_required(VERSION 3.25)

# Lowest first. Folders of one layer are peers and never include each other.
set(GH_ENGINE_LAYERS
  "core"
  "data physics tween"
  "anim audio automation nav"
  "input render"
  "camera ui"
  "app")

set(GH_STANDARD_HEADERS
  algorithm any array atomic barrier bit bitset charconv chrono compare complex concepts condition_variable
  coroutine deque exception execution expected filesystem format forward_list fstream functional future
  generator initializer_list iomanip ios iosfwd iostream istream iterator latch limits list locale map mdspan
  memory memory_resource mutex new numbers numeric optional ostream print queue random ranges ratio regex
  scoped_allocator semaphore set shared_mutex source_location span spanstream sstream stack stacktrace
  stdexcept stop_token streambuf string string_view syncstream system_error thread tuple type_traits typeindex
  typeinfo unordered_map unordered_set utility valarray variant vector version
  cassert cctype cerrno cfenv cfloat cinttypes climits clocale cmath csetjmp csignal cstdarg cstddef cstdint
  cstdio cstdlib cstring ctime cuchar cwchar cwctype)

set(layer 1)
foreach(tier IN LISTS GH_ENGINE_LAYERS)
  string(REPLACE " " ";" folders "${tier}")
  foreach(folder IN LISTS folders)
    set(layer_of_${folder} ${layer})
  endforeach()
  math(EXPR layer "${layer} + 1")
endforeach()

# Why `header`, included from `source` (a path under ROOT), breaks a rule; empty when it does not.
function(layer_breach source header out)
  set(why "")
  if(source MATCHES "^engine/")
    set(folder "")
    if(source MATCHES "^engine/([^/]+)/")
      set(folder ${CMAKE_MATCH_1})
    endif()
    if(header MATCHES "^(game|apps|tests)/")
      set(why "engine/ never includes ${CMAKE_MATCH_1}/")
    elseif(header MATCHES "^engine/([^/]+)/")
      set(target ${CMAKE_MATCH_1})
      if(target STREQUAL folder)
        # a folder's own headers
      elseif(NOT DEFINED layer_of_${target})
        set(why "engine/${target} is in no layer of the order")
      elseif(DEFINED layer_of_${folder} AND NOT layer_of_${target} LESS layer_of_${folder})
        string(CONCAT why "engine/${folder} (layer ${layer_of_${folder}}) includes only lower layers, "
                          "engine/${target} is layer ${layer_of_${target}}")
      endif()
    endif()
  elseif(source MATCHES "^game/")
    if(header MATCHES "^(apps|tests)/")
      set(why "game/ never includes ${CMAKE_MATCH_1}/")
    elseif(NOT header MATCHES "^(engine|game)/" AND NOT header IN_LIST GH_STANDARD_HEADERS)
      set(why "game/ includes only engine/ and game/ headers and the standard library")
    endif()
  endif()
  set(${out} "${why}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE ${ROOT}
  ${ROOT}/engine/*.h ${ROOT}/engine/*.hpp ${ROOT}/engine/*.inl ${ROOT}/engine/*.cpp
  ${ROOT}/game/*.h ${ROOT}/game/*.hpp ${ROOT}/game/*.inl ${ROOT}/game/*.cpp)
set(breaches "")
set(unplaced "")
foreach(source IN LISTS sources)
  if(source MATCHES "^engine/([^/]+)/")
    if(NOT DEFINED layer_of_${CMAKE_MATCH_1} AND NOT "engine/${CMAKE_MATCH_1}/" IN_LIST unplaced)
      list(APPEND unplaced "engine/${CMAKE_MATCH_1}/")
    endif()
  elseif(source MATCHES "^engine/[^/]+$")
    list(APPEND breaches "${source}: a source outside every service folder of engine/")
  endif()
  file(STRINGS ${ROOT}/${source} directives REGEX "^[ \t]*#[ \t]*include" ENCODING UTF-8)
  if(NOT directives)
    continue()
  endif()
  file(READ ${ROOT}/${source} text)
  set(text "\n${text}")
  set(seen 0)  # characters of `text` before the directive looked at, so a repeated directive gets its own line
  set(line 0)
  foreach(directive IN LISTS directives)
    if(NOT directive MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
      set(why "an include by macro hides what it includes")
    else()
      layer_breach(${source} "${CMAKE_MATCH_1}" why)
    endif()
    string(SUBSTRING "${text}" ${seen} -1 rest)
    string(FIND "${rest}" "\n${directive}" at)
    set(shown_line "?")  # file(STRINGS) drops control characters, so such a line is not found again
    if(NOT at EQUAL -1)
      math(EXPR through "${at} + 1")  # up to the newline that ends the line before the directive
      string(SUBSTRING "${rest}" 0 ${through} before)
      string(REGEX REPLACE "[^\n]" "" newlines "${before}")
      string(LENGTH "${newlines}" count)
      math(EXPR line "${line} + ${count}")
      math(EXPR seen "${seen} + ${at} + 1")
      set(shown_line ${line})
    endif()
    if(why)
      string(STRIP "${directive}" shown)
      list(APPEND breaches "${source}:${shown_line}: ${shown}: ${why}")
    endif()
  endforeach()
endforeach()
foreach(folder IN LISTS unplaced)
  list(APPEND breaches "${folder}: an engine folder in no layer (place it in GH_ENGINE_LAYERS here and in \
docs/architecture.md)")
endforeach()
if(breaches)
  foreach(breach IN LISTS breaches)
    message(NOTICE "${breach}")
  endforeach()
  list(LENGTH breaches count)
  message(FATAL_ERROR "${count} breach(es) of the layering, listed above")
endif()
