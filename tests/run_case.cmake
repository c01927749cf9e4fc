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
# and any puzzle files the arguments name.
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
cmake_language(EVAL CODE "
  execute_process(COMMAND ${command}
    WORKING_DIRECTORY [==[${CASE_DIR}]==]
    INPUT_FILE [==[${input}]==]
    OUTPUT_FILE [==[${output}]==]
    ERROR_FILE [==[${WORK_DIR}/stderr]==]
    RESULT_VARIABLE status)")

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
