# Checks that a Windows program imports only DLLs that every Windows has, so
# it runs from a folder without an installer.
#   cmake -DOBJDUMP=... -DPROGRAM=x.exe -P system_dlls.cmake
cmake_minimum_required(VERSION 3.25)
# ADVAPI32 gives gcftool's libzip its random numbers.
set(allowed KERNEL32.dll USER32.dll GDI32.dll COMCTL32.dll comdlg32.dll SHELL32.dll ole32.dll msvcrt.dll
            ADVAPI32.dll)
execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} RESULT_VARIABLE status OUTPUT_VARIABLE headers ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${PROGRAM} failed: ${err}")
endif()
string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
if(NOT imports)
  message(FATAL_ERROR "no imports found in ${PROGRAM}")
endif()
string(TOLOWER "${allowed}" allowed)
foreach(import IN LISTS imports)
  string(REPLACE "DLL Name: " "" dll "${import}")
  string(STRIP "${dll}" dll)
  string(TOLOWER "${dll}" name)
  if(NOT name IN_LIST allowed)
    message(FATAL_ERROR "${PROGRAM} imports ${dll}, which Windows does not ship")
  endif()
endforeach()
