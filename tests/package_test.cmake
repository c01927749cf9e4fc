# Makes the package of a build, unpacks it into a scratch root as a user's
# machine would, and checks what it holds: every program with the documents,
# each solving its singles_solve case from there, and every tool, each
# answering its solve_answers_in_the_notation_read case. A Windows program must
# import no DLL but Windows's own, so that it starts without MinGW's runtime.
# A Debian package must name the other of zifra and zifra-utf8 as the one it
# conflicts with and replaces, carry a changelog whose latest entry is its
# version, and, where lintian is given, pass it without an error or warning.
#
#   cmake -DCPACK=cpack -DCPACK_CONFIG=CPackConfig.cmake -DPACKAGE=name
#         -DPROGRAMS=a,b [-DTOOLS=c,d] -DCASES=tests/cases -DWORK_DIR=dir
#         [-DOBJDUMP=objdump] [-DLINTIAN=lintian] [-DEMULATOR=cmd]
#         [-DWINDOWS=ON] [-DTEXT_ENCODING=UTF-8] -P package_test.cmake
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/check_with_lintian.cmake")

foreach(required CPACK CPACK_CONFIG PACKAGE PROGRAMS CASES WORK_DIR)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "package_test.cmake needs -D${required}=...")
  endif()
endforeach()
string(REPLACE "," ";" programs "${PROGRAMS}")
string(REPLACE "," ";" tools "${TOOLS}")

file(REMOVE_RECURSE "${WORK_DIR}")
set(root "${WORK_DIR}/root")
file(MAKE_DIRECTORY "${root}")
execute_process(COMMAND "${CPACK}" --config "${CPACK_CONFIG}" -B "${WORK_DIR}/made"
  OUTPUT_VARIABLE cpack_log ERROR_VARIABLE cpack_log RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cpack failed:\n${cpack_log}")
endif()

if(WINDOWS)
  file(GLOB package "${WORK_DIR}/made/*.zip")
  execute_process(COMMAND "${CMAKE_COMMAND}" -E tar xf "${package}"
    WORKING_DIRECTORY "${root}" RESULT_VARIABLE failed)
  # The archive holds one folder named after the package.
  file(GLOB root LIST_DIRECTORIES true "${root}/*")
  set(exe .exe)
  set(documents share/doc/zifra/README.md share/doc/zifra/LICENSE share/doc/zifra/examples/search.txt)
else()
  set(doc "share/doc/${PACKAGE}")
  file(GLOB package "${WORK_DIR}/made/*.deb")
  execute_process(COMMAND dpkg-deb -x "${package}" "${root}" RESULT_VARIABLE failed)
  set(root "${root}/usr")
  set(exe "")
  set(documents ${doc}/README.md ${doc}/LICENSE ${doc}/examples/search.txt ${doc}/copyright
    ${doc}/changelog.gz share/man/man1/zifra.1.gz share/bash-completion/completions/zifra
    share/zsh/vendor-completions/_zifra share/fish/vendor_completions.d/zifra.fish)
  foreach(program IN LISTS programs)
    list(APPEND documents share/man/man1/${program}.1.gz)
  endforeach()
endif()
if(failed OR package STREQUAL "")
  message(FATAL_ERROR "no package to unpack in ${WORK_DIR}/made:\n${cpack_log}")
endif()
message("unpacked ${package} into ${root}")

if(NOT WINDOWS)
  if(PACKAGE STREQUAL "zifra")
    set(other zifra-utf8)
  else()
    set(other zifra)
  endif()
  foreach(field IN ITEMS Package Version Conflicts Replaces)
    execute_process(COMMAND dpkg-deb -f "${package}" ${field} OUTPUT_VARIABLE ${field}
      OUTPUT_STRIP_TRAILING_WHITESPACE)
  endforeach()
  if(NOT Package STREQUAL PACKAGE OR NOT Conflicts STREQUAL other OR NOT Replaces STREQUAL other)
    message(FATAL_ERROR "${package} is package '${Package}', conflicting with '${Conflicts}' "
      "and replacing '${Replaces}'; expected ${PACKAGE}, conflicting with and replacing ${other}")
  endif()
  execute_process(COMMAND gzip -dc "${root}/${doc}/changelog.gz" OUTPUT_VARIABLE changelog)
  if(NOT changelog MATCHES "^zifra \\(([^)]+)\\)" OR NOT CMAKE_MATCH_1 STREQUAL Version)
    message(FATAL_ERROR "the latest entry of doc/changelog is not version ${Version}:\n${changelog}")
  endif()
  check_with_lintian("${LINTIAN}" "${package}")
endif()

foreach(document IN LISTS documents)
  if(NOT EXISTS "${root}/${document}")
    message(FATAL_ERROR "the package lacks ${document}")
  endif()
endforeach()

foreach(program IN LISTS programs tools)
  set(installed "${root}/bin/${program}${exe}")
  if(NOT EXISTS "${installed}")
    message(FATAL_ERROR "the package lacks bin/${program}${exe}")
  endif()
  if(WINDOWS)
    execute_process(COMMAND "${OBJDUMP}" -p "${installed}" OUTPUT_VARIABLE headers)
    string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
    if(imports STREQUAL "")
      message(FATAL_ERROR "${OBJDUMP} -p shows no imports of ${program}${exe}")
    endif()
    foreach(import IN LISTS imports)
      string(TOLOWER "${import}" import)
      if(NOT import MATCHES "^dll name: (kernel32|msvcrt|ucrtbase|api-ms-win-[a-z0-9-]+)\\.dll$")
        message(FATAL_ERROR "${program}${exe} imports a DLL that Windows lacks: ${import}")
      endif()
    endforeach()
  endif()

  set(PROGRAM "${installed}")
  if(program IN_LIST tools)
    set(CASE_DIR "${CASES}/${program}/solve_answers_in_the_notation_read")
  else()
    set(CASE_DIR "${CASES}/${program}/singles_solve")
  endif()
  set(WORK_DIR "${WORK_DIR}/${program}")
  include("${CMAKE_CURRENT_LIST_DIR}/run_case.cmake")
  get_filename_component(WORK_DIR "${WORK_DIR}" DIRECTORY)
endforeach()
