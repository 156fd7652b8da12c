# SPDX-License-Identifier: GPL-3.0-or-later
# Installing: the program, its menu entry, icons, AppStream metadata, man
# page and licences under GNUInstallDirs, and the Debian package through
# CPack (scripts/package.sh). The reverse-DNS id names the installed files.
include(GNUInstallDirs)
set(WEXLI_APP_ID io.github.wexli.Wexli)

target_compile_definitions(wexli_core PRIVATE WEXLI_VERSION="${PROJECT_VERSION}")
# The entries it writes name the program by name when it runs from here.
target_compile_definitions(wexli_windows PRIVATE WEXLI_APP_ID="${WEXLI_APP_ID}"
  WEXLI_INSTALL_BINDIR="${CMAKE_INSTALL_FULL_BINDIR}")

set(pkg ${CMAKE_CURRENT_SOURCE_DIR}/packaging)
install(TARGETS wexli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${pkg}/${WEXLI_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${pkg}/${WEXLI_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The program's own bitmaps where it has them; the other sizes are drawn from
# the SVG (rsvg-convert -w N -h N packaging/icons/wexli.svg) and committed.
foreach(size 16 22 24 32 48 64 128 256)
  set(icon ${pkg}/icons/${size}.png)
  if(size MATCHES "^(16|22|32|48)$")
    set(icon ${CMAKE_CURRENT_SOURCE_DIR}/src/gui/resources/wexli-${size}.png)
  endif()
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${WEXLI_APP_ID}.png)
endforeach()
install(FILES ${pkg}/icons/wexli.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  RENAME ${WEXLI_APP_ID}.svg)
# Debian wants man pages compressed at the highest level, without a time stamp.
find_program(GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/wexli.1.gz
  COMMAND ${GZIP} -9 -n -c ${pkg}/wexli.1 > ${CMAKE_CURRENT_BINARY_DIR}/wexli.1.gz
  DEPENDS ${pkg}/wexli.1)
add_custom_target(wexli_manpage ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/wexli.1.gz)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/wexli.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The Debian package: its dependencies come from the libraries the program links.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME wexli)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "wexli developers <wexli@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "notebook of outlined notes and day reminders in the tray")
# CPack puts the summary first and indents these lines.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "wexli keeps one person's notes in a three-level outline (main subjects,
secondary subjects and descriptions, each with a note text) and a
calendar of day reminders that pop up on their day. It lives in the
system tray and can start at logon. Files of the older Windows version
(wexli.dat, kal.dat, wexli.mdb) load unchanged, and wexli --export
writes the notes as Markdown files and the reminders as iCalendar.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://github.com/wexli/wexli)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_INSTALL_DIRECTORY /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The copyright file in Debian's machine-readable format, and the changelog.
install(FILES ${pkg}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian.gz
  COMMAND ${GZIP} -9 -n -c ${pkg}/changelog.Debian > ${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian.gz
  DEPENDS ${pkg}/changelog.Debian)
add_custom_target(wexli_changelog ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian.gz)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
include(CPack)
