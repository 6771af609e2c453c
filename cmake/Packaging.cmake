# Installing the game like a Debian game, and its .deb (cpack -G DEB from a Release build).
#
#   P/games/wordfuse                       the program (the games convention: /usr/games)
#   P/share/wordfuse/                      its data (the program finds it from its own place)
#   P/share/doc/wordfuse/                  copyright, changelog and the data's licences
#   P/share/applications/wordfuse.desktop  the menu entry
#   P/share/icons/hicolor/<N>x<N>/apps/    the icon at 48, 64, 128, 256 and 512
#   P/share/metainfo/                      the AppStream description
#   P/share/man/man6/wordfuse.6.gz         the manual page

include(GNUInstallDirs)

install(TARGETS wordfuse RUNTIME DESTINATION games)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION share/wordfuse
        PATTERN "Icons" EXCLUDE
        PATTERN "LICENSE*" EXCLUDE
        PATTERN "WORDLISTS-LICENSE.txt" EXCLUDE)

set(WF_DOC share/doc/wordfuse)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION ${WF_DOC})
install(FILES ${CMAKE_SOURCE_DIR}/data/Fonts/LICENSE-DejaVu.txt
              ${CMAKE_SOURCE_DIR}/data/Tables/WORDLISTS-LICENSE.txt DESTINATION ${WF_DOC})
install(FILES ${CMAKE_SOURCE_DIR}/data/Pictures/LICENSE.txt DESTINATION ${WF_DOC} RENAME LICENSE-pictures.txt)
install(FILES ${CMAKE_SOURCE_DIR}/data/Sounds/LICENSE.txt DESTINATION ${WF_DOC} RENAME LICENSE-sounds.txt)

# The Debian changelog and the manual page, compressed the way Debian ships them.
find_program(WF_GZIP gzip)
set(WF_GEN ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${WF_GEN})
# A native package (its version is the project's): the changelog is changelog.gz.
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${WF_GEN}/changelog @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/wordfuse.6.in ${WF_GEN}/wordfuse.6 @ONLY)
# The AppStream releases come from the changelog, newest first as there: each entry's version, its
# date (the sign-off line's) and its bullets, so the two never disagree.
# (A semicolon would split CMake's list of lines: it is held as a token until the end.)
file(READ ${WF_GEN}/changelog WF_CHANGELOG)
string(REPLACE ";" "WFSEMICOLONWF" WF_CHANGELOG "${WF_CHANGELOG}")
string(REPLACE "\n" ";" WF_CHANGELOG_LINES "${WF_CHANGELOG}")
set(WF_MONTHS Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
set(WF_RELEASES "")
foreach(line IN LISTS WF_CHANGELOG_LINES)
  string(REPLACE "&" "&amp;" line "${line}")
  string(REPLACE "<" "&lt;" line "${line}")
  string(REPLACE ">" "&gt;" line "${line}")
  if(line MATCHES "^wordfuse \\(([^)]+)\\)")
    set(WF_RELEASE_VERSION ${CMAKE_MATCH_1})
    set(WF_RELEASE_ITEMS "")
  elseif(line MATCHES "^  \\* (.*)$" AND DEFINED WF_RELEASE_VERSION)
    if(NOT WF_RELEASE_ITEMS STREQUAL "")
      string(APPEND WF_RELEASE_ITEMS "</li>\n")
    endif()
    string(APPEND WF_RELEASE_ITEMS "          <li>${CMAKE_MATCH_1}")
  elseif(line MATCHES "^    +(.*)$" AND NOT WF_RELEASE_ITEMS STREQUAL "")
    string(APPEND WF_RELEASE_ITEMS " ${CMAKE_MATCH_1}")
  elseif(line MATCHES "^ -- .*  [A-Z][a-z][a-z], +([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    set(day ${CMAKE_MATCH_1})
    set(year ${CMAKE_MATCH_3})
    list(FIND WF_MONTHS ${CMAKE_MATCH_2} month)
    if(month LESS 0 OR NOT DEFINED WF_RELEASE_VERSION OR WF_RELEASE_ITEMS STREQUAL "")
      message(FATAL_ERROR "packaging/changelog.in: a sign-off line without its entry, its bullets or a month: ${line}")
    endif()
    # Two digits each: 101..112 and 101..131 less their first digit.
    math(EXPR month "${month} + 101")
    math(EXPR day "${day} + 100")
    string(SUBSTRING ${month} 1 2 month)
    string(SUBSTRING ${day} 1 2 day)
    string(APPEND WF_RELEASES "    <release version=\"${WF_RELEASE_VERSION}\" date=\"${year}-${month}-${day}\">\n"
                              "      <description>\n        <ul>\n${WF_RELEASE_ITEMS}</li>\n"
                              "        </ul>\n      </description>\n    </release>\n")
    unset(WF_RELEASE_VERSION)
  endif()
endforeach()
string(REPLACE "WFSEMICOLONWF" ";" WF_RELEASES "${WF_RELEASES}")
if(WF_RELEASES STREQUAL "")
  message(FATAL_ERROR "packaging/changelog.in has no entry")
endif()
string(STRIP "${WF_RELEASES}" WF_RELEASES)
configure_file(${CMAKE_SOURCE_DIR}/packaging/io.github.wordfuse.metainfo.xml
               ${WF_GEN}/io.github.wordfuse.metainfo.xml @ONLY)
if(WF_GZIP)
  foreach(f changelog wordfuse.6)
    add_custom_command(OUTPUT ${WF_GEN}/${f}.gz
                       COMMAND ${WF_GZIP} -9 -n -c ${WF_GEN}/${f} > ${WF_GEN}/${f}.gz
                       DEPENDS ${WF_GEN}/${f} VERBATIM)
  endforeach()
  add_custom_target(wordfuse_packaging ALL DEPENDS ${WF_GEN}/changelog.gz ${WF_GEN}/wordfuse.6.gz)
  install(FILES ${WF_GEN}/changelog.gz DESTINATION ${WF_DOC})
  install(FILES ${WF_GEN}/wordfuse.6.gz DESTINATION share/man/man6)
endif()

install(FILES ${CMAKE_SOURCE_DIR}/packaging/wordfuse.desktop DESTINATION share/applications)
install(FILES ${WF_GEN}/io.github.wordfuse.metainfo.xml DESTINATION share/metainfo)
foreach(size 48 64 128 256 512)
  install(FILES ${CMAKE_SOURCE_DIR}/data/Icons/wordfuse_${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME wordfuse.png)
endforeach()

# The package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME wordfuse)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Wordfuse developers <wordfuse@users.noreply.github.com>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Wordfuse developers <wordfuse@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "word-typing puzzle game with chains of coloured blocks")
# The long description (CPack puts the summary above it as the synopsis).
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Coloured blocks on a grid each show an English word. Typing a word picks
its block; touching blocks of one colour chain, three of them ignite, and
when the fuse runs out the chain clears for points. Blocks fall, refill and
carry items. Twenty levels, a five-minute clock, records and bests, and an
unfinished game that resumes.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time for online play, so the library scan does not see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
