# Runs kest-bot (BOT) over the main levels of ASSETS and records each winning drag into OUT. With
# LEVELS "shipped" it plays every row of the main table whose template exists (the chapter grows as
# its levels land; a row whose template is missing is listed, and kest-bot reports it when asked);
# otherwise LEVELS is kest-bot's --levels. Every level played must be won. The number of levels goes
# to OUT/count for the replay. MAX_SECONDS is kest-bot's --max-seconds (default 300).
if(LEVELS STREQUAL "shipped")
  file(READ ${ASSETS}/KestGame/Resources/Game/Cfg/TaskCfg.json table)
  string(JSON rows LENGTH ${table} taskStructs)
  set(list "")
  set(count 0)
  math(EXPR last "${rows} - 1")
  foreach(i RANGE ${last})
    string(JSON path GET ${table} taskStructs ${i} TaskPath)
    string(REGEX REPLACE "^Assets/" "" file ${path})
    math(EXPR n "${i} + 1")
    if(EXISTS ${ASSETS}/${file})
      list(APPEND list ${n})
      math(EXPR count "${count} + 1")
    else()
      message(STATUS "level ${n}: ${path} is not there yet")
    endif()
  endforeach()
  list(JOIN list "," levels)
else()
  set(levels ${LEVELS})
  set(count ${COUNT})
endif()
if(count EQUAL 0)
  message(FATAL_ERROR "no level to play in ${ASSETS}")
endif()
set(ENV{KEST_ASSETS} ${ASSETS})
# Planning takes about a second a level (the narrowest, 25 and 55, several seconds in a release build
# and up to a minute in a debug build on a busy machine); the cap only ends a level the bot cannot
# win in bounded time, so it is wide enough that load never decides a result.
if(NOT MAX_SECONDS)
  set(MAX_SECONDS 300)
endif()
execute_process(COMMAND ${BOT} --mode main --levels ${levels} --jobs 2 --max-seconds ${MAX_SECONDS} --record ${OUT}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT rc EQUAL 0 OR NOT out MATCHES "\n${count} won, 0 lost\n$")
  message(FATAL_ERROR "kest-bot did not win all ${count} levels (exit ${rc})")
endif()
file(WRITE ${OUT}/count ${count})
