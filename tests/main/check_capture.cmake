# Runs `kest --headless --seconds 1` with a screenshot and a draw dump and checks both files.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${KEST} --headless --seconds 1 --data-dir ${OUT}/data --screenshot ${OUT}/out.png
                        --dump-draw ${OUT}/draw.json --screenshot-every 0.5 ${OUT}/shots
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "kest exited with ${rc}")
endif()
file(READ ${OUT}/out.png head LIMIT 8 HEX)
if(NOT head STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "out.png is not a PNG (starts ${head})")
endif()
file(READ ${OUT}/draw.json dump)
if(NOT dump MATCHES "\"frame\": 60")
  message(FATAL_ERROR "draw.json does not describe frame 60:\n${dump}")
endif()
file(GLOB shots ${OUT}/shots/*.png)
list(LENGTH shots n)
if(NOT n EQUAL 2)
  message(FATAL_ERROR "expected 2 periodic screenshots, found ${n}")
endif()

# --screenshot-size sizes the final screenshot and a script's alike.
file(WRITE ${OUT}/shot.script "wait 0.2\nscreenshot ${OUT}/scripted.png\n")
execute_process(COMMAND ${KEST} --headless --data-dir ${OUT}/data2 --screenshot-size 270x480 --screenshot ${OUT}/small.png
                        --script ${OUT}/shot.script
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "kest --screenshot-size exited with ${rc}")
endif()
foreach(png small scripted)
  # The PNG header's width and height (big-endian, after the signature and the IHDR chunk head).
  file(READ ${OUT}/${png}.png size OFFSET 16 LIMIT 8 HEX)
  if(NOT size STREQUAL "0000010e000001e0")
    message(FATAL_ERROR "${png}.png is not 270 x 480 (IHDR size ${size})")
  endif()
endforeach()
