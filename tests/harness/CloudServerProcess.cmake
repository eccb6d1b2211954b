# SPDX-License-Identifier: GPL-3.0-or-later
# zorvane_cloudserver_process: starts the built zorvane-cloud on loopback
# for tests and benchmarks; zorvane_procstatus: what a process reports in
# /proc. Included from tests/ and bench/; defined once.
if(NOT TARGET zorvane_procstatus)
  find_package(Qt5 5.15 REQUIRED COMPONENTS Core)
  add_library(zorvane_procstatus STATIC ${CMAKE_CURRENT_LIST_DIR}/procstatus.cpp
    ${CMAKE_CURRENT_LIST_DIR}/procstatus.h)
  target_include_directories(zorvane_procstatus PUBLIC ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(zorvane_procstatus PUBLIC Qt5::Core)
endif()
if(TARGET zorvane-cloud AND NOT TARGET zorvane_cloudserver_process)
  find_package(Qt5 5.15 REQUIRED COMPONENTS Core Network)
  add_library(zorvane_cloudserver_process STATIC ${CMAKE_CURRENT_LIST_DIR}/cloudserverprocess.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cloudserverprocess.h ${CMAKE_CURRENT_LIST_DIR}/nginxfront.cpp
    ${CMAKE_CURRENT_LIST_DIR}/nginxfront.h)
  target_include_directories(zorvane_cloudserver_process PUBLIC ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(zorvane_cloudserver_process PUBLIC Qt5::Core Qt5::Network
    zorvane_procstatus)
  target_compile_definitions(zorvane_cloudserver_process PRIVATE
    ZORVANE_CLOUD_BIN="$<TARGET_FILE:zorvane-cloud>"
    ZORVANE_NGINX_CONF="${CMAKE_CURRENT_LIST_DIR}/../../server/nginx/zorvane-cloud.conf"
    ZORVANE_NGINX_UPSTREAM_CONF="${CMAKE_CURRENT_LIST_DIR}/../../server/nginx/zorvane-cloud-upstream.conf")
  add_dependencies(zorvane_cloudserver_process zorvane-cloud)
endif()
