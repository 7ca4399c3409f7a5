# The flags of the project's own targets, on the INTERFACE target
# weekday_flags that they link; nothing here applies directory-wide, so a
# subproject (GoogleTest) builds with its own. The caller's flags (CXXFLAGS,
# LDFLAGS, a packager's) stand: an optimisation or hardening default is added
# only where they give none of its kind, and a CMAKE_BUILD_TYPE=None build,
# a packager's, takes no defaults at all: only the warnings and path maps,
# which change no code, and -ffp-contract=off, which the readers need.
add_library(weekday_flags INTERFACE)

string(TOUPPER "${CMAKE_BUILD_TYPE}" build_type)
set(caller_flags "${CMAKE_CXX_FLAGS}")
set(caller_link_flags "${CMAKE_EXE_LINKER_FLAGS}")
set(defaults ON)
if(build_type STREQUAL "NONE")
  set(defaults OFF)
endif()

# Warnings, which change no code.
target_compile_options(weekday_flags INTERFACE
  -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow
  $<$<BOOL:${WEEKDAY_WERROR}>:-Werror>)

# Each operation on doubles rounds once, as written: the readers are exact
# by that. GCC would otherwise fuse a product and a sum into one fma where
# the processor has one (arm64, ppc64el, s390x). In a None build too, after
# the caller's flags: it changes code there (on s390x a madbr becomes an
# mdbr and an adbr), and no caller's flag may undo it.
target_compile_options(weekday_flags INTERFACE -ffp-contract=off)

# No build path in the program or its debug information: builds of the same
# sources at different paths give the same bytes. At the link too, where
# whole-program optimisation compiles once more.
set(prefix_maps -ffile-prefix-map=${CMAKE_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=.)
target_compile_options(weekday_flags INTERFACE ${prefix_maps})
target_link_options(weekday_flags INTERFACE ${prefix_maps})

# An optimisation level in the caller's flags wins over the build type's.
if(caller_flags MATCHES "(^| )-O")
  string(REGEX REPLACE "(^| )-O[^ ]*" "" CMAKE_CXX_FLAGS_${build_type} "${CMAKE_CXX_FLAGS_${build_type}}")
endif()
if(caller_flags MATCHES "(^| )-f(no-)?lto" OR NOT defaults)
  set(CMAKE_INTERPROCEDURAL_OPTIMIZATION_RELEASE OFF)
endif()

# Debian's hardening: stack protector, read-only relocations bound at start,
# and checked string and memory functions where optimisation can check them
# (not in Debug builds, nor under sanitizers, which check in their own way).
# The first and the last on Windows too (MinGW-w64 links them statically);
# the stack protector only where the compiler has it for the target (not on
# hppa or alpha, as Debian builds them), relro and bindnow only where the
# linker takes them (ELF linkers).
include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)
if(defaults)
  # Where the target lacks it, the compiler only warns.
  set(CMAKE_REQUIRED_FLAGS -Werror)
  check_cxx_compiler_flag(-fstack-protector-strong compiler_has_stack_protector)
  unset(CMAKE_REQUIRED_FLAGS)
  if(compiler_has_stack_protector AND NOT caller_flags MATCHES "stack-protector")
    # At the link too, where MinGW-w64's driver then adds its libssp.
    target_compile_options(weekday_flags INTERFACE -fstack-protector-strong)
    target_link_options(weekday_flags INTERFACE -fstack-protector-strong)
  endif()
  if(NOT caller_flags MATCHES "_FORTIFY_SOURCE" AND NOT build_type STREQUAL "DEBUG"
     AND NOT WEEKDAY_SANITIZE AND NOT WEEKDAY_FUZZ AND NOT WEEKDAY_COVERAGE)
    target_compile_definitions(weekday_flags INTERFACE _FORTIFY_SOURCE=2)
  endif()
  check_linker_flag(CXX LINKER:-z,relro linker_has_relro)
  if(linker_has_relro AND NOT caller_link_flags MATCHES "relro")
    target_link_options(weekday_flags INTERFACE LINKER:-z,relro)
  endif()
  check_linker_flag(CXX LINKER:-z,now linker_has_now)
  if(linker_has_now AND NOT caller_link_flags MATCHES "-z,now|-z now|bindnow")
    target_link_options(weekday_flags INTERFACE LINKER:-z,now)
  endif()
endif()

# The program itself (not the tests, which share GoogleTest's C++ runtime)
# links the C++ runtime in, where the build takes defaults: otherwise each
# start maps and relocates libstdc++.so, which costs a date per process
# more than the rest of the program (the row "one date per process" of
# bench/Throughput_bench.py). A None build links as the caller says.
add_library(weekday_program_flags INTERFACE)
if(defaults AND NOT MINGW AND NOT WEEKDAY_SANITIZE AND NOT WEEKDAY_COVERAGE)
  check_linker_flag(CXX -static-libstdc++ linker_has_static_libstdcxx)
  if(linker_has_static_libstdcxx)
    target_link_options(weekday_program_flags INTERFACE -static-libstdc++ -static-libgcc)
  endif()
  # Of the runtime linked in, only the sections a call reaches: fewer
  # symbols to bind and pages to map at each start.
  target_link_options(weekday_program_flags INTERFACE LINKER:--gc-sections)
endif()

if(MINGW)
  # The C++ and C runtimes linked in, so that weekday.exe needs no MinGW DLL;
  # and no link time in the PE header, so that builds of the same sources
  # give the same bytes.
  target_link_options(weekday_flags INTERFACE -static LINKER:--no-insert-timestamp)
endif()

if(WEEKDAY_SANITIZE)
  target_compile_options(weekday_flags INTERFACE
    -fsanitize=${WEEKDAY_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(weekday_flags INTERFACE -fsanitize=${WEEKDAY_SANITIZE})
  # The standard library's own bound checks (std::array's index among them),
  # for a lookup that the optimiser turns into arithmetic with no load that
  # AddressSanitizer could watch.
  target_compile_definitions(weekday_flags INTERFACE _GLIBCXX_ASSERTIONS)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND WEEKDAY_SANITIZE MATCHES "undefined")
    # GCC leaves this check out of -fsanitize=undefined; clang has it.
    target_compile_options(weekday_flags INTERFACE -fsanitize=float-cast-overflow)
    target_link_options(weekday_flags INTERFACE -fsanitize=float-cast-overflow)
  endif()
endif()

if(WEEKDAY_FUZZ)
  # Coverage for the fuzzer in every unit it reaches.
  target_compile_options(weekday_flags INTERFACE -fsanitize=fuzzer-no-link)
endif()

if(WEEKDAY_COVERAGE)
  target_compile_options(weekday_flags INTERFACE --coverage)
  target_link_options(weekday_flags INTERFACE --coverage)
endif()
