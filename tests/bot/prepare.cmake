# A clean output folder, and the fixture assets: the shipped ones with the bot's fixture levels over them.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${DST})
file(COPY ${SRC}/ DESTINATION ${DST})
file(COPY ${OVERLAY}/ DESTINATION ${DST})
