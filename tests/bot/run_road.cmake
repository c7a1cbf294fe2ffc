# Runs kest-bot (BOT) from the hall over main levels 1-3 of ASSETS, recording the road into OUT, and
# checks that it won them, passed the game states a player passes (declining the weapon offer at the
# start of level 3) and arrived at level 4.
set(ENV{KEST_ASSETS} ${ASSETS})
execute_process(COMMAND ${BOT} --mode main --levels 1-3 --through-ui --jobs 2 --max-seconds 20 --record ${OUT}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "kest-bot --through-ui exited with ${rc}")
endif()
set(level "Loading → Play → OverLoading → Over")
set(want
  "\n  states: Hall → ${level}\nlevel 2: won"
  "\n  states: ${level}\nlevel 3: won"
  "\n  states: ${level}\nlevel 4: loaded, the hero can be aimed\n  states: Loading → Play\n"
  "\nstates: Hall → ${level} → ${level} → ${level} → Loading → Play\nscreens: UIWeaponSolder\n"
  "gold: 150\nowned: Skin_00, Weapon_00, Weapon_40, Effect_None, Effect_Wind\n3 won, 0 lost\n")
if(NOT out MATCHES "^level 1: won")
  message(FATAL_ERROR "level 1 was not won first")
endif()
foreach(part IN LISTS want)
  string(FIND "${out}" "${part}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the report lacks:${part}")
  endif()
endforeach()
if(NOT EXISTS ${OUT}/road.script)
  message(FATAL_ERROR "no road.script in ${OUT}")
endif()
