; The Windows setup program: installs the window and gcftool for the current
; user, without administrator rights, into %LOCALAPPDATA%\Programs, with a
; Start menu entry, the .gcf file type under the user's classes and an entry
; in Installed apps; the uninstaller takes away exactly what was made here.
;
; Made by `make windows-installer` (packaging/windows-installer.cmake):
;   makensis -DVERSION=1.1 -DVERSION_QUAD=1.1.0.0 -DSTAGE=<folder> -DICON=<.ico>
;            -DOUTFILE=<setup.exe> windows-installer.nsi
; STAGE holds zorm-skin-manager.exe, gcftool.exe, README.md, LICENSE.txt and
; THIRD-PARTY.txt.
; Silent: setup.exe /S [/D=C:\Folder] and "<folder>\uninstall.exe" /S.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestSupportedOS all
ManifestDPIAware true

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!define PRODUCT "ZORM Skin Manager"
!define PUBLISHER "The ZORM Skin Manager developers"
; The application's id, as in the Linux package.
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\io.github.zorm.SkinManager"
!define PROGID "ZORM.SkinManager.gcf"
!define CLASSES "Software\Classes"
!define WINDOW_EXE "zorm-skin-manager.exe"
!define SHORTCUT "$SMPROGRAMS\${PRODUCT}.lnk"
; SHChangeNotify: file types changed, no items.
!define SHCNE_ASSOCCHANGED 0x08000000
!define SHCNF_IDLIST 0

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
; An upgrade goes where the last install went.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION_QUAD}"
VIFileVersion "${VERSION_QUAD}"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${PRODUCT} setup"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "LegalCopyright" "Copyright (c) 2026 the ZORM Skin Manager developers"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\${WINDOW_EXE}"
!define MUI_FINISHPAGE_RUN_TEXT "Start ${PRODUCT}"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Var MadeFolder

Section "${PRODUCT}" SectionProgram
  SectionIn RO
  ; The folder that holds the install folder (%LOCALAPPDATA%\Programs) is made
  ; when it is missing; the uninstaller takes it away again if it is then
  ; empty. An upgrade keeps what the first install noted.
  ReadRegStr $MadeFolder HKCU "${UNINSTALL_KEY}" "MadeFolder"
  ${GetParent} "$INSTDIR" $0
  ${IfNot} ${FileExists} "$0\*.*"
    StrCpy $MadeFolder $0
  ${EndIf}
  SetOutPath "$INSTDIR"
  File "${STAGE}\${WINDOW_EXE}"
  File "${STAGE}\gcftool.exe"
  File "${STAGE}\README.md"
  File "${STAGE}\LICENSE.txt"
  File "${STAGE}\THIRD-PARTY.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortcut "${SHORTCUT}" "$INSTDIR\${WINDOW_EXE}" "" "$INSTDIR\${WINDOW_EXE}" 0

  ; The file type, for this user: the ProgID with its name, icon and Open
  ; command, the extension naming it, and the window in the extension's
  ; Open with list.
  WriteRegStr HKCU "${CLASSES}\${PROGID}" "" "${PRODUCT} skin"
  WriteRegStr HKCU "${CLASSES}\${PROGID}\DefaultIcon" "" "$INSTDIR\${WINDOW_EXE},0"
  WriteRegStr HKCU "${CLASSES}\${PROGID}\shell\open\command" "" '"$INSTDIR\${WINDOW_EXE}" "%1"'
  WriteRegStr HKCU "${CLASSES}\.gcf" "" "${PROGID}"
  WriteRegNone HKCU "${CLASSES}\.gcf\OpenWithProgids" "${PROGID}"

  ; Installed apps (Programs and Features).
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${WINDOW_EXE},0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${If} $MadeFolder != ""
    WriteRegStr HKCU "${UNINSTALL_KEY}" "MadeFolder" $MadeFolder
  ${EndIf}
  ; In KiB, as Windows reads it.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0

  System::Call 'shell32::SHChangeNotify(i ${SHCNE_ASSOCCHANGED}, i ${SHCNF_IDLIST}, p 0, p 0)'
SectionEnd

; The uninstaller runs from a copy of itself in the temporary folder
; (~nsuN.tmp\Un.exe), so that it can delete uninstall.exe; Windows would
; delete that copy only at its next start, and only for an administrator. A
; command prompt removes it once this process has ended.
Function un.onUninstSuccess
  StrLen $0 "$TEMP\~nsu"
  StrCpy $1 "$EXEDIR" $0
  ${If} $1 == "$TEMP\~nsu"
  ${AndIf} "$EXEDIR" != "$INSTDIR"
    Exec '"$SYSDIR\cmd.exe" /d /q /c for /l %i in (1,1,30) do (ping -n 2 127.0.0.1 >nul & rmdir /s /q "$EXEDIR" 2>nul & if not exist "$EXEDIR" exit)'
  ${EndIf}
FunctionEnd

Section "Uninstall"
  Delete "$INSTDIR\${WINDOW_EXE}"
  Delete "$INSTDIR\gcftool.exe"
  Delete "$INSTDIR\README.md"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\THIRD-PARTY.txt"
  Delete "$INSTDIR\uninstall.exe"
  ; Only when empty: files the user put there stay.
  RMDir "$INSTDIR"
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "MadeFolder"
  ${If} $0 != ""
    RMDir "$0"
  ${EndIf}
  Delete "${SHORTCUT}"

  DeleteRegKey HKCU "${CLASSES}\${PROGID}"
  DeleteRegValue HKCU "${CLASSES}\.gcf\OpenWithProgids" "${PROGID}"
  ; The extension is left to a program that has taken it over since.
  ReadRegStr $0 HKCU "${CLASSES}\.gcf" ""
  ${If} $0 == "${PROGID}"
    DeleteRegValue HKCU "${CLASSES}\.gcf" ""
  ${EndIf}
  DeleteRegKey /ifempty HKCU "${CLASSES}\.gcf\OpenWithProgids"
  DeleteRegKey /ifempty HKCU "${CLASSES}\.gcf"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"

  System::Call 'shell32::SHChangeNotify(i ${SHCNE_ASSOCCHANGED}, i ${SHCNF_IDLIST}, p 0, p 0)'
SectionEnd
