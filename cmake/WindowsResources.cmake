# The resources every Windows program of the project carries: the
# application icon (shown by Explorer and the taskbar) and a version resource
# with PROJECT_VERSION (Explorer's Details tab). RC is enabled by
# WindowsDependencies.cmake, from the top-level directory.
#
# zorm_windows_program_resources(TARGET DESCRIPTION text)
function(zorm_windows_program_resources target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "DESCRIPTION" "")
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
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_program.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/program.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  # windres does not see the icon as a dependency of the .rc.
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${ZORM_RC_ICON})
endfunction()
