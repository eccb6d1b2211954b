# SPDX-License-Identifier: GPL-3.0-or-later
# zorvane_add_test(name SOURCES a.cpp ... [LIBS libs...] [DISPLAY] [WM] [TRAY] [SNI]
#                  [SIZE WxHxD] [LABELS l...] [TIMEOUT s])
# Builds a QtTest executable and registers it in CTest, run through xrun so
# it has private HOME/config/temp folders and, with DISPLAY/WM/TRAY, its own
# X display (+ openbox, + trayer; or + a session bus with a
# StatusNotifierWatcher for SNI).
# A QtTest program that skips itself as a whole (QSKIP in initTestCase: what
# it needs cannot run here) shows as skipped in CTest, not as passed. Skips
# of single functions are listed after the run by scripts/skips.sh.
function(zorvane_skips_visible)
  set_tests_properties(${ARGN} PROPERTIES
    SKIP_REGULAR_EXPRESSION "SKIP   : [A-Za-z0-9_]+::initTestCase\\(\\)")
endfunction()

function(zorvane_add_test name)
  cmake_parse_arguments(T "DISPLAY;WM;TRAY;SNI" "SIZE;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt5::Test zorvane_testsupport ${T_LIBS})
  set_target_properties(${name} PROPERTIES AUTOMOC ON AUTOUIC ON AUTORCC ON
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/bin)
  if(TARGET zorvane_test_runtime)
    add_dependencies(${name} zorvane_test_runtime)
  endif()
  set(opts)
  if(T_SNI)
    list(APPEND opts --sni)
  elseif(T_TRAY)
    list(APPEND opts --tray)
  elseif(T_WM)
    list(APPEND opts --wm)
  elseif(NOT T_DISPLAY)
    list(APPEND opts --no-display)
  endif()
  if(T_SIZE)
    list(APPEND opts --size ${T_SIZE})
  endif()
  add_test(NAME ${name} COMMAND ${ZORVANE_XRUN} ${opts} -- $<TARGET_FILE:${name}>)
  set(env "ZORVANE_BIN_DIR=${CMAKE_BINARY_DIR}/bin" "ZORVANE_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  if(NOT T_DISPLAY AND NOT T_WM AND NOT T_TRAY AND NOT T_SNI)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}")
  zorvane_skips_visible(${name})
  if(T_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
  endif()
  if(T_TIMEOUT)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT})
  else()
    set_tests_properties(${name} PROPERTIES TIMEOUT 120)
  endif()
endfunction()
