# gcftool.exe on paths longer than MAX_PATH (260): extracts the sample skin
# into a folder whose pictures' paths pass 300 characters as Windows spells
# them (Z:\...), saves a skin with one of those pictures into the same
# folder, and reads the skin written back.
#   cmake "-DGCFTOOL=wine-run.sh;gcftool.exe" -DSAMPLE=sample.gcf -DWORK=folder -P long_path.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
set(deep ${WORK})
set(segment "a-folder-name-of-forty-characters-length")
while(TRUE)
  string(LENGTH "Z:${deep}/pictures/Img-1.bmp" length)
  if(length GREATER_EQUAL 300)
    break()
  endif()
  string(APPEND deep "/${segment}")
endwhile()
file(MAKE_DIRECTORY ${deep})
# As Windows spells it: the root of the Linux file system is Z:.
string(REPLACE "/" "\\" windows_deep "Z:${deep}")
string(LENGTH "${windows_deep}\\pictures\\Img-1.bmp" length)
message(STATUS "the longest path: ${length} characters")

function(gcftool)
  execute_process(COMMAND ${GCFTOOL} ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gcftool ${ARGN}: status ${status}\n${out}${err}")
  endif()
endfunction()

gcftool(extract ${SAMPLE} "${windows_deep}\\pictures")
if(NOT EXISTS ${deep}/pictures/Img-7.bmp)
  message(FATAL_ERROR "extract wrote no ${deep}/pictures/Img-7.bmp")
endif()
gcftool(save ${SAMPLE} "${windows_deep}\\saved.gcf" --replace "2=${windows_deep}\\pictures\\Img-6.bmp")
gcftool(info "${windows_deep}\\saved.gcf")
execute_process(COMMAND ${GCFTOOL} extract "${windows_deep}\\saved.gcf" "${windows_deep}\\again"
                RESULT_VARIABLE status)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${deep}/pictures/Img-6.bmp ${deep}/again/Img-2.bmp
                RESULT_VARIABLE differs)
if(NOT status EQUAL 0 OR differs)
  message(FATAL_ERROR "the skin saved on the long path does not hold the replacement")
endif()
file(REMOVE_RECURSE ${WORK})
