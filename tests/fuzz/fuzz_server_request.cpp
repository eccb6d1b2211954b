// SPDX-License-Identifier: GPL-3.0-or-later
// One raw HTTP request through every check and route of the cloud server,
// with the server's own limits, read from memory instead of a socket: the
// request line and headers, the framing checks, query and form decoding,
// the multipart reader of uploads, /f/, /t/, /updates/, /push/ and the
// pages. "@TOKEN@" and "@UID@" in the input become a signed-in user's
// token and id, so that inputs reach the routes behind the sign-in.
#include "routes/routes.h"
#include "service/servercontext.h"
#include "store/schema.h"
#include "util/crypto.h"

#include <httplib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// Reads the request from the input; what the server writes is dropped.
class InputStream : public httplib::Stream {
public:
    explicit InputStream(const std::string& input) : input_(input) {}
    bool is_readable() const override { return true; }
    bool is_writable() const override { return true; }
    ssize_t read(char* ptr, size_t size) override
    {
        const size_t n = std::min(size, input_.size() - position_);
        input_.copy(ptr, n, position_);
        position_ += n;
        return static_cast<ssize_t>(n);
    }
    ssize_t write(const char*, size_t size) override { return static_cast<ssize_t>(size); }
    void get_remote_ip_and_port(std::string& ip, int& port) const override
    {
        ip = "127.0.0.1";
        port = 40000;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override
    {
        ip = "127.0.0.1";
        port = 8765;
    }
    socket_t socket() const override { return INVALID_SOCKET; }

private:
    const std::string& input_;
    size_t position_ = 0;
};

class MemoryServer : public httplib::Server {
public:
    void handle(const std::string& input)
    {
        InputStream stream(input);
        bool closed = false;
        process_request(stream, true, closed, [](httplib::Request&) {});
    }
};

struct World {
    std::string dir;
    std::unique_ptr<ServerContext> ctx;
    MemoryServer server;
    std::string token;
    std::string userId;

    World()
    {
        char pattern[] = "/tmp/zorvane-fuzz-server.XXXXXX";
        if (!mkdtemp(pattern))
            std::abort();
        dir = pattern;
        Config config;
        config.dataDir = dir;
        config.publicUrl = "http://127.0.0.1:8765/";
        config.threads = 4;
        config.pollTimeoutSeconds = 0;
        config.maxUploadBytes = 64 * 1024;
        // Sign-ins in the inputs must not end the session the inputs use.
        config.sessionsPerUser = 1000;
        ctx = std::make_unique<ServerContext>(config);
        std::string error;
        if (!crypto::init() || !ctx->db.open(dir + "/zorvane.db", error) ||
            !createSchema(ctx->db) || !ctx->files.prepare(error) ||
            !ctx->log.open(dir + "/requests.log", error)) {
            std::fprintf(stderr, "fuzz world: %s\n", error.c_str());
            std::abort();
        }
        const int64_t id = ctx->accounts.addUser("ann@example.com", "password1", "Ann", error);
        if (id == 0)
            std::abort();
        userId = std::to_string(id);
        token = ctx->accounts.issueToken(id, "fuzz-uuid", "linux", "fuzz", "203");
        installRoutes(server, *ctx);
    }
    ~World()
    {
        ctx.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

void replaceAll(std::string& s, const std::string& from, const std::string& to)
{
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

World* world = nullptr;

void removeWorld()
{
    delete world;
    world = nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!world) {
        world = new World;
        std::atexit(removeWorld);
    }
    std::string input(reinterpret_cast<const char*>(data), size);
    replaceAll(input, "@TOKEN@", world->token);
    replaceAll(input, "@UID@", world->userId);
    world->server.handle(input);
    return 0;
}
