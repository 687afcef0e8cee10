# make windows-zip: gcftool.exe and the window, zorm-skin-manager.exe, with
# the README, the licence and the notices of the libraries linked into them,
# in a folder of their own inside build-windows/gcftool-<version>-windows-x64.zip.
set(zorm_zip_name gcftool-${PROJECT_VERSION}-windows-x64)
set(zorm_zip_stage ${CMAKE_BINARY_DIR}/zip-stage)
# The window goes in when the build makes it (ZORM_BUILD_WIN32).
set(zorm_zip_programs gcftool)
if(TARGET zorm-skin-manager)
  list(APPEND zorm_zip_programs zorm-skin-manager)
endif()
set(zorm_zip_copies)
foreach(program IN LISTS zorm_zip_programs)
  list(APPEND zorm_zip_copies
       COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${program}> ${zorm_zip_stage}/${zorm_zip_name}/${program}.exe)
endforeach()
add_custom_target(windows-zip
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${zorm_zip_stage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${zorm_zip_stage}/${zorm_zip_name}
  ${zorm_zip_copies}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/README.md ${zorm_zip_stage}/${zorm_zip_name}/README.md
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/LICENSE ${zorm_zip_stage}/${zorm_zip_name}/LICENSE.txt
  COMMAND ${CMAKE_COMMAND} -DSPNG_LICENSE=${ZORM_SPNG_SOURCE_DIR}/LICENSE
          -DOUTPUT=${zorm_zip_stage}/${zorm_zip_name}/THIRD-PARTY.txt -P ${CMAKE_CURRENT_LIST_DIR}/windows-notices.cmake
  COMMAND ${CMAKE_COMMAND} -E chdir ${zorm_zip_stage}
          ${CMAKE_COMMAND} -E tar cf ${CMAKE_BINARY_DIR}/${zorm_zip_name}.zip --format=zip ${zorm_zip_name}
  DEPENDS ${zorm_zip_programs}
  BYPRODUCTS ${CMAKE_BINARY_DIR}/${zorm_zip_name}.zip
  COMMENT "Packing ${zorm_zip_name}.zip"
  VERBATIM)
