# Runs ${KEST} with ARGS (words joined by "|") and checks its exit code (CODE) and that its standard error
# matches ERROR.
string(REPLACE "|" ";" args "${ARGS}")
execute_process(COMMAND ${KEST} ${args} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc STREQUAL "${CODE}")
  message(FATAL_ERROR "kest ${args}: exit code ${rc}, expected ${CODE}\n${err}")
endif()
if(NOT err MATCHES "${ERROR}")
  message(FATAL_ERROR "kest ${args}: standard error does not match '${ERROR}':\n${err}")
endif()
