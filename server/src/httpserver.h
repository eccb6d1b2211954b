// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <httplib.h>

// httplib's server with access to its listening socket, whose accept queue
// we lengthen for bursts of long-poll clients.
class HttpServer : public httplib::Server {
public:
    int listeningSocket() const { return svr_sock_; }
};
