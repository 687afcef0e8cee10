# Draws the sample skin again and compares it with the committed one.
#   cmake -DGENERATOR=make-sample -DOUTPUT=file -DEXPECTED=examples/sample.gcf -P regenerate_sample.cmake
execute_process(COMMAND ${GENERATOR} ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "make-sample failed with status ${status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${EXPECTED} RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "${EXPECTED} differs from what make-sample draws: rerun make-sample and commit it")
endif()
