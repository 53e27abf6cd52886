# The tree's layers, lowest first. A source file includes only files of its own layer and of the
# layers below it:
#   ground         shell/'s drawing surface and its verbs, bitmaps, text, the picture catalogue and
#                  the pictures' names, files, boxes, the pacer, the host and the random source:
#                  nothing of a screen or of the run's state;
#   game           the run's state and its tick, which dispatches to the screens (shell/game), the
#                  main menu and the buttons the screens share (shell/menu, shell/buttons), and the
#                  two games, memory/ and sorting/: no window, audio or OS header, no platform code;
#   common         platform/common/: the rules that the platforms share;
#   each backend   platform/sdl/, platform/web/, platform/win32/: the glue to one platform.
# Every other file of shell/ belongs to the ground. Run at every build
# (cmake -DSOURCE=... -P CheckLayers.cmake); fails with the offending lines.
cmake_minimum_required(VERSION 3.22)  # IN_LIST, in script mode
set(game_files shell/game shell/menu shell/buttons)

# The layer of a path relative to the tree, in `out`; "" for a path outside the layers.
function(layer_of path out)
  string(REGEX REPLACE "\\.[^./]*$" "" unit "${path}")
  set(layer "")
  if(path MATCHES "^platform/(common|sdl|web|win32)/")
    set(layer ${CMAKE_MATCH_1})
  elseif(path MATCHES "^(memory|sorting)/" OR unit IN_LIST game_files)
    set(layer game)
  elseif(path MATCHES "^shell/")
    set(layer ground)
  endif()
  set(${out} ${layer} PARENT_SCOPE)
endfunction()

set(below_ground ground)
set(below_game ground game)
set(below_common ground game common)
foreach(backend sdl web win32)
  set(below_${backend} ground game common ${backend})
endforeach()

set(faults "")
foreach(folder shell memory sorting platform/common platform/sdl platform/web platform/win32)
  file(GLOB files RELATIVE "${SOURCE}" "${SOURCE}/${folder}/*.h" "${SOURCE}/${folder}/*.cpp")
  foreach(name IN LISTS files)
    layer_of("${name}" layer)
    set(allowed ${below_${layer}})
    file(STRINGS "${SOURCE}/${name}" includes REGEX "^#include \"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"([^\"]*)\".*" "\\1" included "${line}")
      layer_of("${included}" theirs)
      if(NOT theirs OR NOT theirs IN_LIST allowed)
        string(REPLACE ";" ", " list "${allowed}")
        string(APPEND faults "  ${name} (${layer}): ${line} (may include: ${list})\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "Includes that cross the tree's layers:\n${faults}")
endif()
