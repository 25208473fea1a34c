# Makes the manual page from the program's own usage (`keywords --help`),
# so that the two never differ: the usage line is the synopsis, the text
# up to the first "Heading:" line the description, and each "Heading:"
# block a section of its own, its lines kept as they are laid out.
#
#   cmake -DPROGRAM=<keywords> -DSUMMARY=<one line> -DVERSION=<v> -DOUT=<keywords.1> -P make_man_page.cmake

# A sanitizer build's leak check has nothing to say about printing the usage.
set(ENV{ASAN_OPTIONS} "detect_leaks=0")
execute_process(COMMAND "${PROGRAM}" --help OUTPUT_VARIABLE usage RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR usage STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} --help gave no usage (status ${status})")
endif()

# troff reads a backslash, and a dot or quote at a line's start, as its own.
function(man_escape text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

string(REGEX MATCH "^usage: [^\n]*" synopsis "${usage}")
string(REGEX REPLACE "^usage: ([^ ]+) ?" "" arguments "${synopsis}")
string(REGEX REPLACE "^usage: [^\n]*\n\n?" "" rest "${usage}")

string(TIMESTAMP today "%Y-%m-%d" UTC)
man_escape("${SUMMARY}" summary)
man_escape("${arguments}" arguments)
set(page ".TH KEYWORDS 1 \"${today}\" \"keywords ${VERSION}\" \"User Commands\"\n")
string(APPEND page ".SH NAME\nkeywords \\- ${summary}\n")
string(APPEND page ".SH SYNOPSIS\n.B keywords\n${arguments}\n")

set(section "DESCRIPTION")
set(body "")
# Lines are split by hand: a list would take the usage's semicolons apart.
while(NOT rest STREQUAL "")
  string(FIND "${rest}" "\n" end)
  if(end EQUAL -1)
    set(line "${rest}")
    set(rest "")
  else()
    string(SUBSTRING "${rest}" 0 ${end} line)
    math(EXPR after "${end} + 1")
    string(SUBSTRING "${rest}" ${after} -1 rest)
  endif()
  if(line MATCHES "^([A-Z][A-Za-z ]*):$")
    man_escape("${body}" text)
    string(APPEND page ".SH ${section}\n.nf\n${text}.fi\n")
    string(TOUPPER "${CMAKE_MATCH_1}" section)
    set(body "")
  else()
    string(APPEND body "${line}\n")
  endif()
endwhile()
man_escape("${body}" text)
string(APPEND page ".SH ${section}\n.nf\n${text}.fi\n")
string(APPEND page ".SH SEE ALSO\nThe help pages installed with the program (Help menu, F1).\n")
file(WRITE "${OUT}" "${page}")
