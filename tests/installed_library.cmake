# The library as a program of others meets it: the build installed into a
# scratch prefix, the example program (examples/api) built there in a build
# of its own by find_package(zifra), and once more by a plain compiler call
# with pkg-config's flags; both runs must print expected.txt for
# puzzles.txt (tests/library).
#
#   cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DWORK_DIR=... -DCXX=... -DPKG_CONFIG=... -DLIBDIR=... \
#     -P installed_library.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
set(prefix "${WORK_DIR}/prefix")
set(fixture "${SOURCE_DIR}/tests/library")
file(READ "${fixture}/expected.txt" expected)

function(run what)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${fixture}" RESULT_VARIABLE status OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what} failed (${status}):\n${out}\n${err}")
  endif()
  set(last_output "${out}" PARENT_SCOPE)
endfunction()

function(expect_output what program)
  run("${what}" "${program}" puzzles.txt)
  if(NOT last_output STREQUAL expected)
    message(FATAL_ERROR "${what} printed\n${last_output}\nexpected\n${expected}")
  endif()
endfunction()

run("install" "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}")
run("configure the example" "${CMAKE_COMMAND}" -S "${SOURCE_DIR}/examples/api" -B "${WORK_DIR}/example"
  "-DCMAKE_PREFIX_PATH=${prefix}" "-DCMAKE_CXX_COMPILER=${CXX}" -DCMAKE_BUILD_TYPE=Release)
run("build the example" "${CMAKE_COMMAND}" --build "${WORK_DIR}/example")
expect_output("the example built by CMake" "${WORK_DIR}/example/zifra_example")

if(PKG_CONFIG)
  set(ENV{PKG_CONFIG_PATH} "${prefix}/${LIBDIR}/pkgconfig")
  run("pkg-config" "${PKG_CONFIG}" --cflags --libs zifra)
  string(STRIP "${last_output}" flags)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  run("compile the example with pkg-config's flags" "${CXX}" -O2 "${SOURCE_DIR}/examples/api/main.cpp"
    -o "${WORK_DIR}/example_by_pkg_config" ${flags})
  expect_output("the example built with pkg-config" "${WORK_DIR}/example_by_pkg_config")
endif()
