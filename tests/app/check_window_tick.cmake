# A window run (on SDL's dummy video driver) steps the game one fixed tick a frame, whatever the
# real clock between its frames: the game keeps its replay. Run with -DWORDFUSE=… -DWORK_DIR=….
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(ENV{SDL_VIDEODRIVER} dummy)
set(ENV{SDL_AUDIODRIVER} dummy)
execute_process(COMMAND ${WORDFUSE} --scene Game --frames 300 --save-dir ${WORK_DIR}
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET TIMEOUT 120)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the window run failed: ${status}")
endif()
file(READ ${WORK_DIR}/wordfuse.log log)
if(NOT log MATCHES "Window Closed : 300 frames")
  message(FATAL_ERROR "the window did not run its 300 frames:\n${log}")
endif()
if(log MATCHES "left the fixed step")
  message(FATAL_ERROR "a window frame was not one tick:\n${log}")
endif()
