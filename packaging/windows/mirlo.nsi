# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows installer, mirlo-setup-<version>.exe. Built by scripts/windows/make-installer.sh,
# which defines VERSION, SOURCE_DIR (the repository), OUTPUT_FILE and LISTS_DIR: the stage's
# files as install_files.nsh (File commands) and uninstall_files.nsh (Delete and RMDir commands).
#
# A per-user installation: no elevation; the program under %LOCALAPPDATA%\Programs\MIRLO, the
# Start menu entry and the uninstaller's registration in the user's own profile and HKCU.

# 64-bit like the program it installs (and Wine's 64-bit-only prefixes run no 32-bit stub).
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!define PRODUCT "MIRLO"
!define PUBLISHER "The MIRLO developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\MIRLO"
!define UNINSTALLER "uninstall.exe"
!define SHORTCUT "$SMPROGRAMS\MIRLO.lnk"

Name "${PRODUCT}"
BrandingText "${PRODUCT} ${VERSION}"
OutFile "${OUTPUT_FILE}"
InstallDir "$LOCALAPPDATA\Programs\MIRLO"
# A later installation goes where the user put the earlier one.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"

!include "MUI2.nsh"
!include "LogicLib.nsh"

!define MUI_ICON "${SOURCE_DIR}/host/windows/resources/app_icon.ico"
!define MUI_UNICON "${SOURCE_DIR}/host/windows/resources/app_icon.ico"
!define MUI_ABORTWARNING

# The GPL asks for no acceptance to use the program: the page informs and goes on with "Next".
!define MUI_PAGE_HEADER_TEXT "Licence"
!define MUI_PAGE_HEADER_SUBTEXT "The terms for copying, changing and passing on MIRLO."
!define MUI_LICENSEPAGE_TEXT_TOP "MIRLO is free software, licensed under the GNU General Public License, version 3 or later."
!define MUI_LICENSEPAGE_TEXT_BOTTOM "You need not accept this licence to use MIRLO; it sets the terms for copying, changing and passing it on."
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!insertmacro MUI_PAGE_LICENSE "${SOURCE_DIR}/LICENSE"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\mirlo.exe"
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${PRODUCT} ${VERSION} Setup"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "LegalCopyright" "Copyright (C) 2026 ${PUBLISHER}"

Function .onInit
  SetShellVarContext current
FunctionEnd

Function un.onInit
  SetShellVarContext current
FunctionEnd

Section "MIRLO"
  # An earlier installation in the same folder is removed by its own uninstaller first, so that
  # files this version no longer ships do not stay behind. Run in place (_?=), it ends before
  # ExecWait returns.
  ${If} ${FileExists} "$INSTDIR\${UNINSTALLER}"
    ExecWait '"$INSTDIR\${UNINSTALLER}" /S _?=$INSTDIR'
  ${EndIf}

  !include "${LISTS_DIR}/install_files.nsh"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"

  # The shortcut's working directory is the current output path.
  SetOutPath "$INSTDIR"
  CreateShortcut "${SHORTCUT}" "$INSTDIR\mirlo.exe" "" "$INSTDIR\mirlo.exe" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\mirlo.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  SectionGetSize 0 $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

# Removes exactly what the installer put there: the stage's files by name, then their folders
# and the installation folder only if nothing else is left in them (the user may have chosen a
# folder that holds files of their own). What the program itself wrote stays, as on Linux: the
# settings and the signed-in profile (mirlo.ini and identity.ini in Qt's folder for the
# program's settings, %LOCALAPPDATA%\mirlo) and the sign-in tokens in Credential Manager.
Section "Uninstall"
  !include "${LISTS_DIR}/uninstall_files.nsh"
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"
  Delete "${SHORTCUT}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
