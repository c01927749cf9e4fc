# Makes the package python3-zifra, unpacks it into a scratch root as a
# user's machine would, and imports the module from there to count a
# puzzle; where lintian is given, the package must pass it without an error
# or warning.
#
#   cmake -DCPACK=cpack -DCPACK_CONFIG=CPackPython.cmake -DPYTHON=python3
#         -DWORK_DIR=dir [-DLINTIAN=lintian] -P package_test.cmake
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/../../tests/check_with_lintian.cmake")

foreach(required CPACK CPACK_CONFIG PYTHON WORK_DIR)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "package_test.cmake needs -D${required}=...")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK_DIR}")
execute_process(COMMAND "${CPACK}" --config "${CPACK_CONFIG}" -B "${WORK_DIR}/made"
  OUTPUT_VARIABLE cpack_log ERROR_VARIABLE cpack_log RESULT_VARIABLE failed)
file(GLOB package "${WORK_DIR}/made/python3-zifra_*.deb")
if(failed OR package STREQUAL "")
  message(FATAL_ERROR "cpack made no python3-zifra package:\n${cpack_log}")
endif()
set(root "${WORK_DIR}/root")
execute_process(COMMAND dpkg-deb -x "${package}" "${root}" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "dpkg-deb could not unpack ${package}")
endif()

set(ENV{PYTHONPATH} "${root}/usr/lib/python3/dist-packages")
execute_process(COMMAND "${PYTHON}" -c
    "import zifra; print(zifra.__file__); print(zifra.count_many(['.' * 81, '1' * 81], limit=2))"
  WORKING_DIRECTORY "${WORK_DIR}" OUTPUT_VARIABLE answer ERROR_VARIABLE answer RESULT_VARIABLE failed)
if(failed OR NOT answer STREQUAL "${root}/usr/lib/python3/dist-packages/zifra/__init__.py\n[2, 0]\n")
  message(FATAL_ERROR "the module unpacked from ${package} does not import and count:\n${answer}")
endif()

check_with_lintian("${LINTIAN}" "${package}")
