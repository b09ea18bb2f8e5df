# The include rules run over the small tree beside this file, whose sources include what
# their folder may not in every spelling: each such source must be reported, and no other.
# Run as: cmake -DRULES=<include_rules.cmake> -P check.cmake
set(tree ${CMAKE_CURRENT_LIST_DIR}/src)
execute_process(COMMAND ${CMAKE_COMMAND} -DSRC=${tree} -P ${RULES}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "the rules passed a tree that breaks them:\n${output}")
endif()
# CMake wraps the lines of its error messages: compared with the spaces made one.
string(REGEX REPLACE "[ \t\r\n]+" " " output "${output}")
set(failed 0)
foreach(expected
    "src/fieldview/Quoted.cpp: fieldview may not include field"
    "src/fieldview/Angled.cpp: fieldview may not include field"
    "src/fieldview/Relative.cpp: fieldview may not include field"
    "src/fieldview/Roundabout.cpp: fieldview may not include field"
    "src/fieldview/deeper/Relative.h: fieldview may not include field"
    "src/fieldmodel/Effects.h: fieldmodel may not include render")
  string(FIND "${output}" "${expected}" at)
  if(at EQUAL -1)
    message(SEND_ERROR "not reported: ${expected}")
    set(failed 1)
  endif()
endforeach()
foreach(allowed "src/fieldview/Allowed.cpp" "src/fieldmodel/Board.h" "src/field/")
  string(FIND "${output}" "${allowed}" at)
  if(NOT at EQUAL -1)
    message(SEND_ERROR "reported though allowed: ${allowed}")
    set(failed 1)
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "the rules' output:\n${output}")
endif()
message(STATUS "every spelling reported")
