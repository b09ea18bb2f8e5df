# The folders of src/ and the folders each may include: every include of a source that names
# a file of src/ must name its own folder or one listed here, however it is spelt (quoted or
# in angle brackets, from src/ or relative to the source's own folder). A new edge is a change of the design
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
get_filename_component(SRC ${SRC} ABSOLUTE)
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
    get_filename_component(source_folder ${source} DIRECTORY)
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line ${includes})
      # The file as the compiler finds it: a quoted name in the source's own folder first,
      # then (as a name in angle brackets) from src/, the project's include folder.
      if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
        set(named ${CMAKE_MATCH_1})
        set(found ${source_folder}/${named})
        if(NOT EXISTS ${found})
          set(found ${SRC}/${named})
        endif()
      elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<([^>]+)>")
        set(found ${SRC}/${CMAKE_MATCH_1})
      else()
        continue()
      endif()
      get_filename_component(found ${found} ABSOLUTE)  # without its . and ..
      file(RELATIVE_PATH included ${SRC} ${found})
      string(REGEX MATCH "^[^/]+" target "${included}")
      if(included MATCHES "^\\.\\./" OR included STREQUAL target OR NOT IS_DIRECTORY ${SRC}/${target})
        continue()  # a system or library header, or a file outside the folders of src/
      endif()
      if(target STREQUAL folder)
        continue()
      endif()
      list(FIND allowed_${folder} ${target} at)
      if(at EQUAL -1)
        list(FIND allowed_files_${folder} ${included} at)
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
