# SPDX-License-Identifier: GPL-3.0-or-later
# Install step of the cloud service: the systemd unit, pointing at the
# installed zorvane-cloud and its settings file, and that settings file.
# Run by cmake_install.cmake with ZORVANE_CLOUD_TEMPLATE, _DEFAULTS and
# _STAGE set.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(sysconfdir /etc)
else()
  set(sysconfdir ${CMAKE_INSTALL_PREFIX}/etc)
endif()
set(ZORVANE_CLOUD_PROGRAM ${CMAKE_INSTALL_PREFIX}/bin/zorvane-cloud)
set(ZORVANE_CLOUD_ENV_FILE ${sysconfdir}/default/zorvane-cloud)
configure_file(${ZORVANE_CLOUD_TEMPLATE} ${ZORVANE_CLOUD_STAGE}/zorvane-cloud.service @ONLY)
file(INSTALL DESTINATION ${CMAKE_INSTALL_PREFIX}/lib/systemd/system TYPE FILE
  FILES ${ZORVANE_CLOUD_STAGE}/zorvane-cloud.service)
file(INSTALL DESTINATION ${sysconfdir}/default TYPE FILE
  RENAME zorvane-cloud FILES ${ZORVANE_CLOUD_DEFAULTS})
