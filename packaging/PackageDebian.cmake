# cpack -G DEB in the build tree makes a Debian package of what is installed.
set(WEEKDAY_MAINTAINER "weekday maintainers <weekday@example.org>"
    CACHE STRING "Maintainer field of the Debian package and its changelog")


configure_file(doc/changelog.in doc/changelog @ONLY)

# The documentation installed beside the program: the manual page and the
# changelog compressed as Debian wants them, and the licence in Debian's
# machine-readable copyright format.
find_program(GZIP gzip REQUIRED)
set(docs "")
foreach(doc weekday.1 changelog)
  add_custom_command(OUTPUT doc/${doc}.gz
                     COMMAND ${GZIP} -9nkf doc/${doc}
                     DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/doc/${doc} VERBATIM)
  list(APPEND docs doc/${doc}.gz)
endforeach()
add_custom_target(docs ALL DEPENDS ${docs})

string(STRIP "${license_text}" license_text)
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
if(weekday_fast_float)
  # fast_float's headers, compiled into the program, under the same licence
  # (packaging/fast_float-LICENSE.txt says which of its two).
  file(APPEND ${CMAKE_CURRENT_BINARY_DIR}/doc/copyright "
Files: fast_float/*
Copyright: 2021 The fast_float authors
License: Expat
 ${license_text}
Comment: The headers of fast_float, from Debian's libfast-float-dev, compiled
 into usr/bin/weekday. fast_float is offered under the Apache License 2.0 or
 the Expat licence; weekday takes it under the Expat licence.
")
endif()

include(GNUInstallDirs)
# The directories an installation makes are 0755 whatever the umask, as a
# package's must be: CMake makes them with the umask's mode (and
# CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS does not reach them). Those
# that stood before, the prefix say, keep theirs. Run for each component, as
# cpack installs them one by one.
set(install_dirs . ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_DATAROOTDIR} ${CMAKE_INSTALL_MANDIR}
    ${CMAKE_INSTALL_MANDIR}/man1 ${CMAKE_INSTALL_DATAROOTDIR}/doc ${CMAKE_INSTALL_DOCDIR}
    ${CMAKE_INSTALL_DATAROOTDIR}/lintian ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides)
install(CODE "set(weekday_made_dirs \"\")
  foreach(dir IN ITEMS ${install_dirs})
    set(path \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${dir}\")
    if(NOT EXISTS \"\${path}\")
      list(APPEND weekday_made_dirs \"\${path}\")
    endif()
  endforeach()" ALL_COMPONENTS)
install(TARGETS weekday RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/doc/weekday.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/doc/changelog.gz ${CMAKE_CURRENT_BINARY_DIR}/doc/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# Only the package needs the lintian override: cmake --install leaves it out.
install(FILES packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
        RENAME weekday COMPONENT package EXCLUDE_FROM_ALL)
install(CODE "foreach(path IN LISTS weekday_made_dirs)
    if(IS_DIRECTORY \"\${path}\")
      file(CHMOD \"\${path}\" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
           GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    endif()
  endforeach()" ALL_COMPONENTS)
# The package holds every component, that one too, in one .deb.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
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
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/packaging/PackageDirectories.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/packaging/PackageArModes.cmake)
set(CPACK_GENERATOR DEB)
include(CPack)
