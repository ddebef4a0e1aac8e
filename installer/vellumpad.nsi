; Vellumpad's installer and uninstaller.
; makensis -DVERSION=5.5.53 -DARCH=x64|x86 -DSRCDIR=<folder with the files> -DOUTFILE=<setup.exe>
; scripts/make-dist passes these; the version comes from the build's stamped version header.
Unicode true
ManifestDPIAware true

!ifndef VERSION | ARCH | SRCDIR | OUTFILE
  !error "VERSION, ARCH, SRCDIR and OUTFILE must be defined"
!endif

!if "${ARCH}" == "x64"
  Target amd64-unicode
!else
  Target x86-unicode
!endif

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "x64.nsh"

!define PRODUCT "Vellumpad"
!define PUBLISHER "Orvel"
; The importer and earlier versions read this entry (its UninstallString says "installed").
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvel Vellumpad_is1"
!define SETTINGS_KEY "Software\orvel\Vellumpad"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
!define RUNNING_MUTEX "Local\Vellumpad.Running"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
RequestExecutionLevel admin
; A program file that cannot be written fails the installation instead of being skipped
; silently (an "upgrade" that kept the old program and said it succeeded).
AllowSkipFiles off
SetCompressor /SOLID lzma
BrandingText "${PRODUCT} ${VERSION}"
!if "${ARCH}" == "x64"
  InstallDir "$PROGRAMFILES64\${PRODUCT}"
!else
  ; The 32-bit program files folder: the importer looks for the program there.
  InstallDir "$PROGRAMFILES32\${PRODUCT}"
!endif

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT} Setup"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"

!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\vellumpad.exe"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\$(ReadmeFile)"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "German"
!insertmacro MUI_LANGUAGE "French"
!insertmacro MUI_LANGUAGE "Spanish"
!insertmacro MUI_LANGUAGE "Dutch"
!insertmacro MUI_LANGUAGE "Polish"
!insertmacro MUI_LANGUAGE "Romanian"
!insertmacro MUI_LANGUAGE "Swedish"

LangString ReadmeFile ${LANG_ENGLISH} "readmeen.txt"
LangString ReadmeFile ${LANG_GERMAN} "readme.txt"
LangString ReadmeFile ${LANG_FRENCH} "readmeen.txt"
LangString ReadmeFile ${LANG_SPANISH} "readmeen.txt"
LangString ReadmeFile ${LANG_DUTCH} "readmeen.txt"
LangString ReadmeFile ${LANG_POLISH} "readmeen.txt"
LangString ReadmeFile ${LANG_ROMANIAN} "readmeen.txt"
LangString ReadmeFile ${LANG_SWEDISH} "readmeen.txt"

LangString StillRunning ${LANG_ENGLISH} "Vellumpad is still running and could not be ended. Close it, then choose Retry."
LangString StillRunning ${LANG_GERMAN} "Vellumpad läuft noch und konnte nicht beendet werden. Schließen Sie es und wählen Sie dann Wiederholen."
LangString StillRunning ${LANG_FRENCH} "Vellumpad est encore ouvert et n'a pas pu être fermé. Fermez-le, puis choisissez Réessayer."
LangString StillRunning ${LANG_SPANISH} "Vellumpad sigue en ejecución y no se pudo cerrar. Ciérrelo y elija Reintentar."
LangString StillRunning ${LANG_DUTCH} "Vellumpad is nog actief en kon niet worden beëindigd. Sluit het en kies Opnieuw."
LangString StillRunning ${LANG_POLISH} "Vellumpad nadal działa i nie można go zamknąć. Zamknij go, a następnie wybierz Ponów."
LangString StillRunning ${LANG_ROMANIAN} "Vellumpad încă rulează și nu a putut fi închis. Închideți-l, apoi alegeți Reîncercare."
LangString StillRunning ${LANG_SWEDISH} "Vellumpad körs fortfarande och kunde inte avslutas. Stäng det och välj Försök igen."

LangString NeedsAdmin ${LANG_ENGLISH} "Installing Vellumpad needs administrator rights."
LangString NeedsAdmin ${LANG_GERMAN} "Für die Installation von Vellumpad sind Administratorrechte nötig."
LangString NeedsAdmin ${LANG_FRENCH} "L'installation de Vellumpad nécessite les droits d'administrateur."
LangString NeedsAdmin ${LANG_SPANISH} "Instalar Vellumpad requiere derechos de administrador."
LangString NeedsAdmin ${LANG_DUTCH} "Voor het installeren van Vellumpad zijn beheerdersrechten nodig."
LangString NeedsAdmin ${LANG_POLISH} "Instalacja Vellumpad wymaga uprawnień administratora."
LangString NeedsAdmin ${LANG_ROMANIAN} "Instalarea Vellumpad necesită drepturi de administrator."
LangString NeedsAdmin ${LANG_SWEDISH} "Installationen av Vellumpad kräver administratörsbehörighet."

LangString UnProgram ${LANG_ENGLISH} "Vellumpad program files"
LangString UnProgram ${LANG_GERMAN} "Vellumpad-Programmdateien"
LangString UnProgram ${LANG_FRENCH} "Fichiers du programme Vellumpad"
LangString UnProgram ${LANG_SPANISH} "Archivos del programa Vellumpad"
LangString UnProgram ${LANG_DUTCH} "Programmabestanden van Vellumpad"
LangString UnProgram ${LANG_POLISH} "Pliki programu Vellumpad"
LangString UnProgram ${LANG_ROMANIAN} "Fișierele programului Vellumpad"
LangString UnProgram ${LANG_SWEDISH} "Vellumpads programfiler"

LangString UnNotes ${LANG_ENGLISH} "Also delete my notes and settings"
LangString UnNotes ${LANG_GERMAN} "Auch meine Notizen und Einstellungen löschen"
LangString UnNotes ${LANG_FRENCH} "Supprimer aussi mes notes et mes réglages"
LangString UnNotes ${LANG_SPANISH} "Eliminar también mis notas y ajustes"
LangString UnNotes ${LANG_DUTCH} "Ook mijn notities en instellingen verwijderen"
LangString UnNotes ${LANG_POLISH} "Usuń także moje notatki i ustawienia"
LangString UnNotes ${LANG_ROMANIAN} "Șterge și notițele și setările mele"
LangString UnNotes ${LANG_SWEDISH} "Ta även bort mina anteckningar och inställningar"

; ---- ending a running Vellumpad ------------------------------------------------------------

; Leaves 1 in $R9 when no Vellumpad runs in this session, else 0.
!macro VP_CHECK_ENDED
  System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${RUNNING_MUTEX}") p.R8'
  ${If} $R8 P<> 0
    System::Call 'kernel32::CloseHandle(p R8)'
    StrCpy $R9 0
  ${Else}
    StrCpy $R9 1
  ${EndIf}
!macroend

; A running Vellumpad is asked to end through its command box, as a second start would: its
; exit saves every note. Then wait for it, up to a minute (it may ask about an unsaved file).
!macro VP_END_RUNNING un
Function ${un}EndRunningVellumpad
  Push $0
  Push $1
  ReadRegStr $0 HKCU "${SETTINGS_KEY}" "schonGestartet"
  ${If} $0 != ""
  ${AndIf} $0 != "0"
    IsWindow $0 0 ended
    SendMessage $0 ${WM_SETTEXT} 0 "STR:yVP4/beend" /TIMEOUT=5000
  ${EndIf}
  retry:
  StrCpy $1 0
  ${Do}
    !insertmacro VP_CHECK_ENDED
    ${If} $R9 = 1
      Goto ended
    ${EndIf}
    Sleep 250
    IntOp $1 $1 + 1
  ${LoopUntil} $1 >= 240
  MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(StillRunning)" /SD IDCANCEL IDRETRY retry
  SetErrorLevel 2
  Quit
  ended:
  ; The instance's mutex goes a moment before its process: until the process is gone its
  ; program file stays in use, and a silent File would skip it and leave the old program.
  ; Wait (up to 15 s) until the file can be opened for writing.
  StrCpy $1 0
  ${Do}
    ${IfNot} ${FileExists} "$INSTDIR\vellumpad.exe"
      ${ExitDo}
    ${EndIf}
    ClearErrors
    FileOpen $0 "$INSTDIR\vellumpad.exe" a
    ${IfNot} ${Errors}
      FileClose $0
      ${ExitDo}
    ${EndIf}
    Sleep 250
    IntOp $1 $1 + 1
  ${LoopUntil} $1 >= 60
  Pop $1
  Pop $0
FunctionEnd
!macroend
!insertmacro VP_END_RUNNING ""
!insertmacro VP_END_RUNNING "un."

; ---- install -------------------------------------------------------------------------------

Function .onInit
  !if "${ARCH}" == "x64"
    ${IfNot} ${RunningX64}
      MessageBox MB_ICONSTOP "This is the 64-bit Vellumpad. Use the 32-bit setup on this computer." /SD IDOK
      Abort
    ${EndIf}
    SetRegView 64
  !endif
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 != "admin"
    MessageBox MB_ICONSTOP "$(NeedsAdmin)" /SD IDOK
    SetErrorLevel 740
    Quit
  ${EndIf}
  ; An earlier installation's folder is the default for an upgrade.
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
    StrCpy $INSTDIR $0
  ${EndIf}
FunctionEnd

Section "Vellumpad" SecProgram
  SectionIn RO
  Call EndRunningVellumpad
  SetOutPath "$INSTDIR"
  File "${SRCDIR}\vellumpad.exe"
  File "${SRCDIR}\readme.txt"
  File "${SRCDIR}\readmeen.txt"
  File "${SRCDIR}\alert.wav"
  File /nonfatal "${SRCDIR}\vptransf.exe"
  File /nonfatal "${SRCDIR}\vpvolvi.dll"
  File /nonfatal "${SRCDIR}\VPQuickText.dll"
  SetOutPath "$INSTDIR\help"
  File /r "${SRCDIR}\help\*.*"
  SetOutPath "$INSTDIR"

  ${If} ${FileExists} "$INSTDIR\VPQuickText.dll"
    ClearErrors
    RegDLL "$INSTDIR\VPQuickText.dll"
  ${EndIf}

  WriteUninstaller "$INSTDIR\uninstall.exe"

  SetShellVarContext all
  CreateShortCut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\vellumpad.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\vellumpad.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

; ---- uninstall -----------------------------------------------------------------------------

Function un.onInit
  !if "${ARCH}" == "x64"
    SetRegView 64
  !endif
FunctionEnd

Section "-un.$(UnProgram)" UnSecProgram
  Call un.EndRunningVellumpad
  ${If} ${FileExists} "$INSTDIR\VPQuickText.dll"
    UnRegDLL "$INSTDIR\VPQuickText.dll"
  ${EndIf}
  Delete "$INSTDIR\vellumpad.exe"
  Delete "$INSTDIR\vptransf.exe"
  Delete "$INSTDIR\vpvolvi.dll"
  Delete "$INSTDIR\VPQuickText.dll"
  Delete "$INSTDIR\readme.txt"
  Delete "$INSTDIR\readmeen.txt"
  Delete "$INSTDIR\alert.wav"
  RMDir /r "$INSTDIR\help"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"

  SetShellVarContext all
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"

  ; What the program wrote outside its own key: the autostart entry and the two shell verbs of
  ; text files (the class of ".txt", "txtfile" when it names none).
  DeleteRegValue HKCU "${RUN_KEY}" "Vellumpad"
  ReadRegStr $0 HKCR ".txt" ""
  ${If} $0 == ""
    StrCpy $0 "txtfile"
  ${EndIf}
  DeleteRegKey HKCU "Software\Classes\$0\Shell\VellumpadO"
  DeleteRegKey HKCU "Software\Classes\$0\Shell\VellumpadN"

  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd

; Only when the user ticks it: the notes and the settings. Only the program's own files are
; deleted from the notes folder, which may be a folder the user keeps other files in.
Section /o "un.$(UnNotes)" UnSecNotes
  ReadRegStr $0 HKCU "${SETTINGS_KEY}" "FldrSavNotZw"
  ${If} $0 == "{app}"
    StrCpy $0 "$INSTDIR"
  ${EndIf}
  ${If} $0 != ""
    Delete "$0\quicktmp.*"
    Delete "$0\QuickText.dat"
    Delete "$0\vclptemp.$$$$$$"
    Delete "$0\vclbtemp.$$$$$$"
    Delete "$0\quickbar.*"
    RMDir "$0"
  ${EndIf}
  DeleteRegKey HKCU "${SETTINGS_KEY}"
  DeleteRegKey /ifempty HKCU "Software\orvel"
SectionEnd
