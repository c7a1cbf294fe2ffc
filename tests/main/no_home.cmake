# With no HOME and no XDG_DATA_HOME, as a user the account database does not know, the run says which
# variables are missing and keeps its data in memory. Only root can become such a user.
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT uid STREQUAL "0")
  message("skipped: only root can run as a user of no account")
  return()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=HOME --unset=XDG_DATA_HOME
                        setpriv --reuid=4242 --regid=4242 --clear-groups ${KEST} --headless --frames 10
                RESULT_VARIABLE rc ERROR_VARIABLE err)
set(want "saved data: no folder for the store \\(XDG_DATA_HOME is not set, HOME is not set and the account has no home folder\\); this run keeps its data in memory only")
if(NOT rc EQUAL 0 OR NOT err MATCHES "${want}")
  message(FATAL_ERROR "kest exited with ${rc}; standard error:\n${err}")
endif()
