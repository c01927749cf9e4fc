# The solving library for programs of others: its headers, its static
# libraries, a CMake package (find_package(zifra) gives zifra::zifra) and a
# pkg-config file (zifra.pc). They are the component "development", which
# `cmake --install` installs with the rest, and which the Debian and
# Windows packages of the programs leave out.
#
# zifra_library_targets: the library's target and every library target it
# links, which the package must carry too.
include(CMakePackageConfigHelpers)

set(package_dir "${CMAKE_INSTALL_LIBDIR}/cmake/zifra")
install(DIRECTORY "${PROJECT_SOURCE_DIR}/include/zifra" DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}"
  COMPONENT development)
install(TARGETS ${zifra_library_targets} EXPORT zifra_targets
  ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT development)
install(EXPORT zifra_targets NAMESPACE zifra:: FILE zifraTargets.cmake DESTINATION "${package_dir}"
  COMPONENT development)
configure_package_config_file(cmake/zifraConfig.cmake.in "${PROJECT_BINARY_DIR}/zifraConfig.cmake"
  INSTALL_DESTINATION "${package_dir}")
write_basic_package_version_file("${PROJECT_BINARY_DIR}/zifraConfigVersion.cmake"
  COMPATIBILITY SameMajorVersion)
install(FILES "${PROJECT_BINARY_DIR}/zifraConfig.cmake" "${PROJECT_BINARY_DIR}/zifraConfigVersion.cmake"
  DESTINATION "${package_dir}" COMPONENT development)

# pkg-config links static libraries in the order given: each before what it
# uses, the library's own first, the SAT library last.
set(zifra_pc_libraries "")
foreach(target IN LISTS zifra_library_targets)
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "STATIC_LIBRARY")
    string(APPEND zifra_pc_libraries " -l${target}")
  endif()
endforeach()
if(ZIFRA_CADICAL)
  string(APPEND zifra_pc_libraries " ${CADICAL_LIBRARY}")
endif()
string(STRIP "${zifra_pc_libraries}" zifra_pc_libraries)
file(RELATIVE_PATH pc_to_prefix "/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/")
string(REGEX REPLACE "/$" "" pc_to_prefix "${pc_to_prefix}")
configure_file(cmake/zifra.pc.in "${PROJECT_BINARY_DIR}/zifra.pc" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/zifra.pc" DESTINATION "${CMAKE_INSTALL_LIBDIR}/pkgconfig"
  COMPONENT development)
