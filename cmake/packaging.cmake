# What `cmake --install` puts where, and the packages CPack makes of it: a
# Debian package from a Linux build, a .zip from the Windows build.

# The UTF-8 build is a package of its own, zifra-utf8, which installs the
# same files as zifra and so takes its place.
if(ZIFRA_UTF8_TEXTS)
  set(ZIFRA_PACKAGE_NAME zifra-utf8)
else()
  set(ZIFRA_PACKAGE_NAME zifra)
endif()
# Debian keeps a package's documents under the package's own name.
set(CMAKE_INSTALL_DOCDIR "share/doc/${ZIFRA_PACKAGE_NAME}")
include(GNUInstallDirs)

# The solvers (ZIFRA_PROGRAMS), and any other program the build registers
# for users (ZIFRA_TOOLS), install side by side.
get_property(zifra_programs GLOBAL PROPERTY ZIFRA_PROGRAMS)
get_property(zifra_tools GLOBAL PROPERTY ZIFRA_TOOLS)
install(TARGETS ${zifra_programs} ${zifra_tools} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY examples DESTINATION ${CMAKE_INSTALL_DOCDIR})
# Windows has no reader for manual pages, nor these shells.
if(NOT WIN32)
  include(cmake/manual_page.cmake)
  # The tool's completion for bash, zsh and fish, where each shell looks
  # for the completions of packages.
  if(TARGET zifra)
    install(FILES completion/zifra.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME zifra)
    install(FILES completion/_zifra DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
    install(FILES completion/zifra.fish DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)
  endif()
endif()

set(CPACK_PACKAGE_NAME ${ZIFRA_PACKAGE_NAME})
set(CPACK_PACKAGE_VENDOR "the zifra developers")
set(CPACK_PACKAGE_CONTACT "zifra developers <zifra@example.org>")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME windows-x86_64)
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
else()
  include(cmake/debian_package.cmake)
  if(TARGET zifra_python)
    include(cmake/python_package.cmake)
  endif()
endif()
# The packages hold the programs and their documents, not the library's
# development files (component development, see library_package.cmake).
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};Unspecified;/")
include(CPack)
