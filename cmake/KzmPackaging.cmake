# CPack: `cpack -G DEB` in the build directory makes kzm_<version>_<arch>.deb
# holding what `cmake --install` installs (the program in games/, its manual
# page, desktop entry, AppStream metainfo and icons, and the changelog and
# copyright file Debian asks of every package; never the tests or the
# benchmarks). For Windows, `cpack` makes a .zip of the installed folder and
# an NSIS installer of it.

set(CPACK_PACKAGE_NAME kzm)
set(CPACK_PACKAGE_VENDOR "KZM developers")
set(CPACK_PACKAGE_CONTACT "KZM developers <kzm@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Tarvex Bot Launcher: starts Quake II with the Tarvex bot mod")
# Debian shows the extended description as written: lines that fit in 80
# columns with the blank it puts before each, paragraphs apart.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "KZM starts the game Quake II with the Tarvex bot mod. In one window the"
  "player picks a map, the game type (deathmatch or capture the flag), limits,"
  "bot options and deathmatch flags; KZM turns them into a command line and a"
  "config file of console lines for the game, and starts it."
  ""
  "Beside the launch it edits the bot mod's bots.cfg (bots, teams and the player"
  "models that carry view weapons), generates bots from the installed player"
  "models, chooses the bots or teams that enter the game, keeps the list of maps"
  "offered and the bot mod's map rotation list, and keeps named settings sets."
  ""
  "The game and the bot mod are not part of this package.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
if(NOT WIN32)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
endif()
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "KZM developers <kzm@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${KZM_HOMEPAGE_URL})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# dpkg-shlibdeps names the exact runtime packages the program links (Qt's
# libqt6core6, libqt6gui6 and libqt6widgets6, libzip4 and the C++ runtime);
# without it the Qt ones and libzip are listed by hand.
find_program(KZM_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(KZM_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "libqt6widgets6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6core6 (>= 6.4), libzip4 (>= 1.7)")
endif()

if(WIN32)
  set(CPACK_GENERATOR ZIP NSIS)
  set(CPACK_PACKAGE_FILE_NAME kzm-${PROJECT_VERSION}-win64)
  set(CPACK_PACKAGE_INSTALL_DIRECTORY KZM)
  set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
  set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY KZM)
  # The Start menu entry: bin/kzm.exe under the program's name.
  set(CPACK_PACKAGE_EXECUTABLES kzm "Tarvex Bot Launcher")
  set(CPACK_NSIS_EXECUTABLES_DIRECTORY ${KZM_INSTALL_BINDIR})
  set(CPACK_NSIS_PACKAGE_NAME "Tarvex Bot Launcher")
  set(CPACK_NSIS_DISPLAY_NAME "Tarvex Bot Launcher")
  # Windows' list of programs reads the icon's path with native separators.
  string(REPLACE "/" "\\\\" kzm_installed_icon "${KZM_INSTALL_BINDIR}/kzm.exe")
  set(CPACK_NSIS_INSTALLED_ICON_NAME "${kzm_installed_icon}")
  set(CPACK_NSIS_MUI_ICON ${PROJECT_BINARY_DIR}/data/windows/icon/kzm.ico)
  set(CPACK_NSIS_MUI_UNIICON ${PROJECT_BINARY_DIR}/data/windows/icon/kzm.ico)
  set(CPACK_NSIS_URL_INFO_ABOUT ${KZM_HOMEPAGE_URL})
  set(CPACK_NSIS_CONTACT ${KZM_AUTHOR_EMAIL})
  set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
  # Per machine or per user: CMake's installer asks for an administrator
  # always. Ours runs with the rights it is given: started as an
  # administrator (or with /ALLUSERS) it installs for everyone, in Program
  # Files and the common Start menu; otherwise (or with /CURRENTUSER) for the
  # user alone, in the user's own programs folder and Start menu, with no
  # administrator needed.
  set(nsis_stock ${CMAKE_ROOT}/Modules/Internal/CPack/NSIS.template.in)
  file(READ ${nsis_stock} nsis_template)
  function(kzm_nsis_replace from to)
    string(FIND "${nsis_template}" "${from}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "CMake's NSIS template has changed: \"${from}\" is not in ${nsis_stock}")
    endif()
    string(REPLACE "${from}" "${to}" nsis_template "${nsis_template}")
    set(nsis_template "${nsis_template}" PARENT_SCOPE)
  endfunction()
  kzm_nsis_replace("RequestExecutionLevel admin" "RequestExecutionLevel user")
  kzm_nsis_replace([[StrCpy $INSTDIR "$DOCUMENTS\@CPACK_PACKAGE_INSTALL_DIRECTORY@"]]
                   [[StrCpy $INSTDIR "$LOCALAPPDATA\Programs\@CPACK_PACKAGE_INSTALL_DIRECTORY@"]])
  # The choice on the command line comes before the account's rights.
  kzm_nsis_replace([[  ClearErrors
  UserInfo::GetName
  IfErrors noLM
  Pop $0
  UserInfo::GetAccountType
  Pop $1
  StrCmp $1 "Admin" 0 +4]] [[  ${GetParameters} $R8
  ClearErrors
  ${GetOptions} $R8 "/CURRENTUSER" $R9
  IfErrors 0 done
  ClearErrors
  ${GetOptions} $R8 "/ALLUSERS" $R9
  IfErrors +4 0
    SetShellVarContext all
    StrCpy $SV_ALLUSERS "AllUsers"
    Goto done
  ClearErrors
  UserInfo::GetName
  IfErrors noLM
  Pop $0
  UserInfo::GetAccountType
  Pop $1
  StrCmp $1 "Admin" 0 +4]])
  # The uninstaller removes what the installer made, for everyone or for the
  # user, as the installer recorded it.
  kzm_nsis_replace([[Function un.onInit

  ClearErrors]] [[Function un.onInit

  ReadRegStr $0 HKCU "Software\Microsoft\Windows\CurrentVersion\Uninstall\@CPACK_PACKAGE_INSTALL_REGISTRY_KEY@" "UninstallString"
  StrCmp $0 "" 0 done
  ClearErrors]])
  kzm_nsis_replace([[!include Sections.nsh]] [[!include Sections.nsh
!include FileFunc.nsh]])
  # The key of the installer's folder goes, and with it the maker's key it
  # stands in once that holds nothing else. The user's settings, in the
  # user's own folder, stay.
  kzm_nsis_replace([[  DeleteRegKey /ifempty SHCTX "Software\@CPACK_PACKAGE_VENDOR@\@CPACK_PACKAGE_INSTALL_REGISTRY_KEY@"
]] [[  DeleteRegKey /ifempty SHCTX "Software\@CPACK_PACKAGE_VENDOR@\@CPACK_PACKAGE_INSTALL_REGISTRY_KEY@"
  DeleteRegKey /ifempty SHCTX "Software\@CPACK_PACKAGE_VENDOR@"
]])
  # A 64-bit installer for the 64-bit program: it sees the 64-bit Program
  # Files and registry, and runs where a 32-bit one may not (Wine without
  # its 32-bit part).
  kzm_nsis_replace([[  !define VERSION "@CPACK_PACKAGE_VERSION@"]]
                   [[  Target amd64-unicode
  !define VERSION "@CPACK_PACKAGE_VERSION@"]])
  file(WRITE ${PROJECT_BINARY_DIR}/nsis/NSIS.template.in "${nsis_template}")
  list(PREPEND CPACK_MODULE_PATH ${PROJECT_BINARY_DIR}/nsis)
endif()

include(CPack)
