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
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
