# Runs one scene headless twice, drawn by the engine's raster and by SDL alone, and checks that the two
# last frames are the same picture, byte for byte.
#   cmake -DAPP=... -DSCENE=name -DWORKDIR=dir -DFRAMES=n [-DSIZE=WxH] -P SamePicture.cmake
if(NOT SIZE)
  set(SIZE 1280x720)
endif()
file(REMOVE_RECURSE ${WORKDIR})
file(MAKE_DIRECTORY ${WORKDIR})
foreach(way engine sdl)
  set(extra)
  if(way STREQUAL "sdl")
    set(extra --sdl-drawing)
  endif()
  execute_process(COMMAND ${APP} --headless --frames ${FRAMES} --size ${SIZE} --scene ${SCENE} --seed 1 --offline
                          --data-dir ${WORKDIR}/${way}-data --screenshot ${WORKDIR}/${way}.png ${extra}
                  WORKING_DIRECTORY ${WORKDIR} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err
                  TIMEOUT 60)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${way} run failed (${status}):\n${out}${err}")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORKDIR}/engine.png ${WORKDIR}/sdl.png RESULT_VARIABLE same)
if(NOT same EQUAL 0)
  message(FATAL_ERROR "${SCENE}: the engine's raster and SDL drew different pictures (${WORKDIR})")
endif()
message("${SCENE}: the same picture both ways")
