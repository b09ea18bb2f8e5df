# The folders of src/ and the folders each may include: every `#include "folder/..."` of a
# source must name its own folder or one listed here. A new edge is a change of the design
# (the layers of the code), made here on purpose, never in passing.
# A folder may also name single files of other folders (allowed_files_<folder>): each one an
# exception that stays in sight.
# Run as: cmake -DSRC=<src folder> -P include_rules.cmake
set(allowed_platform "")
set(allowed_kernel platform)
set(allowed_render kernel platform)
set(allowed_gameinfo render kernel platform)
set(allowed_gui gameinfo render kernel platform)
set(allowed_faerie gui gameinfo render kernel platform)
set(allowed_screens gui gameinfo render kernel platform)
set(allowed_books faerie gui gameinfo render kernel platform)
set(allowed_ispy gui gameinfo render kernel platform)
set(allowed_bonuslevel gui gameinfo render kernel platform)
# The match-3 field's records and model parts: the kernel and the platform, and besides them
# only the single files named here (allowed_files_<folder>): render's plain value types (the
# chain search's area), the receivers' running effect lists, and the statistics record the
# level run keeps.
set(allowed_fieldmodel kernel platform)
set(allowed_files_fieldmodel render/RenderTypes.h render/Effects.h gameinfo/DataElemMap.h)
# The match-3 field's view reads the model; the field (widget, rules, controllers) sits on
# both. The field's guide turns the fairy's head while she speaks.
set(allowed_fieldview fieldmodel faerie gui gameinfo render kernel platform)
set(allowed_field fieldmodel fieldview faerie gui gameinfo render kernel platform)

if(NOT SRC)
  message(FATAL_ERROR "SRC (the src folder) not given")
endif()
file(GLOB folders LIST_DIRECTORIES true RELATIVE ${SRC} ${SRC}/*)
set(broken 0)
foreach(folder ${folders})
  if(NOT IS_DIRECTORY ${SRC}/${folder})
    continue()
  endif()
  if(NOT DEFINED allowed_${folder})
    message(SEND_ERROR "src/${folder}: a folder without include rules (add it to ${CMAKE_CURRENT_LIST_FILE})")
    set(broken 1)
    continue()
  endif()
  file(GLOB_RECURSE sources ${SRC}/${folder}/*.cpp ${SRC}/${folder}/*.h)
  foreach(source ${sources})
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[a-z]+/")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([a-z]+)/.*" "\\1" target "${line}")
      if(target STREQUAL folder)
        continue()
      endif()
      list(FIND allowed_${folder} ${target} at)
      if(at EQUAL -1)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"]+)\".*" "\\1" file "${line}")
        list(FIND allowed_files_${folder} ${file} at)
      endif()
      if(at EQUAL -1)
        file(RELATIVE_PATH shown ${SRC} ${source})
        message(SEND_ERROR "src/${shown}: ${folder} may not include ${target} (${line})")
        set(broken 1)
      endif()
    endforeach()
  endforeach()
endforeach()
if(broken)
  message(FATAL_ERROR "include rules broken")
endif()
message(STATUS "include rules hold")
