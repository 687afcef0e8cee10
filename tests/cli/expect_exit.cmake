# Runs COMMAND (a list) and checks its exit status, its standard error and,
# when STDOUT_REGEX is given, its standard output.
#   cmake -DCOMMAND="prog;arg..." -DEXPECTED_EXIT=N -DSTDERR_REGEX=re [-DSTDOUT_REGEX=re] -P expect_exit.cmake
execute_process(COMMAND ${COMMAND} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status STREQUAL EXPECTED_EXIT)
  message(FATAL_ERROR "exit status ${status}, expected ${EXPECTED_EXIT}\nstdout: ${out}\nstderr: ${err}")
endif()
if(NOT err MATCHES "${STDERR_REGEX}")
  message(FATAL_ERROR "standard error does not match '${STDERR_REGEX}':\n${err}")
endif()
if(DEFINED STDOUT_REGEX AND NOT out MATCHES "${STDOUT_REGEX}")
  message(FATAL_ERROR "standard output does not match '${STDOUT_REGEX}':\n${out}")
endif()
