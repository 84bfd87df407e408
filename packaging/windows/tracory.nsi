; The Tracory installer, made by scripts/package-windows with Debian's NSIS:
;   makensis -DVERSION=... -DOUTFILE=... -DLICENCE=... -DICON=...
;            -DINSTALL_FILES=... -DREMOVE_FILES=... tracory.nsi
; It puts the files of the portable zip in place, a Start menu entry that
; starts Tracory in the user's own folder (Documents\Tracory), and an
; uninstaller that removes exactly those files: the user's recordings, which
; are in that own folder or wherever the user saved them, stay.
; /S installs (and uninstalls) silently; /D=FOLDER chooses the folder.
Unicode true
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "x64.nsh"

!define APP_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tracory"

Name "Tracory ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Tracory"
RequestExecutionLevel admin
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey "ProductName" "Tracory"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "Tracory ${VERSION} setup"
VIAddVersionKey "LegalCopyright" "GNU General Public License, version 3 or later"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!insertmacro MUI_PAGE_LICENSE "${LICENCE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function .onInit
    SetRegView 64
FunctionEnd

Function un.onInit
    SetRegView 64
FunctionEnd

Section "Tracory"
    !include "${INSTALL_FILES}"
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    SetShellVarContext all
    CreateShortcut "$SMPROGRAMS\Tracory.lnk" "$INSTDIR\tracory.exe" "--own-folder" "$INSTDIR\tracory.exe" 0 \
        SW_SHOWNORMAL "" "The front end of the serial measuring unit"
    WriteRegStr HKLM "${APP_KEY}" "DisplayName" "Tracory"
    WriteRegStr HKLM "${APP_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${APP_KEY}" "Publisher" "Tracory developers"
    WriteRegStr HKLM "${APP_KEY}" "DisplayIcon" "$INSTDIR\tracory.exe"
    WriteRegStr HKLM "${APP_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${APP_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${APP_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${APP_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${APP_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    SetShellVarContext all
    Delete "$SMPROGRAMS\Tracory.lnk"
    !include "${REMOVE_FILES}"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${APP_KEY}"
SectionEnd
