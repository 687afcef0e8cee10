# make windows-installer: the setup program, made by NSIS (makensis, Debian
# package nsis) from the staged folder and packaging/windows-installer.nsi.
# scripts/check-windows-installer.sh calls makensis the same way with a
# higher version, for an installer that upgrades this one.
find_program(ZORM_MAKENSIS makensis DOC "NSIS's compiler, for the Windows setup program")
# NSIS's version resource wants four numbers: 1.1 -> 1.1.0.0.
string(REPLACE "." ";" zorm_version_parts "${PROJECT_VERSION}")
list(LENGTH zorm_version_parts zorm_version_count)
while(zorm_version_count LESS 4)
  list(APPEND zorm_version_parts 0)
  math(EXPR zorm_version_count "${zorm_version_count} + 1")
endwhile()
list(JOIN zorm_version_parts "." zorm_version_quad)
set(zorm_setup ${CMAKE_BINARY_DIR}/zorm-skin-manager-${PROJECT_VERSION}-windows-x64-setup.exe)
if(ZORM_MAKENSIS)
  set(zorm_makensis ${ZORM_MAKENSIS})
else()
  set(zorm_makensis ${CMAKE_COMMAND} -E echo "makensis is missing: install the Debian package nsis" COMMAND false)
endif()
add_custom_target(windows-installer
  COMMAND ${zorm_makensis} -V2 -DVERSION=${PROJECT_VERSION} -DVERSION_QUAD=${zorm_version_quad}
          -DSTAGE=${zorm_windows_stage} -DICON=${PROJECT_SOURCE_DIR}/resources/app-icon/zorm-skin-manager.ico
          -DOUTFILE=${zorm_setup} ${CMAKE_CURRENT_LIST_DIR}/windows-installer.nsi
  DEPENDS windows-stage ${CMAKE_CURRENT_LIST_DIR}/windows-installer.nsi
  BYPRODUCTS ${zorm_setup}
  COMMENT "Making zorm-skin-manager-${PROJECT_VERSION}-windows-x64-setup.exe"
  VERBATIM)
