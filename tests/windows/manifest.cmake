# Checks the manifest a Windows program carries (its RT_MANIFEST resource is
# stored as plain UTF-8 text): runs as the user who starts it, names the
# Windows versions it was made for, takes paths longer than MAX_PATH and,
# with WINDOW, uses common controls 6 and scales by each monitor's DPI.
#   cmake -DPROGRAM=x.exe [-DWINDOW=ON] -P manifest.cmake
cmake_minimum_required(VERSION 3.25)
file(STRINGS ${PROGRAM} lines REGEX "<|>")
string(JOIN "\n" manifest ${lines})
set(wanted
  "<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>"
  "<supportedOS Id=\"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}\"/>"
  "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>"
  "<longPathAware xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">true</longPathAware>")
if(WINDOW)
  list(APPEND wanted
    "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""
    "<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">PerMonitorV2, PerMonitor</dpiAwareness>")
endif()
foreach(text IN LISTS wanted)
  string(FIND "${manifest}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the manifest of ${PROGRAM} lacks ${text}\nIt reads:\n${manifest}")
  endif()
endforeach()
