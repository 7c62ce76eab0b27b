; The Windows installer of KT5 VYX Editor: a per-user installation that needs no administrator,
; into the user's own programs folder, with a Start-menu entry, an entry in the list of installed
; programs whose uninstaller removes everything installed, and "Open with" for .vyx files.
; scripts/package-windows.sh compiles it with Debian's makensis from the release folder, with
;   -DVERSION=0.1 -DVERSION4=0.1.0.0 -DRELEASE=<release folder> -DICON=<.ico>
;   -DFILES=<the install list> -DUNFILES=<the uninstall list> -DOUTFILE=<setup .exe>
; Silent use: Setup.exe /S [/D=FOLDER]; Uninstall.exe /S.
;
; NSIS rather than an MSI made with wixl: the editor keeps its settings beside itself, in the
; installation folder, and they must outlive an upgrade but go with an uninstallation. An MSI
; tells the two apart only by UPGRADINGPRODUCTCODE during the old product's removal, which Wine
; does not set, so it could not be tested here; and wixl writes no dialogs, so an MSI of it would
; install without showing where or under which licences. Here an upgrade runs the old
; uninstaller with /KEEPSETTINGS, and both cases are tested under Wine.

Unicode true
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!define APP "KT5 VYX Editor"
!define EXE "KT5_VYX_Editor.exe"
!define PUBLISHER "The KT5 VYX Editor developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\KT5_VYX_Editor"
!define CLASSES "Software\Classes"
!define PROGID "KT5_VYX_Editor.vyx"
!define SHORTCUT "$SMPROGRAMS\${APP}.lnk"
; The editor's settings beside it, which the uninstaller removes unless an upgrade runs it.
!define SETTINGS "KT5_VYX_Editor.ini"
!define SHCNE_ASSOCCHANGED 0x08000000

Name "${APP}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${APP}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${APP} ${VERSION}"

VIProductVersion "${VERSION4}"
VIFileVersion "${VERSION4}"
VIAddVersionKey /LANG=1033 "ProductName" "${APP}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "${APP} ${VERSION} setup"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (c) 2026-2027 ${PUBLISHER}"

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
; Free software: the licences are shown, not to be agreed to.
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!define MUI_LICENSEPAGE_TEXT_BOTTOM "Click Next to continue."
!define MUI_FINISHPAGE_RUN "$INSTDIR\${EXE}"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${RELEASE}/LICENCES.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Section "Install"
  ; An earlier installation is removed first by its own uninstaller, which leaves the settings,
  ; so that no file of an older version stays behind.
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
  ${AndIf} ${FileExists} "$0\Uninstall.exe"
    ExecWait '"$0\Uninstall.exe" /S /KEEPSETTINGS _?=$0'
    Delete "$0\Uninstall.exe"
    RMDir "$0"
  ${EndIf}

  !include "${FILES}"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateShortcut "${SHORTCUT}" "$INSTDIR\${EXE}" "" "$INSTDIR\${EXE}" 0 SW_SHOWNORMAL "" \
    "Batch edits in VYX data files"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${APP}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${EXE},0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $1 $2 $3
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $1

  ; "Open with" for .vyx files, for this user; a double-click opens them in the editor unless
  ; another program already owns the type.
  WriteRegStr HKCU "${CLASSES}\${PROGID}" "" "VYX data file"
  WriteRegStr HKCU "${CLASSES}\${PROGID}\DefaultIcon" "" "$INSTDIR\${EXE},0"
  WriteRegStr HKCU "${CLASSES}\${PROGID}\shell\open\command" "" '"$INSTDIR\${EXE}" "%1"'
  WriteRegStr HKCU "${CLASSES}\.vyx\OpenWithProgids" "${PROGID}" ""
  ReadRegStr $0 HKCR ".vyx" ""
  ${If} $0 == ""
    WriteRegStr HKCU "${CLASSES}\.vyx" "" "${PROGID}"
  ${EndIf}
  WriteRegStr HKCU "${CLASSES}\Applications\${EXE}" "FriendlyAppName" "${APP}"
  WriteRegStr HKCU "${CLASSES}\Applications\${EXE}\SupportedTypes" ".vyx" ""
  WriteRegStr HKCU "${CLASSES}\Applications\${EXE}\shell\open\command" "" '"$INSTDIR\${EXE}" "%1"'
  System::Call 'shell32::SHChangeNotify(i ${SHCNE_ASSOCCHANGED}, i 0, p 0, p 0)'
SectionEnd

Section "Uninstall"
  !include "${UNFILES}"
  ${un.GetParameters} $0
  ClearErrors
  ${un.GetOptions} $0 "/KEEPSETTINGS" $1
  ${If} ${Errors}
    Delete "$INSTDIR\${SETTINGS}"
  ${EndIf}
  Delete "$INSTDIR\Uninstall.exe"
  ; Only when empty: files the user put into the folder stay. The folder of the user's own
  ; programs goes as well if this installation made it and it is empty now.
  RMDir "$INSTDIR"
  RMDir "$LOCALAPPDATA\Programs"
  Delete "${SHORTCUT}"
  ; Run from the list of programs, this uninstaller is a copy in the temporary folder, which it
  ; cannot delete while it runs: Windows deletes it at the next start. That needs no restart
  ; now, so none is asked for.
  ${If} "$EXEDIR" != "$INSTDIR"
    Delete /REBOOTOK "$EXEPATH"
    RMDir /REBOOTOK "$EXEDIR"
    SetRebootFlag false
  ${EndIf}

  DeleteRegKey HKCU "${CLASSES}\${PROGID}"
  DeleteRegKey HKCU "${CLASSES}\Applications\${EXE}"
  DeleteRegValue HKCU "${CLASSES}\.vyx\OpenWithProgids" "${PROGID}"
  DeleteRegKey /ifempty HKCU "${CLASSES}\.vyx\OpenWithProgids"
  ReadRegStr $0 HKCU "${CLASSES}\.vyx" ""
  ${If} $0 == "${PROGID}"
    DeleteRegValue HKCU "${CLASSES}\.vyx" ""
  ${EndIf}
  DeleteRegKey /ifempty HKCU "${CLASSES}\.vyx"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  System::Call 'shell32::SHChangeNotify(i ${SHCNE_ASSOCCHANGED}, i 0, p 0, p 0)'
SectionEnd
