# The game's program ships without the widgets demo scene, and the demo's program (the same app
# with the demo added) has it: each is asked the same three ways, so a misspelt name or a check
# that cannot see the demo fails on the demo's side.
#   - the command line: --scene Widgets is refused with the game's "no scene named" line, status 2;
#   - a script: its "scene Widgets" line is refused by number and stops the run, status 2;
#   - the program file: the demo's class name (its type information) is nowhere in it.
#
#   cmake -DWORDFUSE=<game exe> -DDEMO=<demo exe> -DWORK_DIR=<folder> -P check_no_widgets_demo.cmake

foreach(var WORDFUSE DEMO WORK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_no_widgets_demo: -D${var}=... is missing")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
file(WRITE "${WORK_DIR}/visit.script" "frames 1\nscene Widgets\nframes 1\n")

set(failures "")

# Runs EXE (its name in the messages: WHO) both ways; HAS_DEMO says which answers to expect.
function(check_program who exe hasDemo)
  set(found "")
  execute_process(
    COMMAND "${exe}" --headless --seed 1 --frames 1 --scene Widgets --save-dir "${WORK_DIR}/${who}_scene"
    WORKING_DIRECTORY "${WORK_DIR}"
    RESULT_VARIABLE status
    OUTPUT_VARIABLE out
    ERROR_VARIABLE log)
  string(FIND "${log}" "wordfuse: no scene named Widgets\n" refusal)
  if(hasDemo AND (NOT status STREQUAL "0" OR NOT refusal EQUAL -1))
    string(APPEND found "\n  ${who} --scene Widgets: status '${status}', expected 0 and no refusal\n${log}")
  elseif(NOT hasDemo AND (NOT status STREQUAL "2" OR refusal EQUAL -1))
    string(APPEND found "\n  ${who} --scene Widgets: status '${status}', expected 2 and 'no scene named Widgets'\n${log}")
  endif()

  execute_process(
    COMMAND "${exe}" --headless --seed 1 --save-dir "${WORK_DIR}/${who}_script" --script "${WORK_DIR}/visit.script"
    WORKING_DIRECTORY "${WORK_DIR}"
    RESULT_VARIABLE status
    OUTPUT_VARIABLE out
    ERROR_VARIABLE log)
  string(STRIP "${out}" out)
  string(REGEX REPLACE "^.*\n" "" last "${out}")
  if(hasDemo)
    string(JSON done ERROR_VARIABLE notDone GET "${last}" done)
    if(NOT status STREQUAL "0" OR notDone OR NOT done STREQUAL "frames" OR out MATCHES "\"error\"")
      string(APPEND found "\n  ${who} script: status '${status}', expected 0 and every line done\n${out}\n${log}")
    endif()
  elseif(NOT status STREQUAL "2" OR NOT last STREQUAL "{\"error\":\"no scene named Widgets\",\"line\":2}")
    string(APPEND found "\n  ${who} script: status '${status}', last answer '${last}', expected 2 and"
           " {\"error\":\"no scene named Widgets\",\"line\":2}\n${log}")
  endif()

  file(STRINGS "${exe}" names REGEX "WidgetsDemo" LIMIT_COUNT 1)
  if(hasDemo AND names STREQUAL "")
    string(APPEND found "\n  ${who}: the demo's class name is not in the program")
  elseif(NOT hasDemo AND NOT names STREQUAL "")
    string(APPEND found "\n  ${who}: the program holds the demo's code ('${names}')")
  endif()
  set(failures "${failures}${found}" PARENT_SCOPE)
endfunction()

check_program(game "${WORDFUSE}" OFF)
check_program(demo "${DEMO}" ON)

if(failures)
  message(FATAL_ERROR "widgets demo left out of the game:${failures}")
endif()
message(STATUS "the game has no widgets demo scene; the demo's program has it")
