# Install layout (GNUInstallDirs) and the Debian package:
#   bin/turnstrike
#   share/turnstrike/            designer data, the generated sounds (Sounds/), the window icon
#   share/applications/          com.vantor.Turnstrike.desktop
#   share/metainfo/              com.vantor.Turnstrike.metainfo.xml
#   share/icons/hicolor/NxN/apps com.vantor.Turnstrike.png
#   share/man/man6/turnstrike.6.gz (from --help, by help2man)
#   share/doc/turnstrike/        README.md, copyright
# The program finds its data from where it is installed (app/DataDirs.cpp), so the tree can
# be moved as a whole.
include(GNUInstallDirs)
set(TS_APP_ID com.vantor.Turnstrike)
set(TS_PACKAGING ${PROJECT_SOURCE_DIR}/packaging)
set(TS_ICON_SIZES 16 24 32 48 64 128 256 512)
set(TS_WINDOW_ICON ${TS_PACKAGING}/icons/128x128/apps/${TS_APP_ID}.png)
set(TS_DATA_DEST ${CMAKE_INSTALL_DATADIR}/turnstrike)

# The window icon beside the generated data of the build, where a build-tree run finds it.
if(EXISTS ${TS_WINDOW_ICON})
  configure_file(${TS_WINDOW_ICON} ${CMAKE_BINARY_DIR}/data/icon.png COPYONLY)
endif()

install(TARGETS turnstrike RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION ${TS_DATA_DEST}
        PATTERN "*.py" EXCLUDE PATTERN "*.md" EXCLUDE)
install(DIRECTORY ${CMAKE_BINARY_DIR}/data/Sounds DESTINATION ${TS_DATA_DEST}
        FILES_MATCHING PATTERN "*.wav" PATTERN "*.ogg")
install(FILES ${TS_WINDOW_ICON} DESTINATION ${TS_DATA_DEST} RENAME icon.png)
install(FILES ${TS_PACKAGING}/${TS_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TS_PACKAGING}/${TS_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${TS_ICON_SIZES})
  install(FILES ${TS_PACKAGING}/icons/${size}x${size}/apps/${TS_APP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${TS_PACKAGING}/copyright DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/turnstrike)

# The man page, written from --help and --version.
find_program(HELP2MAN help2man)
find_program(GZIP gzip)
if(CMAKE_CROSSCOMPILING)
  # help2man runs the program, which cannot run here; the host build writes the page.
elseif(HELP2MAN AND GZIP)
  set(man ${CMAKE_BINARY_DIR}/man/turnstrike.6)
  add_custom_command(
    OUTPUT ${man}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
            ${HELP2MAN} --no-info --section=6 --source=Vantor
            "--name=swipe, dash and strike through turns of monsters"
            --include=${TS_PACKAGING}/turnstrike.h2m --output=${man} $<TARGET_FILE:turnstrike>
    COMMAND ${GZIP} -9nf ${man}
    # Written again when the options or the version change, not at each relink of the game
    # (it ran last in the rebuild after any change); the target waits for the program.
    DEPENDS ${PROJECT_SOURCE_DIR}/app/Options.cpp ${PROJECT_SOURCE_DIR}/app/Options.h
            ${PROJECT_SOURCE_DIR}/CMakeLists.txt ${TS_PACKAGING}/turnstrike.h2m
    COMMENT "Writing the man page"
    VERBATIM)
  add_custom_target(manpage ALL DEPENDS ${man}.gz)
  add_dependencies(manpage turnstrike)
  install(FILES ${man}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
else()
  message(WARNING "help2man or gzip not found: no man page (Debian: help2man)")
endif()

include(cmake/Package.cmake)
