# Writes a program's manual page from its own --help and --version with
# help2man; for bordalys-cli, each command's help becomes a section too, so
# that the page says what `bordalys-cli help COMMAND` says. Compressed, as
# Debian installs manual pages.
#
# cmake -DHELP2MAN=... -DGZIP=... -DPROGRAM=... -DNAME_TEXT=... -DINCLUDE=... -DWORK_DIR=... -DOUT=...
#       [-DCOMMANDS=ON] -P write_man_page.cmake

# The sections written by hand (INCLUDE), then the generated ones.
set(include_file "${WORK_DIR}/include.h2m")
file(READ "${INCLUDE}" own)
file(WRITE "${include_file}" "${own}\n")
if(COMMANDS)
  execute_process(COMMAND "${PROGRAM}" --help OUTPUT_VARIABLE overview RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} --help failed")
  endif()
  # The commands are the overview's lines "  NAME  summary" after "Commandes:".
  string(REGEX MATCH "Commandes:\n(  [^\n]+\n)+" listing "${overview}")
  string(REGEX MATCHALL "\n  [a-z]+" names "${listing}")
  file(APPEND "${include_file}" "[COMMANDS]\n")
  foreach(name ${names})
    string(STRIP "${name}" name)
    execute_process(COMMAND "${PROGRAM}" help ${name} OUTPUT_VARIABLE help RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "${PROGRAM} help ${name} failed")
    endif()
    # Backslashes and leading dots are roff's own.
    string(REPLACE "\\" "\\e" help "${help}")
    string(REGEX REPLACE "\n\\." "\n\\\\&." help "${help}")
    file(APPEND "${include_file}" ".SS ${name}\n.nf\n${help}\n.fi\n")
  endforeach()
endif()

# help2man reads the French text right only in a UTF-8 locale; C.UTF-8 is
# always there and keeps the page's own headings in English.
set(locale_option --locale=C.UTF-8)
execute_process(COMMAND "${HELP2MAN}" --no-info ${locale_option} "--name=${NAME_TEXT}" "--include=${include_file}"
    "--output=${WORK_DIR}/page.1" "${PROGRAM}"
  RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "help2man failed on ${PROGRAM}: ${errors}")
endif()
# -n: no name nor time stamp inside, so that the same page makes the same file.
execute_process(COMMAND "${GZIP}" -9 -n -c "${WORK_DIR}/page.1" OUTPUT_FILE "${OUT}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip failed on the page of ${PROGRAM}")
endif()
