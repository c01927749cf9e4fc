# One manual page covers every program, installed compressed as Debian
# wants it; each program's name is a link to it, so that `man zifra9`
# finds it too. ZIFRA_MAN_PAGE is the uncompressed page, for the test that
# formats it.
find_program(GZIP gzip REQUIRED)
set(man_dir "${PROJECT_BINARY_DIR}/man")
set(ZIFRA_MAN_PAGE "${man_dir}/zifra.1")
configure_file(doc/zifra.1.in "${ZIFRA_MAN_PAGE}" @ONLY)
# -n leaves the name and time out of the header, so the same page makes the
# same bytes in every build.
execute_process(COMMAND "${GZIP}" -9 -n -c "${ZIFRA_MAN_PAGE}" OUTPUT_FILE "${man_dir}/zifra.1.gz"
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "gzip could not compress ${ZIFRA_MAN_PAGE}")
endif()
set(man_pages "${man_dir}/zifra.1.gz")
foreach(program IN LISTS zifra_programs)
  # A program named like the page is the page's own subject.
  if(program STREQUAL "zifra")
    continue()
  endif()
  file(CREATE_LINK zifra.1.gz "${man_dir}/${program}.1.gz" SYMBOLIC)
  list(APPEND man_pages "${man_dir}/${program}.1.gz")
endforeach()
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
