# The Debian package (cpack -G DEB; scripts/package.sh builds it): the game stripped by CPackDeb, with its
# debug symbols split into turnstrike-dbgsym, dependencies from dpkg-shlibdeps plus the fonts
# it draws with.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME turnstrike)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Vantor)
set(CPACK_PACKAGE_CONTACT "Turnstrike developers <turnstrike@vantor.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D arena action game: swipe, dash and strike through turns of monsters")
set(CPACK_PACKAGE_DESCRIPTION
    "A hero with gloves, a katana or a hammer fights turns of monsters and bosses on small\n"
    "arenas, steered by swipes and taps. Between battles the player spends gold on upgrades,\n"
    "works through daily missions and unlocks skins and weapons in a shop.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_INSTALL_DIRECTORY turnstrike)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The sound mixer is loaded at run time, so dpkg-shlibdeps does not see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-mixer-2.0-0, fonts-dejavu-core, fonts-bebas-neue")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
# Only the game goes into the package: not the tools' or the libraries' own install rules.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};Turnstrike;ALL;/")
include(CPack)
