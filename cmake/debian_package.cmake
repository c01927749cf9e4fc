# The Debian package of a Linux build: its control fields, and the copyright
# file and changelog that Debian policy asks of every package, in the
# formats lintian reads. Both packages come from one source, zifra, whose
# history doc/changelog keeps.
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE zifra)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# dpkg-shlibdeps names the runtime packages the programs need (the C library:
# they carry the C++ runtime inside).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# Debian wraps the long description at 80 columns; CPack indents each line
# and marks the empty one between paragraphs.
set(description_common
  "One program per grid size (6x6, 9x9, 12x12, 16x16 and 25x25) reads a\n"
  "puzzle text, fills the cells that the singles rules force and prints\n"
  "every solution. The tool zifra solves, counts, checks, converts and\n"
  "generates puzzles of every size, many at a time.\n"
  "\n")
# Each package names the other: the two install the same files, so dpkg
# removes the one installed when the other arrives.
if(ZIFRA_UTF8_TEXTS)
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}, UTF-8 texts")
  string(CONCAT CPACK_PACKAGE_DESCRIPTION ${description_common}
    "Messages are Japanese, in UTF-8. This package conflicts with and\n"
    "replaces zifra, the same programs with Shift_JIS texts: the two cannot\n"
    "be installed together.")
  set(other_package zifra)
else()
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
  string(CONCAT CPACK_PACKAGE_DESCRIPTION ${description_common}
    "Messages are Japanese, in Shift_JIS (code page 932). The package\n"
    "zifra-utf8 holds the same programs with UTF-8 texts.")
  set(other_package zifra-utf8)
endif()
set(CPACK_DEBIAN_PACKAGE_CONFLICTS ${other_package})
set(CPACK_DEBIAN_PACKAGE_REPLACES ${other_package})

# The copyright file in Debian's machine-readable format, made from LICENSE:
# its copyright line, and the permission text as the Expat license's body.
file(READ "${PROJECT_SOURCE_DIR}/LICENSE" license)
if(NOT license MATCHES "Copyright \\(c\\) ([^\n]+)\n+(Permission .*[^\n])\n*$")
  message(FATAL_ERROR "LICENSE has no copyright line followed by the permission text")
endif()
set(holder "${CMAKE_MATCH_1}")
set(body "${CMAKE_MATCH_2}")
string(REGEX REPLACE "\n\n" "\n.\n" body "${body}")
string(REPLACE "\n" "\n " body "${body}")
set(debian_dir "${PROJECT_BINARY_DIR}/debian")
file(WRITE "${debian_dir}/copyright"
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
  "Upstream-Name: zifra\n"
  "\n"
  "Files: *\n"
  "Copyright: ${holder}\n"
  "License: Expat\n"
  " ${body}\n")

# A version without a Debian revision makes a native package, whose
# changelog lintian looks for as changelog.gz.
configure_file(doc/changelog "${debian_dir}/changelog" COPYONLY)
execute_process(COMMAND "${GZIP}" -9 -n -c "${debian_dir}/changelog" OUTPUT_FILE "${debian_dir}/changelog.gz"
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "gzip could not compress doc/changelog")
endif()
install(FILES "${debian_dir}/copyright" "${debian_dir}/changelog.gz" DESTINATION ${CMAKE_INSTALL_DOCDIR})
