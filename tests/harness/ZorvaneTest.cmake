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

# ctest -j starts costlier tests first once it has timed a run; a fresh
# build has no timings, so the longest programs (Wayland sessions, text
# reading, the recording and recovery round trips) are named here and do
# not start last, when nothing else is left to run beside them.
set(ZORVANE_LONG_TESTS tst_wayland_overlay_two_outputs_scale2 tst_textrecognition
  tst_wayland_overlay_scale2 tst_wayland_overlay_two_outputs tst_wayland_video tst_lastfilesserver
  tst_e2e_recovery tst_e2e_capture_cli tst_textcapture tst_updateflow tst_e2e_recording_recovery
  tst_wayland_videoframe tst_e2e_capture_text tst_wayland_capture tst_projectfile tst_videosound)
function(zorvane_test_cost test)
  if(test IN_LIST ZORVANE_LONG_TESTS)
    set_tests_properties(${test} PROPERTIES COST 100)
  endif()
endfunction()

# zorvane_desktop_scenario(name RUNNER runner LABEL label OPTION option
#                          HELP text [LIBS libs...] [DEPENDS targets...]):
# one scenario on a whole headless desktop (gnomerun, swayrun), built always
# and run in the suite under label unless option is set OFF.
function(zorvane_desktop_scenario name)
  cmake_parse_arguments(T "" "RUNNER;LABEL;OPTION;HELP" "LIBS;DEPENDS" ${ARGN})
  add_executable(${name} ${name}.cpp)
  target_link_libraries(${name} PRIVATE Qt5::Test Qt5::Widgets ${T_LIBS})
  set_target_properties(${name} PROPERTIES AUTOMOC ON
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/bin)
  add_dependencies(${name} zorvane ${T_DEPENDS})
  if(TARGET zorvane_test_runtime)
    add_dependencies(${name} zorvane_test_runtime)
  endif()
  option(${T_OPTION} "${T_HELP}" ON)
  if(NOT ${T_OPTION})
    return()
  endif()
  add_test(NAME ${name} COMMAND ${T_RUNNER} -- $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES LABELS ${T_LABEL} TIMEOUT 300
    ENVIRONMENT "ZORVANE_BIN_DIR=${CMAKE_BINARY_DIR}/bin;ZORVANE_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  zorvane_skips_visible(${name})
  zorvane_test_cost(${name})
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
  zorvane_test_cost(${name})
  if(T_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
  endif()
  if(T_TIMEOUT)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT})
  else()
    set_tests_properties(${name} PROPERTIES TIMEOUT 120)
  endif()
endfunction()
