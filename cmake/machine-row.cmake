# machine_row(TABLE MACHINE VARIABLE=COLUMN...): each VARIABLE, in the
# caller's scope, set to COLUMN of MACHINE's row of packaging/TABLE, read
# by the tables' one reader (lib/machine-table.awk); a machine that the
# table lacks fails.
function(machine_row table machine)
  set(columns "")
  foreach(pair IN LISTS ARGN)
    string(REGEX REPLACE "^[^=]*=" "" column "${pair}")
    list(APPEND columns "${column}")
  endforeach()
  list(JOIN columns "," columns)
  execute_process(
    COMMAND awk -f ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../lib/machine-table.awk -v columns=${columns}
            -v where=machine=${machine} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../packaging/${table}
    OUTPUT_VARIABLE row OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE read_status)
  if(NOT read_status EQUAL 0 OR NOT row)
    message(FATAL_ERROR "PICKONE_MACHINE: no machine ${machine} in packaging/${table}")
  endif()
  string(REPLACE "\t" ";" row "${row}")
  foreach(pair IN LISTS ARGN)
    string(REGEX REPLACE "=.*" "" variable "${pair}")
    list(POP_FRONT row value)
    set(${variable} "${value}" PARENT_SCOPE)
  endforeach()
endfunction()
