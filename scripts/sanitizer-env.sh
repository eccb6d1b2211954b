# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by scripts/sanitize.sh and scripts/fuzz.sh: how the sanitized
# programs report. Any report ends the program with a failure status.
top=${top:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
# intercept_strndup=0: libxkbcommon-x11 hands strndup a buffer without a
# NUL within the length, which is valid but which the check reads one past.
export ASAN_OPTIONS=detect_leaks=1:intercept_strndup=0:abort_on_error=0:halt_on_error=1:check_initialization_order=1:print_summary=1
# intercept_tls_get_addr=0: clang 14's runtime takes any dynamic thread-local
# block (a loaded plugin's or NSS module's) that starts 16 bytes into a page
# for an old glibc's mmap'ed block and reads the allocator's chunk header as
# its range; the leak check at exit then scans garbage and dies ("Tracer
# caught signal 11"), in any program, now and then. glibc >= 2.25 takes these
# blocks from malloc, so the check reaches them without the interceptor
# (tests/sanitizers/tst_dynamictls.cpp places one there on purpose).
export ASAN_OPTIONS=$ASAN_OPTIONS:intercept_tls_get_addr=0
# fast_unwind_on_malloc=0: the full allocation stack, through system libraries
# built without frame pointers, so that suppressions can name the library.
export ASAN_OPTIONS=$ASAN_OPTIONS:fast_unwind_on_malloc=0
export LSAN_OPTIONS=suppressions=$top/tests/sanitizers/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# Nothing here draws with OpenGL: without Qt's GLX integration, a desktop's
# Mesa drivers leave no allocations of their own behind in the test programs.
export QT_XCB_GL_INTEGRATION=none
