# Runs a script with --dump-draw and checks that the last frame drew the test screen's widgets.
execute_process(COMMAND ${CMAKE_COMMAND} -E env KEST_ASSETS=${ASSETS} ${KEST} --headless --data-dir ${DATA}
                        --script ${SCRIPT} --dump-draw ${DUMP} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the script run failed (${rc})")
endif()
file(READ ${DUMP} dump)
foreach(want
    "\"kind\": \"image\",[^}]*\"path\": \"ClickText\\(Clone\\)/BtnHit\""
    "\"kind\": \"text\",[^}]*\"path\": \"ClickText\\(Clone\\)/BtnHit/Label\",[^}]*\"sprite\": \"HIT ME\""
    "\"kind\": \"text\",[^}]*\"path\": \"ClickText\\(Clone\\)/Status\",[^}]*\"sprite\": \"Clicked 3\"")
  if(NOT dump MATCHES "${want}")
    message(FATAL_ERROR "the dump lacks ${want}:\n${dump}")
  endif()
endforeach()
