# What `cmake --install` puts where, and the packages CPack makes of it: a
# Debian package from a Linux build, a .zip from the Windows build.
include(GNUInstallDirs)

get_property(zifra_programs GLOBAL PROPERTY ZIFRA_PROGRAMS)
get_property(zifra_tools GLOBAL PROPERTY ZIFRA_TOOLS)
install(TARGETS ${zifra_programs} ${zifra_tools} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY examples DESTINATION ${CMAKE_INSTALL_DOCDIR})

# One page covers every program; each program's name leads to it, so that
# `man zifra9` finds it too. Windows has no reader for it.
if(NOT WIN32)
  set(ZIFRA_MAN_PAGE "${PROJECT_BINARY_DIR}/man/zifra.1")
  configure_file(doc/zifra.1.in "${ZIFRA_MAN_PAGE}" @ONLY)
  set(man_pages "${ZIFRA_MAN_PAGE}")
  foreach(program IN LISTS zifra_programs)
    set(page "${PROJECT_BINARY_DIR}/man/${program}.1")
    file(WRITE "${page}" ".so man1/zifra.1\n")
    list(APPEND man_pages "${page}")
  endforeach()
  install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

set(CPACK_PACKAGE_NAME zifra)
set(CPACK_PACKAGE_VENDOR "the zifra developers")
set(CPACK_PACKAGE_CONTACT "the zifra developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
if(ZIFRA_UTF8_TEXTS)
  set(encoding UTF-8)
else()
  set(encoding Shift_JIS)
endif()
set(CPACK_PACKAGE_DESCRIPTION
  "One program per grid size reads a puzzle text, fills the cells that the singles rules force and prints every solution. Its messages are Japanese, in ${encoding}.")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_STRIP_FILES ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME windows-x86_64)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
  # dpkg-shlibdeps names the C and C++ runtime packages the programs need.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
include(CPack)
