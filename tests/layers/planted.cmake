# The layer check (cmake/CheckLayers.cmake) against small trees of its own: one whose includes keep
# to the layers passes, and one with an include planted across each boundary fails, naming every
# planted line and no other.
#   cmake -DCHECK=cmake/CheckLayers.cmake -DWORK=DIR -P planted.cmake
function(tree root)
  file(REMOVE_RECURSE "${root}")
  # Each argument: FILE=INCLUDED,INCLUDED...
  foreach(entry IN LISTS ARGN)
    string(REPLACE "=" ";" parts "${entry}")
    list(GET parts 0 name)
    list(GET parts 1 included)
    string(REPLACE "," ";" included "${included}")
    set(text "")
    foreach(header IN LISTS included)
      string(APPEND text "#include \"${header}\"\n")
    endforeach()
    file(WRITE "${root}/${name}" "${text}")
  endforeach()
endfunction()

function(check root out)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE=${root} -P ${CHECK}
                  RESULT_VARIABLE status ERROR_VARIABLE said OUTPUT_QUIET)
  set(${out} "${status}" PARENT_SCOPE)
  set(${out}_said "${said}" PARENT_SCOPE)
endfunction()

# What each layer may include.
set(kept
    "shell/surface.cpp=shell/surface.h,shell/text.h"
    "shell/catalogue.h=shell/bitmap.h,shell/pictures.h,shell/file.h"
    "shell/game.h=shell/catalogue.h,memory/memory.h,sorting/sorting.h,shell/menu.h"
    "shell/menu.cpp=shell/game.h,shell/buttons.h"
    "memory/memory.cpp=shell/game.h,shell/buttons.h,shell/box.h"
    "platform/common/input.cpp=platform/common/input.h,shell/game.h,sorting/sorting.h"
    "platform/sdl/backend.cpp=platform/common/input.h,platform/sdl/backend.h,shell/host.h")
tree("${WORK}/kept" ${kept})
check("${WORK}/kept" status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the check refused includes that keep to the layers:\n${status_said}")
endif()

# Across each boundary, one include more.
set(planted
    "shell/surface.cpp (ground): #include \"shell/game.h\""
    "shell/catalogue.h (ground): #include \"sorting/sorting.h\""
    "shell/text.cpp (ground): #include \"shell/menu.h\""
    "memory/memory.cpp (game): #include \"platform/common/input.h\""
    "platform/common/input.cpp (common): #include \"platform/sdl/backend.h\""
    "platform/sdl/backend.cpp (sdl): #include \"platform/win32/unicode.h\""
    "platform/web/main.cpp (web): #include \"tools/picgen/art.h\"")
tree("${WORK}/planted" ${kept}
     "shell/surface.cpp=shell/surface.h,shell/game.h"
     "shell/catalogue.h=shell/bitmap.h,sorting/sorting.h"
     "shell/text.cpp=shell/menu.h"
     "memory/memory.cpp=shell/game.h,platform/common/input.h"
     "platform/common/input.cpp=platform/common/input.h,platform/sdl/backend.h"
     "platform/sdl/backend.cpp=platform/sdl/backend.h,platform/win32/unicode.h"
     "platform/web/main.cpp=platform/web/backend.h,tools/picgen/art.h")
check("${WORK}/planted" status)
if(status EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with planted includes")
endif()
string(REGEX MATCHALL "\n  [^\n]*\\(may include" named "${status_said}")
list(LENGTH named count)
list(LENGTH planted expected)
foreach(line IN LISTS planted)
  string(FIND "${status_said}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the check did not name ${line}:\n${status_said}")
  endif()
endforeach()
if(NOT count EQUAL expected)
  message(FATAL_ERROR "the check named ${count} lines for ${expected} planted:\n${status_said}")
endif()
file(REMOVE_RECURSE "${WORK}")
