# SPDX-License-Identifier: GPL-3.0-or-later
# Debian packages made with CPack from the install rules: "zorvane" (the
# tray application, component "app") and "zorvane-cloud" (the server and
# its systemd service, component "cloud"). scripts/package.sh runs it:
#   cpack --config <build>/CPackConfig.cmake
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zorvane)
set(CPACK_PACKAGE_VENDOR "The Zorvane developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${ZORVANE_PACKAGE_MAINTAINER})
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_OUTPUT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackConfig.cmake)

# The packages install below /usr with settings in /etc, which the install
# step finds from the prefix (packaging/installservice.cmake); DESTDIR
# staging keeps the prefix /usr while installing.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL)
if(ZORVANE_BUILD_APP)
  list(APPEND CPACK_COMPONENTS_ALL app)
endif()
if(ZORVANE_BUILD_SERVER)
  list(APPEND CPACK_COMPONENTS_ALL cloud)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SOURCE zorvane)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${ZORVANE_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ZORVANE_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

set(CPACK_DEBIAN_APP_PACKAGE_NAME zorvane)
set(CPACK_DEBIAN_APP_PACKAGE_SECTION graphics)
# The forms' icons are SVG, drawn through Qt's SVG image plugin, which no
# library dependency brings in. Video recording runs ffmpeg; the MP4
# preview plays through Qt's GStreamer back-end; ISA-L, loaded at the first
# PNG written, makes photographs several times faster to save; WebP
# pictures are written through the Qt image format plugins.
set(CPACK_DEBIAN_APP_PACKAGE_DEPENDS "libqt5svg5")
set(CPACK_DEBIAN_APP_PACKAGE_RECOMMENDS
  "ffmpeg, libqt5multimedia5-plugins, qt5-image-formats-plugins, gstreamer1.0-plugins-good, gstreamer1.0-libav, libisal2 (>= 2.30), tesseract-ocr-eng, tesseract-ocr-rus, tesseract-ocr-deu")
set(CPACK_DEBIAN_APP_DESCRIPTION "screenshot tool in the system tray
Zorvane captures the desktop or a region from the tray menu, a click on the
tray icon or a global shortcut. Its editor marks the picture up with
arrows, lines, rectangles, text and blur, crops it and adds further
regions, with undo and redo. The result is saved, copied, opened in an
external editor or uploaded to a Zorvane cloud, whose link lands on the
clipboard.")

set(CPACK_DEBIAN_CLOUD_PACKAGE_NAME zorvane-cloud)
set(CPACK_DEBIAN_CLOUD_PACKAGE_SECTION web)
# ffmpeg takes the frames of uploaded videos for their thumbnails.
set(CPACK_DEBIAN_CLOUD_PACKAGE_RECOMMENDS "ffmpeg")
set(CPACK_DEBIAN_CLOUD_DESCRIPTION "self-hostable cloud server for Zorvane
zorvane-cloud serves the cloud features of the Zorvane screenshot tool on
one HTTP port: uploads with public links and thumbnails, accounts and
sign-in, the list of a user's files, clipboard sync, a push channel,
update publishing and a usage-analytics collector.

The package runs it as the hardened systemd service zorvane-cloud under
a dynamic user, listening on 127.0.0.1:8765, with its data in
/var/lib/zorvane-cloud. Settings are in /etc/default/zorvane-cloud.")
set(deb ${CMAKE_SOURCE_DIR}/packaging/deb/cloud)
set(CPACK_DEBIAN_CLOUD_PACKAGE_CONTROL_EXTRA
  ${deb}/postinst ${deb}/prerm ${deb}/postrm ${deb}/conffiles)

include(CPack)
