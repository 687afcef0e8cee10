# The resources every Windows program of the project carries: the
# application icon (shown by Explorer and the taskbar), a version resource
# with PROJECT_VERSION (Explorer's Details tab) and the manifest. RC is
# enabled by WindowsDependencies.cmake, from the top-level directory.

# Writes the manifest of NAME.exe from cmake/program.manifest.in into the
# build and sets OUT_VAR to its path. Every program: asInvoker, the supported
# systems, long paths. WINDOW adds what a program showing the window needs:
# common controls 6 (themed controls, the progress bar the system draws) and
# per-monitor DPI awareness (v2 where the system has it), so every window
# scales itself by its monitor's DPI and nothing is stretched blurry.
#
# zorm_windows_manifest(OUT_VAR NAME name DESCRIPTION text [WINDOW])
function(zorm_windows_manifest out_var)
  cmake_parse_arguments(PARSE_ARGV 1 arg "WINDOW" "NAME;DESCRIPTION" "")
  set(ZORM_MANIFEST_NAME "${arg_NAME}")
  set(ZORM_MANIFEST_DESCRIPTION "${arg_DESCRIPTION}")
  # ZORM.SkinManager, ZORM.SkinManager.gcftool, ...
  set(ZORM_MANIFEST_IDENTITY "ZORM.SkinManager")
  if(NOT arg_NAME STREQUAL "zorm-skin-manager")
    string(APPEND ZORM_MANIFEST_IDENTITY ".${arg_NAME}")
  endif()
  set(version_parts ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR} ${PROJECT_VERSION_PATCH} ${PROJECT_VERSION_TWEAK})
  list(LENGTH version_parts count)
  while(count LESS 4)
    list(APPEND version_parts 0)
    math(EXPR count "${count} + 1")
  endwhile()
  list(JOIN version_parts "." ZORM_MANIFEST_VERSION)
  set(ZORM_MANIFEST_DEPENDENCY "")
  set(ZORM_MANIFEST_DPI "")
  if(arg_WINDOW)
    string(CONCAT ZORM_MANIFEST_DEPENDENCY
      "  <dependency>\n"
      "    <dependentAssembly>\n"
      "      <assemblyIdentity type=\"win32\" name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"\n"
      "                        processorArchitecture=\"*\" publicKeyToken=\"6595b64144ccf1df\" language=\"*\"/>\n"
      "    </dependentAssembly>\n"
      "  </dependency>\n")
    string(CONCAT ZORM_MANIFEST_DPI
      "      <dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true/pm</dpiAware>\n"
      "      <dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">PerMonitorV2, PerMonitor</dpiAwareness>\n")
  endif()
  set(manifest ${CMAKE_BINARY_DIR}/manifests/${arg_NAME}.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/program.manifest.in ${manifest} @ONLY)
  set(${out_var} ${manifest} PARENT_SCOPE)
endfunction()

# The icon, the version resource and, unless the program takes the window's
# resources (WINDOW: win32/window_resources.rc holds the window's manifest),
# the manifest of a program without a window.
#
# zorm_windows_program_resources(TARGET DESCRIPTION text [WINDOW])
function(zorm_windows_program_resources target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "WINDOW" "DESCRIPTION" "")
  if(NOT arg_DESCRIPTION)
    message(FATAL_ERROR "zorm_windows_program_resources(${target}): DESCRIPTION is required")
  endif()
  set(ZORM_RC_DESCRIPTION "${arg_DESCRIPTION}")
  get_target_property(ZORM_RC_NAME ${target} OUTPUT_NAME)
  if(NOT ZORM_RC_NAME)
    set(ZORM_RC_NAME ${target})
  endif()
  set(ZORM_RC_ICON "${PROJECT_SOURCE_DIR}/resources/app-icon/zorm-skin-manager.ico")
  # 1.1 -> 1,1,0,0 for the binary fields.
  foreach(part MAJOR MINOR PATCH TWEAK)
    set(ZORM_RC_${part} "${PROJECT_VERSION_${part}}")
    if(ZORM_RC_${part} STREQUAL "")
      set(ZORM_RC_${part} 0)
    endif()
  endforeach()
  set(ZORM_RC_MANIFEST "")
  set(depends ${ZORM_RC_ICON})
  if(NOT arg_WINDOW)
    zorm_windows_manifest(manifest NAME ${ZORM_RC_NAME} DESCRIPTION "${arg_DESCRIPTION}")
    # CREATEPROCESS_MANIFEST_RESOURCE_ID, RT_MANIFEST
    set(ZORM_RC_MANIFEST "1 24 \"${manifest}\"")
    list(APPEND depends ${manifest})
  endif()
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_program.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/program.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  # windres does not see the icon or the manifest as dependencies of the .rc.
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${depends}")
endfunction()
