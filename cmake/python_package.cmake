# The Debian package python3-zifra: the Python module alone (the component
# python, see python/CMakeLists.txt), made by its own CPack configuration,
# CPackPython.cmake, from the same build as zifra:
#
#   cpack --config build/release/CPackPython.cmake
#
# It carries the copyright file and the changelog of zifra's source, and
# depends on the Python it was built for, since its module is compiled for
# that version's interface alone.
install(FILES "${debian_dir}/copyright" "${debian_dir}/changelog.gz" DESTINATION share/doc/python3-zifra
  COMPONENT python)
math(EXPR python_after "${ZIFRA_PYTHON_MINOR} + 1")
set(ZIFRA_PYTHON_DEPENDS
  "python3 (>= ${ZIFRA_PYTHON_MAJOR}.${ZIFRA_PYTHON_MINOR}~), python3 (<< ${ZIFRA_PYTHON_MAJOR}.${python_after})")
configure_file(cmake/CPackPython.cmake.in "${PROJECT_BINARY_DIR}/CPackPython.cmake" @ONLY)
