# A clean output folder, and the fixture assets: the shipped ones with the bot's fixture levels over them.
# The overlay is copied file by file: file(COPY) skips a file whose destination has the same timestamp,
# which a fresh checkout easily gives the shipped table and its fixture replacement.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${DST})
file(COPY ${SRC}/ DESTINATION ${DST})
file(GLOB_RECURSE overlay RELATIVE ${OVERLAY} ${OVERLAY}/*)
foreach(rel ${overlay})
  get_filename_component(dir ${DST}/${rel} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  file(COPY_FILE ${OVERLAY}/${rel} ${DST}/${rel})
endforeach()
