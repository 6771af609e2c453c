# Runs the widgets scene's script through the real executable and reads back every answer: the
# run ends with status 0 and no refused line, both screenshots are written (and are PNG files of
# this run that differ, the tap count having changed between them), and the two taps counted two.
#
#   cmake -DWORDFUSE=<exe> -DSCRIPT=<widgets.script> -DWORK_DIR=<folder> -P check_widgets_run.cmake

foreach(var WORDFUSE SCRIPT WORK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_widgets_run: -D${var}=... is missing")
  endif()
endforeach()

# A fresh folder: a picture left by an earlier run must not pass for one of this run.
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")

execute_process(
  COMMAND "${WORDFUSE}" --headless --scene Widgets --seed 1 --script "${SCRIPT}"
  WORKING_DIRECTORY "${WORK_DIR}"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE log)

set(failures "")
macro(fail what)
  string(APPEND failures "\n  ${what}")
endmacro()

if(NOT status STREQUAL "0")
  fail("the run ended with status '${status}', not 0")
endif()

# One JSON object per line. Walked by hand rather than as a CMake list, whose brackets and
# semicolons the answers may hold.
set(shots "")
set(lastTapCount "")
set(uiAnswers 0)
set(lineNumber 0)
set(rest "${out}")
while(NOT rest STREQUAL "")
  string(FIND "${rest}" "\n" end)
  if(end EQUAL -1)
    set(line "${rest}")
    set(rest "")
  else()
    string(SUBSTRING "${rest}" 0 ${end} line)
    math(EXPR next "${end} + 1")
    string(SUBSTRING "${rest}" ${next} -1 rest)
  endif()
  math(EXPR lineNumber "${lineNumber} + 1")
  if(line STREQUAL "")
    continue()
  endif()
  string(JSON kind ERROR_VARIABLE notJson TYPE "${line}")
  if(notJson OR NOT kind STREQUAL "OBJECT")
    fail("answer ${lineNumber} is not a JSON object: ${line}")
    continue()
  endif()
  string(JSON refused ERROR_VARIABLE noError GET "${line}" error)
  if(NOT noError)
    fail("answer ${lineNumber} refuses a line: ${line}")
  endif()
  string(JSON shot ERROR_VARIABLE noShot GET "${line}" screenshot)
  if(NOT noShot)
    string(JSON written GET "${line}" written)
    list(APPEND shots "${shot}=${written}")
  endif()
  string(JSON widgets ERROR_VARIABLE noUi LENGTH "${line}" ui)
  if(NOT noUi)
    math(EXPR uiAnswers "${uiAnswers} + 1")
    set(tapCount "")
    if(widgets GREATER 0)
      math(EXPR lastWidget "${widgets} - 1")
      foreach(i RANGE ${lastWidget})
        string(JSON path GET "${line}" ui ${i} path)
        if(path STREQUAL "Canvas/TapCount")
          string(JSON tapCount GET "${line}" ui ${i} text)
        endif()
      endforeach()
    endif()
    set(lastTapCount "${tapCount}")
  endif()
endwhile()

# JSON's true reads back as ON.
set(expectedShots "widgets_before.png=ON;widgets_after.png=ON")
if(NOT shots STREQUAL expectedShots)
  fail("screenshot answers '${shots}', expected '${expectedShots}'")
endif()
set(pngSignature "89504e470d0a1a0a")
foreach(name widgets_before.png widgets_after.png)
  if(NOT EXISTS "${WORK_DIR}/${name}")
    fail("${name} was not written")
    continue()
  endif()
  file(READ "${WORK_DIR}/${name}" head LIMIT 8 HEX)
  if(NOT head STREQUAL pngSignature)
    fail("${name} is not a PNG file (starts ${head})")
  endif()
endforeach()
if(EXISTS "${WORK_DIR}/widgets_before.png" AND EXISTS "${WORK_DIR}/widgets_after.png")
  file(SHA256 "${WORK_DIR}/widgets_before.png" before)
  file(SHA256 "${WORK_DIR}/widgets_after.png" after)
  if(before STREQUAL after)
    fail("the two screenshots are the same picture")
  endif()
endif()

if(uiAnswers EQUAL 0)
  fail("the script asked for no 'ui' answer, so the tap count cannot be read")
elseif(NOT lastTapCount STREQUAL "Taps: 2")
  fail("after two taps the count reads '${lastTapCount}', expected 'Taps: 2'")
endif()

if(failures)
  message(FATAL_ERROR "widgets script run:${failures}\n--- answers ---\n${out}\n--- log ---\n${log}")
endif()
message(STATUS "widgets script run: status 0, both screenshots written, ${lastTapCount}")
