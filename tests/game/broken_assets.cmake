# The program over assets with one file broken (cut short half-way): each asset the game cannot work
# without ends a headless run with exit code 2 and an error naming the file. KEST: the program;
# SRC: the shipped assets; OUT: a scratch folder.
cmake_policy(SET CMP0007 NEW)
set(cases
  "KestGame/Scene/Main.prefab|"
  "KestGame/Scene/Layers.json|"
  "KestGame/Resources/Game/Cfg/UserCfg.json|"
  "KestGame/Resources/Game/Cfg/TaskCfg.json|"
  "KestGame/Resources/Game/Cfg/ChapterCfg.json|"
  "KestGame/Resources/Game/Cfg/WeaponCfg.json|"
  "KestGame/Resources/Game/Cfg/SkinCfg.json|"
  "KestGame/Resources/Game/Task/Task_01.prefab|--level,1")
set(failed "")
foreach(c IN LISTS cases)
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 file)
  list(GET parts 1 extra)
  string(REPLACE "," ";" args "${extra}")
  string(MAKE_C_IDENTIFIER "${file}" name)
  set(root ${OUT}/${name})
  file(REMOVE_RECURSE ${root})
  file(COPY ${SRC}/ DESTINATION ${root}/assets)
  file(READ ${root}/assets/${file} text)
  string(LENGTH "${text}" n)
  math(EXPR half "${n} / 2")
  string(SUBSTRING "${text}" 0 ${half} text)
  file(WRITE ${root}/assets/${file} "${text}")
  set(ENV{KEST_ASSETS} ${root}/assets)
  execute_process(COMMAND ${KEST} --headless --seconds 3 --data-dir ${root}/data ${args}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  get_filename_component(base ${file} NAME)
  if(NOT rc EQUAL 2)
    string(APPEND failed "${file}: exit code ${rc}, not 2\n${err}\n")
  elseif(NOT err MATCHES "${base}")
    string(APPEND failed "${file}: the error does not name the file:\n${err}\n")
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "${failed}")
endif()
