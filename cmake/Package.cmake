# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package (cpack, see scripts/package.sh): the staged layout under /usr/lib/mirlo
# (the host finds data/ beside its real path and its libraries through $ORIGIN), the command
# /usr/bin/mirlo as a link to it, the desktop entry, the icons, the AppStream data and the
# licence texts.
include(GNUInstallDirs)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(MIRLO_INSTALL_DIR lib/mirlo)
set(MIRLO_APP_ID org.mirlo.Mirlo)
# Installed binaries keep the stage's search path: libraries beside the host, and beside data/.
set_target_properties(mirlo mirlo_engine mirlo_common mirlo_firebase_auth
  mirlo_plugin_system_colors mirlo_plugin_url_launcher mirlo_plugin_firebase_core
  mirlo_plugin_firebase_auth app
  PROPERTIES INSTALL_RPATH "$ORIGIN;$ORIGIN/..")

install(TARGETS mirlo mirlo_engine mirlo_common mirlo_firebase_auth
  mirlo_plugin_system_colors mirlo_plugin_url_launcher mirlo_plugin_firebase_core
  mirlo_plugin_firebase_auth
  RUNTIME DESTINATION ${MIRLO_INSTALL_DIR}
  LIBRARY DESTINATION ${MIRLO_INSTALL_DIR} NAMELINK_SKIP)
install(TARGETS app LIBRARY DESTINATION ${MIRLO_INSTALL_DIR}/data)
install(DIRECTORY ${MIRLO_ASSETS_DIR} DESTINATION ${MIRLO_INSTALL_DIR}/data)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging)
file(CREATE_LINK ../${MIRLO_INSTALL_DIR}/mirlo ${CMAKE_BINARY_DIR}/packaging/mirlo SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/packaging/mirlo DESTINATION ${CMAKE_INSTALL_BINDIR})

set(_linux ${PROJECT_SOURCE_DIR}/packaging/linux)
install(FILES ${_linux}/${MIRLO_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${_linux}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
# The release date follows SOURCE_DATE_EPOCH when set, so a rebuild gives the same file.
string(TIMESTAMP MIRLO_RELEASE_DATE "%Y-%m-%d" UTC)
configure_file(${_linux}/${MIRLO_APP_ID}.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/packaging/${MIRLO_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${MIRLO_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${_linux}/copyright ${PROJECT_SOURCE_DIR}/LICENSE
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/app/static/licenses/
  DESTINATION ${CMAKE_INSTALL_DOCDIR}/licenses)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mirlo)
set(CPACK_PACKAGE_VENDOR "MIRLO developers")
set(CPACK_PACKAGE_CONTACT "MIRLO developers <mirlo@example.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL "${MIRLO_DOCUMENTATION_SITE_URL}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_INSTALL_DIRECTORY /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keep a log of your swims")
set(_description "MIRLO keeps a log of your swims: sign in with Google, Microsoft, LINE or Kakao,
see your swims newest first in race, practice and other tabs, open a swim for its FINA points and
its splits, and enter new swims by hand. In English, Japanese and Spanish.
Licence: GPL-3.0-or-later.")
if(MIRLO_CONFIGURATION STREQUAL "development")
  string(APPEND _description "
This build uses the development configuration: it talks to the local development stack on
127.0.0.1 (scripts/devstack.sh in the source tree), not to the production services.")
endif()
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${_description}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Debug information stays in the build folder.
set(CPACK_STRIP_FILES ON)
# The project's own libraries live beside the host, not in the system's library folders
# (relative to the package's root, where dpkg-shlibdeps runs).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS usr/${MIRLO_INSTALL_DIR})
# Loaded at run time, so invisible to dpkg-shlibdeps: the SVG image plug-in, the X11 platform
# plug-in, the toolkit's translations, and libsecret, through which QtKeychain reaches the Secret
# Service. The QML modules are added when the package is built (package_qml_depends.cmake).
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libsecret-1-0, libqt6svg6, qt6-qpa-plugins, qt6-translations-l10n")
set(MIRLO_QML_MODULE_PACKAGES_COMMAND
  ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/qml-module-packages.py
  --qml-dir ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_QML} --style Material --own Mirlo
  ${PROJECT_SOURCE_DIR}/app/qml)
configure_file(${PROJECT_SOURCE_DIR}/cmake/package_qml_depends.cmake.in
  ${CMAKE_BINARY_DIR}/packaging/package_qml_depends.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/packaging/package_qml_depends.cmake)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk, gnome-keyring, xdg-utils")
include(CPack)
