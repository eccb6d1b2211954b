# SPDX-License-Identifier: GPL-3.0-or-later
# ZORVANE_SANITIZE builds everything with AddressSanitizer (LeakSanitizer
# included) and UndefinedBehaviorSanitizer; undefined behaviour stops the
# program at the first report. ZORVANE_BUILD_FUZZ adds the libFuzzer targets
# of tests/fuzz (clang only); tests/fuzz gives the libraries they reach
# coverage feedback.
option(ZORVANE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(ZORVANE_BUILD_FUZZ "Build the libFuzzer targets (needs clang)" OFF)

if(ZORVANE_SANITIZE)
  set(zorvane_sanitize_flags -fsanitize=address,undefined -fno-sanitize-recover=undefined
    -fno-omit-frame-pointer)
  add_compile_options(${zorvane_sanitize_flags})
  add_link_options(${zorvane_sanitize_flags})
endif()

if(ZORVANE_BUILD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "ZORVANE_BUILD_FUZZ needs clang (CXX=clang++)")
  endif()
endif()
