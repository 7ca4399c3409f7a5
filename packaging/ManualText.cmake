# The Windows program's manual as plain text for the ZIP: the manual page
# rendered with its register Windows set, as man shows it at 80 columns
# (MANROFFOPT=-rWindows=1 MANWIDTH=80 man -l weekday.1):
# cmake -DGROFF=... -DPAGE=weekday.1 -DTEXT=weekday.txt -P this.
# groff renders it as one page (cR) 78 columns wide, as man-db asks at a
# width of 80, with no overstrikes for bold and underline; runs of empty
# lines are squeezed to one, as man-db does; lines end in CRLF.
execute_process(COMMAND "${GROFF}" -man -Tascii -P-cbou -rWindows=1 -rcR=1 -rLL=78n -rLT=78n "${PAGE}"
                OUTPUT_VARIABLE text RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0 OR NOT errors STREQUAL "")
  message(FATAL_ERROR "groff could not render ${PAGE}: ${errors}")
endif()
string(REGEX REPLACE "\n\n\n+" "\n\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${TEXT}" "${text}")
