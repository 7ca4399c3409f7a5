# The Windows program's version resource, the files cmake --install puts
# beside it, and cpack's ZIP of them: weekday-VERSION-win64.zip, the same
# bytes from every run.

# Its file and product version, name and licence, shown in its properties.
configure_file(packaging/Version.rc.in Version.rc @ONLY)
target_sources(weekday PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/Version.rc)

# Text files with CRLF line ends, as Notepad and type show them.
configure_file(LICENSE doc/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(packaging/windows/README.txt.in doc/README.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(packaging/windows/winpthreads-LICENSE.txt doc/winpthreads-LICENSE.txt @ONLY
               NEWLINE_STYLE CRLF)
configure_file(packaging/windows/mingw-w64-LICENSE.txt doc/mingw-w64-LICENSE.txt @ONLY
               NEWLINE_STYLE CRLF)

# The link map: which members of which libraries the link took, which
# .ci/check-licences holds against packaging/windows/linked-code.txt.
target_link_options(weekday PRIVATE LINKER:-Map=${CMAKE_CURRENT_BINARY_DIR}/weekday.map)

install(TARGETS weekday RUNTIME DESTINATION .)
# Stripped as installed. The strip writes the time of day into the PE
# header unless SOURCE_DATE_EPOCH says otherwise; 0 is what the linker wrote
# there (--no-insert-timestamp).
install(CODE "execute_process(COMMAND \"${CMAKE_COMMAND}\" -E env SOURCE_DATE_EPOCH=0
                              \"${CMAKE_STRIP}\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/weekday.exe\"
                              COMMAND_ERROR_IS_FATAL ANY)")
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/doc/LICENSE.txt ${CMAKE_CURRENT_BINARY_DIR}/doc/README.txt
              ${CMAKE_CURRENT_BINARY_DIR}/doc/winpthreads-LICENSE.txt
              ${CMAKE_CURRENT_BINARY_DIR}/doc/mingw-w64-LICENSE.txt DESTINATION .)

# Every file's times in the archive are the release's, 00:00 UTC on its date,
# unless the caller sets SOURCE_DATE_EPOCH: else they would be the build's.
# That time in seconds since 1970, by the days from the civil date as in
# Howard Hinnant's days_from_civil, for years from 1970.
set(shifted_year ${year})  # a year that starts on 1 March
if(month LESS_EQUAL 2)
  math(EXPR shifted_year "${year} - 1")
endif()
math(EXPR year_of_era "${shifted_year} % 400")
math(EXPR day_of_year "(153 * ((${month} + 9) % 12) + 2) / 5 + ${day} - 1")
math(EXPR day_of_era "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
math(EXPR WEEKDAY_RELEASE_EPOCH "((${shifted_year} / 400) * 146097 + ${day_of_era} - 719468) * 86400")

configure_file(packaging/CPackWindows.cmake.in CPackWindows.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/CPackWindows.cmake)
set(CPACK_PACKAGE_NAME weekday)
set(CPACK_PACKAGE_FILE_NAME weekday-${PROJECT_VERSION}-win64)
set(CPACK_GENERATOR ZIP)
include(CPack)
