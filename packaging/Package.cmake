# What cmake --install installs, and what cpack makes of it: on Windows a ZIP
# (packaging/PackageWindows.cmake), elsewhere a Debian package
# (packaging/PackageDebian.cmake).

# The release's date is the changelog's ("Tue, 22 Dec 2026 12:00:00 +0000"),
# and the manual page's, as 2026-12-22; its version is project()'s.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS doc/changelog.in LICENSE)
file(READ doc/changelog.in changelog)
if(NOT changelog MATCHES "\n -- [^\n]+  [A-Z][a-z][a-z], ([0-9][0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "doc/changelog.in: no trailer line with a date, as ' -- NAME  Tue, 22 Dec 2026 12:00:00 +0000'")
endif()
set(day ${CMAKE_MATCH_1})
set(year ${CMAKE_MATCH_3})
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${CMAKE_MATCH_2} month)
math(EXPR month "${month} + 1" OUTPUT_FORMAT DECIMAL)
if(month LESS 10)
  set(month 0${month})
endif()
set(WEEKDAY_DATE ${year}-${month}-${day})

# The licence's holder and text, for the version resource and the
# copyright file.
file(READ LICENSE license)
if(NOT license MATCHES "Copyright \\([cC]\\) ([^\n]+)\n\n(.+)")
  message(FATAL_ERROR "LICENSE: no 'Copyright (c) HOLDER' line followed by an empty line and the "
                      "licence's text, from which the package's copyright file is made")
endif()
set(copyright_holder "${CMAKE_MATCH_1}")
set(license_text "${CMAKE_MATCH_2}")

# Every file's times in a package, the ZIP's and the .deb's, are the
# release's, 00:00 UTC on its date, unless the caller sets SOURCE_DATE_EPOCH:
# else they would be the build's (packaging/CPackTimes.cmake.in).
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

configure_file(packaging/CPackTimes.cmake.in CPackTimes.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/CPackTimes.cmake)

# The manual page, with that date and version.
configure_file(doc/weekday.1.in doc/weekday.1 @ONLY)

if(WIN32)
  include(packaging/PackageWindows.cmake)
else()
  include(packaging/PackageDebian.cmake)
endif()
