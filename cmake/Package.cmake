# cpack -G DEB in the build tree makes a Debian package of what is installed.
set(WEEKDAY_MAINTAINER "weekday maintainers <weekday@example.org>"
    CACHE STRING "Maintainer field of the Debian package and its changelog")

# The documentation installed beside the program: the manual page and the
# changelog compressed as Debian wants them, and the licence in Debian's
# machine-readable copyright format.
find_program(GZIP gzip REQUIRED)
configure_file(doc/changelog.in changelog @ONLY)
set(docs "")
foreach(source ${CMAKE_CURRENT_SOURCE_DIR}/doc/weekday.1 ${CMAKE_CURRENT_BINARY_DIR}/changelog)
  get_filename_component(doc ${source} NAME)
  add_custom_command(OUTPUT doc/${doc}.gz
                     COMMAND ${CMAKE_COMMAND} -E copy ${source} doc/${doc}
                     COMMAND ${GZIP} -9nf doc/${doc}
                     DEPENDS ${source} VERBATIM)
  list(APPEND docs doc/${doc}.gz)
endforeach()
add_custom_target(docs ALL DEPENDS ${docs})

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS LICENSE)
file(READ LICENSE license)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)\n\n(.*)" license_parts "${license}")
set(copyright_holder "${CMAKE_MATCH_1}")
string(STRIP "${CMAKE_MATCH_2}" license_text)
# A field's continuation lines start with a blank; an empty line is " .".
string(REPLACE "\n\n" "\n.\n" license_text "${license_text}")
string(REPLACE "\n" "\n " license_text "${license_text}")
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/doc/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: weekday

Files: *
Copyright: ${copyright_holder}
License: Expat
 ${license_text}
")

include(GNUInstallDirs)
install(TARGETS weekday RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/doc/weekday.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/doc/changelog.gz ${CMAKE_CURRENT_BINARY_DIR}/doc/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES doc/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
        RENAME weekday)
set(CPACK_PACKAGE_NAME weekday)
set(CPACK_PACKAGE_CONTACT "${WEEKDAY_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "An interactive console program: it asks for a month, a day and a year and
answers with the name of that date's day of the week, for any year of the
proleptic Gregorian calendar. It reads whitespace-separated numbers from
standard input, so it also serves scripted sessions of any size.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${WEEKDAY_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
include(CPack)
