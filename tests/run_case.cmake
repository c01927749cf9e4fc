# Runs one black-box case and compares its output byte for byte.
#
#   cmake -DPROGRAM=exe -DCASE_DIR=dir -DWORK_DIR=dir [-DEMULATOR=cmd] -P run_case.cmake
#
# A case is a folder run as the working directory of the program:
#   args     one argument per line (an empty line is an empty argument)
#   stdin    bytes fed to standard input (none: an empty input)
#   stdout   expected standard output, exact bytes (none: nothing)
#   stderr   expected standard error, exact bytes (none: nothing)
#   status   expected exit status (none: 0)
#   stdout_device  a device to write standard output to instead of a file
#            (such as /dev/full); the stdout file is then not compared
#   stdin_closed   (any content) run with standard input closed, not empty
#   stdout_closed  (any content) run with standard output closed
#   stdout_pipe_closed  standard output is a pipe whose reader has gone
#            before the program writes; the file holds the SIGPIPE
#            disposition the program starts with, "default" or "ignored"
# and any puzzle files the arguments name. The last three run the program
# through sh, and the stdout file is not compared.
cmake_minimum_required(VERSION 3.25)

foreach(required PROGRAM CASE_DIR WORK_DIR)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "run_case.cmake needs -D${required}=...")
  endif()
endforeach()

# Bracket arguments keep every argument whole, an empty one included.
set(command "")
foreach(word IN LISTS EMULATOR ITEMS "${PROGRAM}")
  string(APPEND command " [==[${word}]==]")
endforeach()
if(EXISTS "${CASE_DIR}/args")
  file(READ "${CASE_DIR}/args" arg_text)
  if(NOT arg_text STREQUAL "")
    string(REGEX REPLACE "\n$" "" arg_text "${arg_text}")
    string(REPLACE "\n" ";" arg_lines "${arg_text}")
    if(arg_text STREQUAL "")
      string(APPEND command " [==[]==]")
    endif()
    foreach(arg IN LISTS arg_lines)
      string(APPEND command " [==[${arg}]==]")
    endforeach()
  endif()
endif()

set(input "${CASE_DIR}/stdin")
if(NOT EXISTS "${input}")
  set(input "${WORK_DIR}/empty_input")
  file(WRITE "${input}" "")
endif()

file(MAKE_DIRECTORY "${WORK_DIR}")
set(output "${WORK_DIR}/stdout")
set(streams stdout stderr)
if(EXISTS "${CASE_DIR}/stdout_device")
  file(STRINGS "${CASE_DIR}/stdout_device" output LIMIT_COUNT 1)
  set(streams stderr)
endif()

# A closed stream or a dead pipe needs a shell to set up. The pipe's reader
# closes its end first and only then feeds the puzzle through a FIFO, so the
# program cannot write before the reader is gone.
set(shell_script "")
function(shell_quote out word)
  string(REPLACE "'" "'\\''" word "${word}")
  set(${out} "'${word}'" PARENT_SCOPE)
endfunction()
if(EXISTS "${CASE_DIR}/stdin_closed" OR EXISTS "${CASE_DIR}/stdout_closed"
    OR EXISTS "${CASE_DIR}/stdout_pipe_closed")
  set(streams stderr)
  cmake_language(EVAL CODE "set(words ${command})")
  set(shell_command "")
  foreach(word IN LISTS words)
    shell_quote(word "${word}")
    string(APPEND shell_command " ${word}")
  endforeach()
  shell_quote(quoted_input "${input}")
  shell_quote(quoted_work "${WORK_DIR}")
  set(stdin_redirect "< ${quoted_input}")
  if(EXISTS "${CASE_DIR}/stdin_closed")
    set(stdin_redirect "<&-")
  endif()
  set(stdout_redirect "> /dev/null")
  if(EXISTS "${CASE_DIR}/stdout_closed")
    set(stdout_redirect ">&-")
  endif()
  set(run "${shell_command} 2> ${quoted_work}/stderr; echo $? > ${quoted_work}/status")
  if(EXISTS "${CASE_DIR}/stdout_pipe_closed")
    file(STRINGS "${CASE_DIR}/stdout_pipe_closed" disposition LIMIT_COUNT 1)
    set(trap "")
    if(disposition STREQUAL "ignored")
      set(trap "trap '' PIPE;")
    endif()
    set(shell_script "rm -f ${quoted_work}/fifo && mkfifo ${quoted_work}/fifo && ${trap}
      { ${shell_command} < ${quoted_work}/fifo 2> ${quoted_work}/stderr; echo $? > ${quoted_work}/status; } |
      { exec 0<&-; cat ${stdin_redirect} > ${quoted_work}/fifo; }")
    if(EXISTS "${CASE_DIR}/stdin_closed")
      message(FATAL_ERROR "stdin_closed and stdout_pipe_closed do not combine")
    endif()
  else()
    set(shell_script "{ ${run}; } ${stdin_redirect} ${stdout_redirect}")
  endif()
endif()

if(shell_script STREQUAL "")
  cmake_language(EVAL CODE "
    execute_process(COMMAND ${command}
      WORKING_DIRECTORY [==[${CASE_DIR}]==]
      INPUT_FILE [==[${input}]==]
      OUTPUT_FILE [==[${output}]==]
      ERROR_FILE [==[${WORK_DIR}/stderr]==]
      RESULT_VARIABLE status)")
else()
  file(REMOVE "${WORK_DIR}/status")
  execute_process(COMMAND sh -c "${shell_script}" WORKING_DIRECTORY "${CASE_DIR}"
    RESULT_VARIABLE shell_status)
  file(STRINGS "${WORK_DIR}/status" status LIMIT_COUNT 1)
endif()

set(expected_status 0)
if(EXISTS "${CASE_DIR}/status")
  file(STRINGS "${CASE_DIR}/status" expected_status LIMIT_COUNT 1)
endif()

set(failed FALSE)
if(NOT status STREQUAL expected_status)
  message("exit status: expected ${expected_status}, got ${status}")
  set(failed TRUE)
endif()
foreach(stream IN LISTS streams)
  set(expected "")
  if(EXISTS "${CASE_DIR}/${stream}")
    file(READ "${CASE_DIR}/${stream}" expected HEX)
  endif()
  file(READ "${WORK_DIR}/${stream}" actual HEX)
  if(NOT actual STREQUAL expected)
    file(READ "${WORK_DIR}/${stream}" actual_text)
    message("${stream} differs from ${CASE_DIR}/${stream}; got (${WORK_DIR}/${stream}):\n${actual_text}")
    set(failed TRUE)
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "case ${CASE_DIR} failed")
endif()
