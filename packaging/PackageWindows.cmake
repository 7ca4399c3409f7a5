# The Windows program's version resource, the files cmake --install puts
# beside it, and cpack's ZIP of them: weekday-VERSION-win64.zip, the same
# bytes from every run.

# Its file and product version, name and licence, shown in its properties.
configure_file(packaging/Version.rc.in Version.rc @ONLY)
target_sources(weekday PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/Version.rc)

# Text files with CRLF line ends, as Notepad and type show them.
configure_file(LICENSE doc/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
# fast_float's notice, where its parser is compiled in, and the README's word
# of it.
set(fast_float_notice "")
set(fast_float_readme "")
if(weekday_fast_float)
  configure_file(packaging/fast_float-LICENSE.txt doc/fast_float-LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
  set(fast_float_notice ${CMAKE_CURRENT_BINARY_DIR}/doc/fast_float-LICENSE.txt)
  set(fast_float_readme "\nIt also contains fast_float's number parser, under the MIT licence\nin fast_float-LICENSE.txt.")
endif()
configure_file(packaging/windows/README.txt.in doc/README.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(packaging/windows/winpthreads-LICENSE.txt doc/winpthreads-LICENSE.txt @ONLY
               NEWLINE_STYLE CRLF)
configure_file(packaging/windows/mingw-w64-LICENSE.txt doc/mingw-w64-LICENSE.txt @ONLY
               NEWLINE_STYLE CRLF)

# The manual page as plain text, weekday.txt, made by groff at build time.
find_program(GROFF groff REQUIRED)
add_custom_command(OUTPUT doc/weekday.txt
                   COMMAND ${CMAKE_COMMAND} -DGROFF=${GROFF}
                           -DPAGE=${CMAKE_CURRENT_BINARY_DIR}/doc/weekday.1
                           -DTEXT=${CMAKE_CURRENT_BINARY_DIR}/doc/weekday.txt
                           -P ${CMAKE_CURRENT_SOURCE_DIR}/packaging/ManualText.cmake
                   DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/doc/weekday.1
                           ${CMAKE_CURRENT_SOURCE_DIR}/packaging/ManualText.cmake VERBATIM)
add_custom_target(manual_text ALL DEPENDS doc/weekday.txt)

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
              ${CMAKE_CURRENT_BINARY_DIR}/doc/weekday.txt
              ${CMAKE_CURRENT_BINARY_DIR}/doc/winpthreads-LICENSE.txt
              ${CMAKE_CURRENT_BINARY_DIR}/doc/mingw-w64-LICENSE.txt ${fast_float_notice} DESTINATION .)

set(CPACK_PACKAGE_NAME weekday)
set(CPACK_PACKAGE_FILE_NAME weekday-${PROJECT_VERSION}-win64)
set(CPACK_GENERATOR ZIP)
include(CPack)
