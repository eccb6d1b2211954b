# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by scripts/sanitize.sh and scripts/fuzz.sh: how the sanitized
# programs report. Any report ends the program with a failure status.
top=${top:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1:strict_string_checks=1:check_initialization_order=1:print_summary=1
export LSAN_OPTIONS=suppressions=$top/tests/sanitizers/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:suppressions=$top/tests/sanitizers/ubsan.supp
