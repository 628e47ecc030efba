# CPack: `cpack -G DEB` in the build directory makes kzm_<version>_<arch>.deb
# holding what `cmake --install` installs (the program in games/, its manual
# page, desktop entry, AppStream metainfo and icons, and the changelog and
# copyright file Debian asks of every package; never the tests or the
# benchmarks).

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
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "KZM developers <kzm@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${KZM_HOMEPAGE_URL})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# dpkg-shlibdeps names the exact runtime packages the program links (Qt's
# libqt6core6, libqt6gui6 and libqt6widgets6, and the C++ runtime); without it
# the Qt ones are listed by hand.
find_program(KZM_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(KZM_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6widgets6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6core6 (>= 6.4)")
endif()

include(CPack)
