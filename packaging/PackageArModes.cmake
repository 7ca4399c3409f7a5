# Run by cpack (CPACK_POST_BUILD_SCRIPTS) on the .deb it made: the mode in
# each ar member's header rw-r--r--, whatever the umask, as dpkg-deb writes
# it. cpack takes a member's mode from the file it wrote under the umask;
# the header's 8-byte mode field, at offset 40 of its 60 bytes, is
# overwritten in place.
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  if(NOT deb MATCHES "\\.deb$")
    continue()
  endif()
  file(SIZE "${deb}" size)
  set(header 8)  # after "!<arch>\n"
  while(header LESS size)
    math(EXPR mode_at "${header} + 40")
    math(EXPR size_at "${header} + 48")
    file(READ "${deb}" member_size OFFSET ${size_at} LIMIT 10)
    execute_process(COMMAND "${CMAKE_COMMAND}" -E echo_append "100644  "
                    COMMAND dd "of=${deb}" bs=1 seek=${mode_at} conv=notrunc status=none
                    COMMAND_ERROR_IS_FATAL ANY)
    string(STRIP "${member_size}" member_size)
    math(EXPR header "${header} + 60 + ${member_size} + ${member_size} % 2")
  endwhile()
endforeach()
