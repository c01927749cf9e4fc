# Runs one black-box case and compares its output byte for byte.
#
#   cmake -DPROGRAM=exe -DCASE_DIR=dir -DWORK_DIR=dir [-DEMULATOR=cmd]
#         [-DWINDOWS=ON] [-DTEXT_ENCODING=UTF-8] -P run_case.cmake
#
# A case is a folder run as the working directory of the program:
#   args     one argument per line (an empty line is an empty argument)
#   stdin    bytes fed to standard input (none: an empty input)
#   stdout   expected standard output, exact bytes (none: nothing)
#   stderr   expected standard error, exact bytes (none: nothing)
#   status   expected exit status (none: 0)
#   stdout_device  a device to write standard output to instead of a file
#            (such as /dev/full); the stdout file is then not compared
#   on_windows/  expected stdout, stderr and status that replace the case's
#            own when the program is a Windows build, for a case whose
#            outcome differs there by design (such as an absolute path, which
#            is an option on Windows); absent files again mean nothing and 0
#   not_on_windows  why the case cannot run on Windows at all; a Windows
#            build then skips it
#   stdin_closed   (any content) run with standard input closed, not empty
#   stdout_closed  (any content) run with standard output closed
#   stdout_pipe_closed  standard output is a pipe whose reader has gone
#            before the program writes; the file holds the SIGPIPE
#            disposition the program starts with, "default" or "ignored"
#   timeout  the case's time limit in seconds (none: TIME_LIMIT)
#   output_cap  the most bytes the program may write to a file, to standard
#            output and to standard error each (none: 4 MiB)
# and any puzzle files the arguments name. The three closed-stream files
# run the program through sh, and the stdout file is then not compared.
#
# Every case runs under its time limit and output cap, so that a fault that
# makes the program search or write without end fails its case within
# seconds instead of filling the disk until ctest gives up. The program is
# killed at the time limit (execute_process's TIMEOUT, which ends the
# program and any shell around it). The cap is the shell's ulimit -f on the
# files the program writes, which kills the program a block past the cap;
# a pipe or a device takes no disk, and only the time limit holds there.
# TIME_LIMIT is the limit of a case without a timeout file (default 5;
# tests/CMakeLists.txt sets it per build).
#
# Expected outputs are stored once, as the Shift_JIS build writes them on
# Linux. For a Windows build (WINDOWS) every line feed is expected as CR LF,
# as the C runtime writes it; for a build whose texts are UTF-8
# (TEXT_ENCODING) the expectation is converted from CP932 with iconv.
cmake_minimum_required(VERSION 3.25)

foreach(required PROGRAM CASE_DIR WORK_DIR)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "run_case.cmake needs -D${required}=...")
  endif()
endforeach()

if(NOT DEFINED TIME_LIMIT)
  set(TIME_LIMIT 5)
endif()
set(time_limit "${TIME_LIMIT}")
if(EXISTS "${CASE_DIR}/timeout")
  file(STRINGS "${CASE_DIR}/timeout" time_limit LIMIT_COUNT 1)
endif()
set(output_cap 4194304)
if(EXISTS "${CASE_DIR}/output_cap")
  file(STRINGS "${CASE_DIR}/output_cap" output_cap LIMIT_COUNT 1)
endif()
foreach(limit IN ITEMS time_limit output_cap)
  if(NOT "${${limit}}" MATCHES "^[1-9][0-9]*$")
    message(FATAL_ERROR "${limit} of ${CASE_DIR} is no whole number above 0: ${${limit}}")
  endif()
endforeach()
# ulimit -f counts blocks of 512 bytes in dash and of 1024 in bash; one more
# block lets the size check below tell output past the cap from output that
# just reaches it, whichever shell sh is.
math(EXPR cap_blocks "${output_cap} / 512 + 1")
set(cap_output "ulimit -f ${cap_blocks}")

if(WINDOWS AND EXISTS "${CASE_DIR}/not_on_windows")
  file(READ "${CASE_DIR}/not_on_windows" reason)
  message("skipped on Windows: ${reason}")
  return()
endif()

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

# The shell that sets the cap execs the program (given as its arguments), so
# that the program itself is the process that the time limit kills.
file(REMOVE "${WORK_DIR}/stdout" "${WORK_DIR}/stderr" "${WORK_DIR}/status")
if(shell_script STREQUAL "")
  cmake_language(EVAL CODE "
    execute_process(COMMAND sh -c [==[${cap_output} && exec \"$@\"]==] run_case ${command}
      WORKING_DIRECTORY [==[${CASE_DIR}]==]
      INPUT_FILE [==[${input}]==]
      OUTPUT_FILE [==[${output}]==]
      ERROR_FILE [==[${WORK_DIR}/stderr]==]
      TIMEOUT ${time_limit}
      RESULT_VARIABLE status)")
else()
  execute_process(COMMAND sh -c "${cap_output} && ${shell_script}" WORKING_DIRECTORY "${CASE_DIR}"
    TIMEOUT ${time_limit} RESULT_VARIABLE status)
  if(EXISTS "${WORK_DIR}/status")
    file(STRINGS "${WORK_DIR}/status" status LIMIT_COUNT 1)
  endif()
endif()

# A run past its limits fails as such, whatever it wrote.
set(failed FALSE)
if(status MATCHES "timeout")
  message("the program ran past the time limit of ${time_limit} s and was killed")
  set(failed TRUE)
endif()
foreach(stream IN LISTS streams)
  if(EXISTS "${WORK_DIR}/${stream}")
    file(SIZE "${WORK_DIR}/${stream}" written)
    if(written GREATER output_cap)
      message("the program wrote past the cap of ${output_cap} bytes on ${stream} and was stopped")
      set(failed TRUE)
    endif()
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "case ${CASE_DIR} failed")
endif()

set(expect_dir "${CASE_DIR}")
if(WINDOWS AND IS_DIRECTORY "${CASE_DIR}/on_windows")
  set(expect_dir "${CASE_DIR}/on_windows")
endif()

# Sets out_var to the hex bytes the program must write on stream, derived
# from the stored expectation for the build under test.
function(read_expected stream out_var)
  set(file "${expect_dir}/${stream}")
  if(NOT EXISTS "${file}")
    set(${out_var} "" PARENT_SCOPE)
    return()
  endif()
  if(TEXT_ENCODING STREQUAL "UTF-8")
    set(converted "${WORK_DIR}/expected_${stream}")
    execute_process(COMMAND iconv -f CP932 -t UTF-8
      INPUT_FILE "${file}" OUTPUT_FILE "${converted}" RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "iconv could not convert ${file}")
    endif()
    set(file "${converted}")
  endif()
  file(READ "${file}" hex HEX)
  if(WINDOWS)
    # Byte by byte, so that a 0a never matches across two bytes.
    string(REGEX REPLACE "(..)" " \\1" hex "${hex}")
    string(REPLACE " 0a" " 0d0a" hex "${hex}")
    string(REPLACE " " "" hex "${hex}")
  endif()
  set(${out_var} "${hex}" PARENT_SCOPE)
endfunction()

set(expected_status 0)
if(EXISTS "${expect_dir}/status")
  file(STRINGS "${expect_dir}/status" expected_status LIMIT_COUNT 1)
endif()

if(NOT status STREQUAL expected_status)
  message("exit status: expected ${expected_status}, got ${status}")
  set(failed TRUE)
endif()
foreach(stream IN LISTS streams)
  read_expected(${stream} expected)
  file(READ "${WORK_DIR}/${stream}" actual HEX)
  if(NOT actual STREQUAL expected)
    file(READ "${WORK_DIR}/${stream}" actual_text LIMIT 4096)
    message("${stream} differs from ${expect_dir}/${stream}; got (${WORK_DIR}/${stream}, "
      "its first 4 KiB at most):\n${actual_text}")
    set(failed TRUE)
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "case ${CASE_DIR} failed")
endif()
