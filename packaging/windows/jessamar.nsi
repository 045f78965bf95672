; The per-user installer: no administrator rights, the program under the user's own
; programs folder, a Start-menu entry with the hawk, an entry in Apps & features, and an
; uninstaller that takes away every file the installer put down and the copies of the
; patterns the program handed to the viewer. Neither touches a file while the program runs.
; makensis -DPRODUCT= -DMAKER= -DVERSION= -DICON= -DPICTURE= -DADDRESS= -DOUTFILE= -DLISTS=
;          -DSIZE_KB= -DRUNNING_MUTEX= -DHANDOVER_FOLDER= jessamar.nsi
; A 64-bit installer for a 64-bit program: it needs no 32-bit layer of Windows (or Wine).
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include LogicLib.nsh
!include MUI2.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define RUN_ONCE_KEY "Software\Microsoft\Windows\CurrentVersion\RunOnce"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
; An upgrade goes where the installed version is.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails nevershow
ShowUninstDetails nevershow
; The program's own name at the foot of every page, not the tool's.
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "CompanyName" "${MAKER}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} installer"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright © 2002 ${MAKER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
; The hawk beside the first and the last page.
!define MUI_WELCOMEFINISHPAGE_BITMAP "${PICTURE}"
; Cancel and Escape ask before they end the installer.
!define MUI_ABORTWARNING
!define MUI_UNABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\jessamar.exe"
!define MUI_FINISHPAGE_RUN_TEXT "&Run ${PRODUCT}"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; While the program runs, its files are in use: Windows refuses to replace or delete them,
; and going on would leave a mix of versions or a half-removed program. The program holds a
; named mutex from its start to its end. Asks the user to close it until it is closed
; (Retry) or the user gives up (Cancel, and in a silent run), then runs CANCEL.
!macro WAIT_UNTIL_CLOSED WHAT CANCEL
  ${Do}
    System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${RUNNING_MUTEX}") p .r0'
    ${If} $0 P= 0
      ${Break}
    ${EndIf}
    System::Call 'kernel32::CloseHandle(p r0)'
    ${IfNot} ${Cmd} `MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${PRODUCT} is running.$\r$\n$\r$\nClose ${PRODUCT}, then choose Retry to ${WHAT}." /SD IDCANCEL IDRETRY`
      SetErrorLevel 2
      ${CANCEL}
    ${EndIf}
  ${Loop}
!macroend

Function .onInit
  !insertmacro WAIT_UNTIL_CLOSED "install it" Quit
FunctionEnd

Section
  SetShellVarContext current
  ; Once more: the program may have been started while the pages were shown.
  !insertmacro WAIT_UNTIL_CLOSED "install it" Abort
  ; An installed version, older or the same, is first taken away by its own uninstaller,
  ; in place and without a question, so that no file of it that this version no longer
  ; carries is left behind; wherever it was installed.
  ReadRegStr $1 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $1 != ""
  ${AndIf} ${FileExists} "$1\Uninstall.exe"
    ExecWait '"$1\Uninstall.exe" /S _?=$1' $2
    ${If} $2 != 0
      MessageBox MB_OK|MB_ICONSTOP "The installed version of ${PRODUCT} could not be removed. Nothing was changed." /SD IDOK
      SetErrorLevel 2
      Abort
    ${EndIf}
    ; Run in place, it cannot take itself away, and leaves that to the next sign-in; it
    ; goes now, and so does that task, whose folder this version is put into.
    Delete "$1\Uninstall.exe"
    RMDir "$1"
    DeleteRegValue HKCU "${RUN_ONCE_KEY}" "${PRODUCT} uninstaller"
  ${EndIf}
!include "${LISTS}/files.nsh"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  ; The description is the tooltip of the entry; the same words as the Linux desktop entry's.
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\jessamar.exe" "" "$INSTDIR\jessamar.exe" 0 SW_SHOWNORMAL "" \
    "Print the cutting pattern of a leather hood for a Goshawk or a Red-Tailed Hawk"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${MAKER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\jessamar.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  ; Run in place (_?=), the quiet uninstaller is waited for and its status is the answer:
  ; 0 when it took the program away, 2 when it refused because the program runs. Run from
  ; the copy in Temp that an uninstaller otherwise makes, it would return 0 at once.
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S _?=$INSTDIR'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "URLInfoAbout" "${ADDRESS}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "HelpLink" "${ADDRESS}"
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Function un.onInit
  !insertmacro WAIT_UNTIL_CLOSED "uninstall it" Quit
FunctionEnd

Section "Uninstall"
  SetShellVarContext current
  !insertmacro WAIT_UNTIL_CLOSED "uninstall it" Abort
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
!include "${LISTS}/removals.nsh"
  Delete "$INSTDIR\Uninstall.exe"
  ; Only when empty: files the user put there stay.
  RMDir "$INSTDIR"
  ; Run in place, the uninstaller's own file is in use until it ends: Windows takes it and
  ; the folder away at the next sign-in, unless the program was installed there again.
  ${If} ${FileExists} "$INSTDIR\Uninstall.exe"
    WriteRegStr HKCU "${RUN_ONCE_KEY}" "${PRODUCT} uninstaller" \
      '"$SYSDIR\cmd.exe" /d /c if not exist "$INSTDIR\jessamar.exe" (del /f /q "$INSTDIR\Uninstall.exe" & rmdir "$INSTDIR")'
  ${EndIf}
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ; The copies of the patterns that the program handed to the viewer, and what an
  ; interrupted hand-over left; the folder goes only when nothing else is in it.
!include "${LISTS}/handover.nsh"
  RMDir "$LOCALAPPDATA\${HANDOVER_FOLDER}"
SectionEnd
