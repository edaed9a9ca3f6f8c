# Installing the game the way Linux desktop games install: the game and the two grid tools in
# bin/, the asset folder (layouts, language files, grid files, settings) in share/wendrip/, found by
# the game from its own binary (so a prefix can move), the desktop entry, the icon in the hicolor
# theme, the AppStream metadata and the manual pages. The player's data stays in the XDG data folder
# and nothing here touches it. `make package` turns the same tree into a Debian package (CPack).

include(GNUInstallDirs)

set(WENDRIP_APP_ID "com.wendrip.sudoku")
set(WENDRIP_SCREENSHOT_URL "https://wendrip.example/screenshots"
    CACHE STRING "Where the AppStream metadata says the screenshots title.png, grid.png and levels.png are")
# The day of the project's version, as its changelog gives it: the metadata names the release,
# not the day a copy was built, so every build of one version says the same.
set(WENDRIP_RELEASE_DATE "2026-12-24")
# The maker's address is a setting of the build; the default is the reserved .invalid domain,
# which no mail reaches, until the game has a contact of its own.
set(WENDRIP_PACKAGE_MAINTAINER "The Wendrip developers <developers@wendrip.invalid>"
    CACHE STRING "The Debian package's maintainer, a name and a mail address")
set(packaging "${CMAKE_SOURCE_DIR}/packaging/linux")

install(TARGETS wendrip wendrip-grid wendrip-gridgen RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY "${WENDRIP_ASSET_DIR}/" DESTINATION ${CMAKE_INSTALL_DATADIR}/wendrip)

install(FILES "${packaging}/${WENDRIP_APP_ID}.desktop" DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES "${packaging}/icons/${size}x${size}.png"
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${WENDRIP_APP_ID}.png)
endforeach()
install(FILES "${packaging}/${WENDRIP_APP_ID}.svg" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
configure_file("${packaging}/${WENDRIP_APP_ID}.metainfo.xml.in" "${CMAKE_BINARY_DIR}/${WENDRIP_APP_ID}.metainfo.xml"
               @ONLY)
install(FILES "${CMAKE_BINARY_DIR}/${WENDRIP_APP_ID}.metainfo.xml" DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Manual pages, compressed as Debian installs them.
find_program(GZIP_PROGRAM gzip REQUIRED)
foreach(page man/wendrip.6 man/wendrip-grid.1 man/wendrip-gridgen.1)
  get_filename_component(name "${page}" NAME)
  string(REGEX REPLACE ".*\\." "" section "${name}")
  set(compressed "${CMAKE_BINARY_DIR}/man/${name}.gz")
  add_custom_command(OUTPUT "${compressed}"
                     COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/man"
                     COMMAND ${GZIP_PROGRAM} -9 -n -c "${packaging}/${page}" > "${compressed}"
                     DEPENDS "${packaging}/${page}")
  list(APPEND wendrip_man_pages "${compressed}")
  install(FILES "${compressed}" DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
add_custom_target(wendrip_man_pages ALL DEPENDS ${wendrip_man_pages})

# The package's documents: its copyright and its changelog (a native package's, changelog.gz).
configure_file("${packaging}/changelog.in" "${CMAKE_BINARY_DIR}/changelog" @ONLY)
set(changelog "${CMAKE_BINARY_DIR}/changelog.gz")
add_custom_command(OUTPUT "${changelog}"
                   COMMAND ${GZIP_PROGRAM} -9 -n -c "${CMAKE_BINARY_DIR}/changelog" > "${changelog}"
                   DEPENDS "${CMAKE_BINARY_DIR}/changelog")
add_custom_target(wendrip_changelog ALL DEPENDS "${changelog}")
install(FILES "${packaging}/copyright" "${changelog}" DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME wendrip)
set(CPACK_PACKAGE_VENDOR "The Wendrip developers")
set(CPACK_PACKAGE_CONTACT "${WENDRIP_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Sudoku game for phones, tablets and desktops")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Eleven levels of Sudoku grids in five seasons, each grid saved as it\nis played, with pencil marks, undo, checks, hints and a guided tutorial,\nin six languages, played by touch, mouse or keyboard.")
# Debian keeps games in /usr/games under the section games; this tree keeps every program in bin/,
# so the package is filed under misc.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The shared libraries (SDL2, SDL2_ttf, libcurl, the C++ run-time) from the binaries themselves;
# the fonts the game draws with, by name.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-noto-cjk")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}/package")
include(CPack)
