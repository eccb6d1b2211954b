// SPDX-License-Identifier: GPL-3.0-or-later
// A loadable module with a small thread-local block: glibc gives each
// thread that touches it a block from malloc, as it does for the plugins,
// NSS modules and GStreamer elements that the programs load at run time.
namespace {
thread_local char block[32];
}

extern "C" char* dynamicTlsBlock()
{
    return block;
}
