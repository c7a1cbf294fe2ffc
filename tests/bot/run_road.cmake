# Runs kest-bot (BOT) from the hall over levels 1-3 of MODE (main, the default, dart or knife) in ASSETS,
# recording the road into OUT, and checks that it won them, passed the game states a player passes
# (declining the weapon offer at the start of level 3; the dart and knife roads, which play as
# `kest --no-ad` does, take it for a free video and see the reward) and arrived at level 4.
if(NOT MODE)
  set(MODE main)
endif()
set(s "")
set(after "screens: UIWeaponSolder\ngold: 150\nowned: Skin_00, Weapon_00, Weapon_40, Effect_None, Effect_Wind\n")
if(MODE STREQUAL "dart")
  set(s "_FB")
  set(after "screens: UIWeaponSolder, UIShowReward\ngold: 90\nowned: Skin_00, Weapon_00, Weapon_40, Weapon_43, Effect_None, Effect_Wind\n")
elseif(MODE STREQUAL "knife")
  set(s "_YWD")
  set(after "screens: UIWeaponSolder, UIShowReward\ngold: 90\nowned: Skin_00, Weapon_00, Weapon_08, Weapon_40, Effect_None, Effect_Wind\n")
endif()
if(NOT MAX_SECONDS)
  set(MAX_SECONDS 300)
endif()
set(ENV{KEST_ASSETS} ${ASSETS})
execute_process(COMMAND ${BOT} --mode ${MODE} --levels 1-3 --through-ui --jobs 2 --max-seconds ${MAX_SECONDS} --record ${OUT}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "kest-bot --through-ui exited with ${rc}")
endif()
set(level "Loading${s} → Play${s} → OverLoading${s} → Over${s}")
set(want
  "\n  states: Hall → ${level}\nlevel 2: won"
  "\n  states: ${level}\nlevel 3: won"
  "\n  states: ${level}\nlevel 4: loaded, the hero can be aimed\n  states: Loading${s} → Play${s}\n"
  "\nstates: Hall → ${level} → ${level} → ${level} → Loading${s} → Play${s}\n${after}3 won, 0 lost\n")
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
