# Runs kest-bot (BOT) from the hall over main levels 1-LAST of ASSETS and checks, from its
# JSON report, that the road passed every reward screen of the shipped tables (the weapon offer, the
# weapon shop, the chest room, the effect trial and its keep screen), entered both reward rooms, won
# every level and ended with gold and a weapon bought in the first shop. MAX_SECONDS is kest-bot's
# --max-seconds: generous, so that a busy machine slows the road down rather than losing a level to
# the best shot found in time.
set(ENV{KEST_ASSETS} ${ASSETS})
if(NOT MAX_SECONDS)
  set(MAX_SECONDS 600)
endif()
execute_process(COMMAND ${BOT} --mode main --levels 1-${LAST} --through-ui --jobs 4 --max-seconds ${MAX_SECONDS}
                        --json
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "kest-bot --through-ui exited with ${rc}\n${err}")
endif()
string(JSON lost GET "${out}" lost)
if(NOT lost EQUAL 0)
  message(FATAL_ERROR "the road lost ${lost} levels\n${out}")
endif()
string(JSON screens GET "${out}" screens)
string(JSON states GET "${out}" states)
foreach(want "\"UIWeaponSolder\"" "\"UIWeaponShop\"" "\"UIReward\"" "\"UIWeaponEffectGet try\""
             "\"UIWeaponEffectGet keep\"")
  string(FIND "${screens}" "${want}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the road passed no ${want}: ${screens}")
  endif()
endforeach()
foreach(want "\"Reward\"" "\"RewardWeapon\"" "\"RewardOver\"")
  string(FIND "${states}" "${want}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the road never entered ${want}: ${states}")
  endif()
endforeach()
string(JSON gold GET "${out}" gold)
string(JSON owned GET "${out}" unlocked)
if(gold LESS_EQUAL 0)
  message(FATAL_ERROR "the road ended with no gold")
endif()
string(FIND "${owned}" "\"Weapon_01\"" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the first shop's cheapest weapon was not bought: ${owned}")
endif()
message(STATUS "screens ${screens}; gold ${gold}; owned ${owned}")
