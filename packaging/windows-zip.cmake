# The Windows packages, made from one staged folder, build-windows/stage:
# gcftool.exe and the window, zorm-skin-manager.exe, with the README, the
# licence and the notices of the libraries linked into them.
#   make windows-zip:       build-windows/zorm-skin-manager-<version>-windows-x64.zip,
#                           the folder of the same name inside
#   make windows-installer: build-windows/zorm-skin-manager-<version>-windows-x64-setup.exe
#                           (packaging/windows-installer.cmake)
set(zorm_windows_package_name zorm-skin-manager-${PROJECT_VERSION}-windows-x64)
set(zorm_windows_stage ${CMAKE_BINARY_DIR}/stage)
# The window goes in when the build makes it (ZORM_BUILD_WIN32).
set(zorm_windows_programs gcftool)
if(TARGET zorm-skin-manager)
  list(APPEND zorm_windows_programs zorm-skin-manager)
endif()
# libzip and Mbed TLS are linked into gcftool with mod packs.
set(zorm_pack_notices)
if(ZORM_MOD_PACKS)
  set(zorm_pack_notices -DLIBZIP_LICENSE=${ZORM_LIBZIP_SOURCE_DIR}/LICENSE
                        -DMBEDTLS_LICENSE=${ZORM_MBEDTLS_SOURCE_DIR}/LICENSE)
endif()
set(zorm_stage_copies)
foreach(program IN LISTS zorm_windows_programs)
  list(APPEND zorm_stage_copies COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${program}> ${zorm_windows_stage}/${program}.exe)
endforeach()
add_custom_target(windows-stage
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${zorm_windows_stage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${zorm_windows_stage}
  ${zorm_stage_copies}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/README.md ${zorm_windows_stage}/README.md
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/LICENSE ${zorm_windows_stage}/LICENSE.txt
  COMMAND ${CMAKE_COMMAND} -DSPNG_LICENSE=${ZORM_SPNG_SOURCE_DIR}/LICENSE ${zorm_pack_notices}
          -DOUTPUT=${zorm_windows_stage}/THIRD-PARTY.txt -P ${CMAKE_CURRENT_LIST_DIR}/windows-notices.cmake
  DEPENDS ${zorm_windows_programs}
  COMMENT "Staging the Windows package"
  VERBATIM)

set(zorm_zip_stage ${CMAKE_BINARY_DIR}/zip-stage)
add_custom_target(windows-zip
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${zorm_zip_stage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${zorm_zip_stage}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${zorm_windows_stage} ${zorm_zip_stage}/${zorm_windows_package_name}
  COMMAND ${CMAKE_COMMAND} -E chdir ${zorm_zip_stage}
          ${CMAKE_COMMAND} -E tar cf ${CMAKE_BINARY_DIR}/${zorm_windows_package_name}.zip --format=zip
          ${zorm_windows_package_name}
  DEPENDS windows-stage
  BYPRODUCTS ${CMAKE_BINARY_DIR}/${zorm_windows_package_name}.zip
  COMMENT "Packing ${zorm_windows_package_name}.zip"
  VERBATIM)

# The setup program holds the window, so it is made only with it.
if(TARGET zorm-skin-manager)
  include(${CMAKE_CURRENT_LIST_DIR}/windows-installer.cmake)
endif()
