# Draws the sample skin again and compares it with the committed one.
#   cmake -DGENERATOR=make-sample -DOUTPUT=file -DEXPECTED=examples/sample.gcf [-DVARIANT=2] -P regenerate_sample.cmake
if(DEFINED VARIANT)
  set(variant_arguments --variant ${VARIANT})
endif()
execute_process(COMMAND ${GENERATOR} ${variant_arguments} ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "make-sample failed with status ${status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${EXPECTED} RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "${EXPECTED} differs from what make-sample ${variant_arguments} draws: rerun it and commit the file")
endif()
