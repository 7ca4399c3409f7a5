# The tests: GoogleTest programs for the units, Python scripts that drive the
# built program end to end, and the fuzz corpus replayed. A Windows build
# (cmake/mingw-w64.cmake) runs them through Wine, expecting CRLF line ends;
# the tests that need POSIX calls of the test's own, a pseudo-terminal or the
# manual page are listed there as not run.
find_package(Python3 COMPONENTS Interpreter)
find_package(GTest QUIET)
if(NOT GTest_FOUND AND CMAKE_CROSSCOMPILING AND EXISTS /usr/src/googletest/CMakeLists.txt)
  # Debian's googletest package ships the sources: build them for the target.
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(CMAKE_POLICY_DEFAULT_CMP0069 NEW)  # its own build honours the IPO setting
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # Its own code, built plainly: its warnings are not this project's.
  set_target_properties(gtest gtest_main PROPERTIES INTERPROCEDURAL_OPTIMIZATION OFF)
  target_compile_options(gtest PRIVATE -w)
  if(NOT TARGET GTest::gtest_main)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
  set(GTest_FOUND ON)
endif()
if(NOT GTest_FOUND OR NOT Python3_FOUND)
  message(WARNING "GoogleTest or python3 not found: the tests are not built")
  return()
endif()
include(GoogleTest)

# A hang is a failure with a name: no test runs longer than its TIMEOUT (the
# waits inside the tests give up much sooner, with a message). Seconds, for
# a whole script or a GoogleTest program through an emulator on a slow
# machine; the generated sessions take the longest.
set(script_timeout 600)
set(session_timeout 1200)

# A GoogleTest program: each test its own ctest entry, or one entry for the
# whole program where it runs through an emulator.
function(weekday_gtest name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE weekday_core GTest::gtest_main)
  if(MINGW)
    # GoogleTest's headers ask for ELF symbol visibility, which PE lacks.
    target_compile_options(${name} PRIVATE -Wno-attributes)
    target_link_options(${name} PRIVATE -Wno-attributes)
  endif()
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT ${script_timeout})
  else()
    gtest_discover_tests(${name} PROPERTIES TIMEOUT 120)
  endif()
endfunction()

# A test that cannot run on this system: listed, and reported as not run.
function(weekday_not_here name why)
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E echo "${why}")
  set_tests_properties(${name} PROPERTIES DISABLED TRUE)
endfunction()

weekday_gtest(weekday_tests src/Console_test.cpp src/NumberScanner_test.cpp src/Weekday_test.cpp)
if(WIN32)
  weekday_not_here(weekday_posix_tests "POSIX system calls and signals")
  weekday_not_here(weekday_calls_tests "POSIX read, write and poll of the test's own")
elseif(CMAKE_CROSSCOMPILING_EMULATOR)
  # qemu-user shows its own host calls in /proc/self/task/TID/syscall.
  weekday_not_here(weekday_posix_tests "a thread's system calls in /proc, which qemu shows as its own")
  weekday_gtest(weekday_calls_tests src/Console_calls_test.cpp)
else()
  weekday_gtest(weekday_posix_tests src/Platform_posix_test.cpp)
  # With read, write and poll of its own in place of the system's.
  weekday_gtest(weekday_calls_tests src/Console_calls_test.cpp)
endif()

# The end-to-end scripts take the command that runs the program, an emulator
# first where there is one, and --crlf where it ends lines with CRLF. They
# run on this machine's python3, named by its path: CMake would put the
# emulator in front of an executable target, Python3::Interpreter too.
set(program ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:weekday>)
if(WIN32)
  list(APPEND program --crlf)
endif()
# A program that only exits with status 5, run as the program is: each
# script must fail on it, so that a test that runs nothing cannot pass.
add_executable(weekday_exits_5 src/Exits5.cpp)
set(wrong_program ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:weekday_exits_5>)
if(WIN32)
  list(APPEND wrong_program --crlf)
endif()

# weekday_script_test(NAME SCRIPT ARGUMENTS...): the script on the program,
# and NAME_on_a_wrong_program, which passes only where the script's own
# checks fail on the program that exits 5 (unittest's "FAILED (failures="
# or "(errors=").
function(weekday_script_test name script)
  add_test(NAME ${name} COMMAND ${Python3_EXECUTABLE} ${script} ${ARGN} ${program})
  add_test(NAME ${name}_on_a_wrong_program
           COMMAND ${Python3_EXECUTABLE} ${script} ${ARGN} ${wrong_program})
  set_tests_properties(${name}_on_a_wrong_program PROPERTIES
                       PASS_REGULAR_EXPRESSION "FAILED \\((failures|errors)=")
  set_tests_properties(${name} ${name}_on_a_wrong_program PROPERTIES TIMEOUT ${script_timeout})
endfunction()

set(main_flags "")
if(WIN32)
  # A parent that leaves standard input in binary mode to the program.
  add_executable(weekday_binary_mode_parent src/BinaryModeParent.cpp)
  set(main_flags --binary-mode-parent=$<TARGET_FILE:weekday_binary_mode_parent>)
endif()
weekday_script_test(Main_test ${CMAKE_CURRENT_SOURCE_DIR}/src/Main_test.py ${main_flags})
foreach(test Range Peer)
  weekday_script_test(${test}_test ${CMAKE_CURRENT_SOURCE_DIR}/src/${test}_test.py)
endforeach()

# Under Wine the Windows program reads pipes, sockets and files as Linux
# gives them to Wine: Descriptors_test skips only its pseudo-terminal cases.
foreach(test Descriptors Terminal)
  if(WIN32 AND test STREQUAL "Terminal")
    weekday_not_here(Terminal_test "a pseudo-terminal, which the Windows program does not read")
  else()
    add_test(NAME ${test}_test
             COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/src/${test}_test.py
                     ${program})
    set_tests_properties(${test}_test PROPERTIES TIMEOUT ${script_timeout})
  endif()
endforeach()
set(session_flags --baseline=$<TARGET_FILE:weekday_baseline>)
if(WEEKDAY_SANITIZE)
  list(APPEND session_flags --sanitized)
endif()
# Not on the wrong program too: thousands of runs of the baseline, for the
# wiring that Main_test_on_a_wrong_program already holds.
add_test(NAME Session_test
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/src/Session_test.py
                 ${session_flags} ${program})
set_tests_properties(Session_test PROPERTIES TIMEOUT ${session_timeout})
find_program(GROFF groff)
if(WIN32)
  weekday_not_here(Manual_test "the manual page of the Linux program")
elseif(GROFF)
  weekday_script_test(Manual_test ${CMAKE_CURRENT_SOURCE_DIR}/doc/Manual_test.py
                      ${CMAKE_CURRENT_BINARY_DIR}/doc/weekday.1)
else()
  message(WARNING "groff not found: the manual page is not tested")
endif()
