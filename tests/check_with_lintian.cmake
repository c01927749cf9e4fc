# Fails the check when lintian (if given) finds an error or a warning in
# the package.
function(check_with_lintian lintian package)
  if(NOT lintian)
    return()
  endif()
  execute_process(COMMAND "${lintian}" --fail-on error,warning "${package}"
    OUTPUT_VARIABLE lintian_log ERROR_VARIABLE lintian_log RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "lintian finds fault with ${package}:\n${lintian_log}")
  endif()
endfunction()
