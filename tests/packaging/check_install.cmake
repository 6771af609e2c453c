# Installs the build into a scratch prefix, runs the installed program headless from another
# folder through a short script, and checks that it found the installed data (its log names the
# data folder) and dealt a board; then validates the menu entry and the AppStream file.
#   cmake -DBUILD_DIR=… -DWORK_DIR=… -DSCRIPT=… [-DDESKTOP_VALIDATE=…] [-DAPPSTREAM=…] -P check_install.cmake
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/elsewhere ${WORK_DIR}/save)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}/prefix
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()
file(REAL_PATH ${WORK_DIR}/prefix prefix)
foreach(f games/wordfuse share/wordfuse/Tables/LevelInfo.csv share/wordfuse/Fonts/DejaVuSans-Bold.ttf
          share/wordfuse/Fonts/DejaVuSansCondensed-Bold.ttf
          share/applications/wordfuse.desktop share/metainfo/io.github.wordfuse.metainfo.xml
          share/icons/hicolor/48x48/apps/wordfuse.png share/icons/hicolor/512x512/apps/wordfuse.png
          share/doc/wordfuse/copyright share/doc/wordfuse/changelog.gz share/man/man6/wordfuse.6.gz)
  if(NOT EXISTS ${prefix}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()

execute_process(COMMAND ${prefix}/games/wordfuse --headless --seed 3 --save-dir ${WORK_DIR}/save --script ${SCRIPT}
                WORKING_DIRECTORY ${WORK_DIR}/elsewhere
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed program ended with ${rc}:\n${err}")
endif()
string(FIND "${err}" "Data Folder : ${prefix}/share/wordfuse" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the installed program did not read ${prefix}/share/wordfuse:\n${err}")
endif()
foreach(line "Table Load Failed" "Word List File Open Failed" "not found")
  string(FIND "${err}" "${line}" bad)
  if(NOT bad EQUAL -1)
    message(FATAL_ERROR "the installed program logged '${line}':\n${err}")
  endif()
endforeach()
string(REGEX MATCHALL "\"word\":\"[A-Z]+\"" words "${out}")
list(LENGTH words n)
if(n LESS 20)
  message(FATAL_ERROR "the installed game dealt ${n} words, not a board:\n${out}")
endif()

if(DESKTOP_VALIDATE)
  execute_process(COMMAND ${DESKTOP_VALIDATE} ${prefix}/share/applications/wordfuse.desktop RESULT_VARIABLE rc
                  OUTPUT_VARIABLE o ERROR_VARIABLE e)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "desktop-file-validate: ${o}${e}")
  endif()
endif()
if(APPSTREAM)
  execute_process(COMMAND ${APPSTREAM} validate --no-net ${prefix}/share/metainfo/io.github.wordfuse.metainfo.xml
                  RESULT_VARIABLE rc OUTPUT_VARIABLE o ERROR_VARIABLE e)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "appstreamcli validate: ${o}${e}")
  endif()
endif()
message(STATUS "installed to ${prefix}: ${n} words dealt from the installed data")
