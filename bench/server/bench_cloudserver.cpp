// SPDX-License-Identifier: GPL-3.0-or-later
// Figures of zorvane-cloud on this machine. Prints, never fails.
#include "cloudserverprocess.h"

#include <QCoreApplication>

#include <httplib.h>

#include <signal.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Returns the time since the given point of the steady clock in seconds, as a fraction; callers
// multiply by 1000 for milliseconds.
double seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Parks 200 long polls on a server started with a 6 s poll timeout, then measures the server's RSS
// while they wait and how long an ordinary page takes meanwhile. Each client runs on its own
// thread because each Get blocks until its poll is answered.
void longPolls(const std::string& dataDir)
{
    const int clients = 200;
    CloudServerProcess server;
    server.setDataDir(QString::fromStdString(dataDir + "/polls"));
    if (!server.start({"--poll-timeout", "6"})) {
        std::printf("long polls: server did not start\n");
        return;
    }
    // Idle RSS and thread count are read before any client connects, and the peak is reset so the
    // printed peak covers only the polling phase; the thread count printed later is this idle one.
    const long idle = server.rssKb();
    const long idleThreads = server.procStatus("Threads:");
    server.resetPeakRss();
    std::atomic<int> answered{0}, failed{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i) {
        // The 30 s read timeout is longer than the 6 s poll timeout, so a poll the server answers
        // at its timeout counts as answered, not failed.
        threads.emplace_back([&, i] {
            httplib::Client client("127.0.0.1", server.port());
            client.set_read_timeout(30, 0);
            char uuid[40];
            // The index is padded with zeros to 32 digits, e.g. 7 becomes 31 zeros then 7, so each
            // client has a distinct identifier of the same length; the 40-byte buffer holds the
            // digits and the terminator.
            std::snprintf(uuid, sizeof uuid, "%032d", i);
            auto r = client.Get(std::string("/push/?identifier=zorvaneanonymousUser,zorvane") +
                                uuid + "&ncrnd=1");
            (r && r->status == 200 ? answered : failed)++;
        });
    }
    // Waits up to 10 s until all 200 polls are held by the server, so the RSS read next includes
    // every waiting connection.
    server.waitForParkedPolls(clients, 10000);
    const long waiting = server.rssKb();
    httplib::Client probe("127.0.0.1", server.port());
    // The probe has its own connection; its latency shows whether the waiting polls hold up other
    // requests.
    const auto t0 = Clock::now();
    auto page = probe.Get("/en/faq/");
    const double latency = seconds(t0) * 1000;
    for (auto& t : threads)
        t.join();
    std::printf("long polls: %d clients waiting\n", clients);
    std::printf("  server RSS idle %.1f MiB, with %d waiting %.1f MiB (growth %.1f MiB, peak "
                "%.1f MiB)\n",
                idle / 1024.0, clients, waiting / 1024.0, (waiting - idle) / 1024.0,
                server.peakRssKb() / 1024.0);
    std::printf("  server threads %ld; a page request while they wait took %.1f ms (%s)\n",
                idleThreads, latency, page && page->status == 200 ? "200" : "failed");
    std::printf("  polls answered at their timeout: %d, failed: %d\n", answered.load(),
                failed.load());
}

// Pseudo-random bytes from a fixed seed, in blocks of 65,536 64-bit values (512 KiB), so the
// content is the same on every run; the last block is cut to the bytes still missing.
void writeRandomFile(const std::string& path, size_t size)
{
    std::ofstream out(path, std::ios::binary);
    std::mt19937_64 random(42);
    std::vector<uint64_t> block(1 << 16);
    size_t written = 0;
    while (written < size) {
        for (auto& v : block)
            v = random();
        const size_t n = std::min(size - written, block.size() * sizeof(uint64_t));
        out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(n));
        written += n;
    }
}

// Plain stream copy used as the baseline for the upload. A short last read is written by gcount,
// and closing the output is inside the timing so buffered bytes count.
double copySeconds(const std::string& from, const std::string& to)
{
    const auto t0 = Clock::now();
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary);
    std::vector<char> buf(1 << 16);
    while (in) {
        in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
        out.write(buf.data(), in.gcount());
    }
    out.close();
    return seconds(t0);
}

// Uploads 104,857,600 bytes as one multipart body streamed from disk, recording the server's peak
// RSS meanwhile and comparing the time with a disk copy of the same file.
void bigUpload(const std::string& dataDir)
{
    const size_t size = 104857600;
    const std::string file = dataDir + "/upload.bin";
    writeRandomFile(file, size);
    const double copy = copySeconds(file, dataDir + "/copy.bin");

    CloudServerProcess server;
    server.setDataDir(QString::fromStdString(dataDir + "/upload"));
    if (!server.start()) {
        std::printf("upload: server did not start\n");
        return;
    }
    const long before = server.rssKb();
    server.resetPeakRss();

    // The body is head, file bytes, tail, with B as the boundary named in the content type; its
    // total length is given up front.
    const std::string head = "--B\r\nContent-Disposition: form-data; name=\"file\"; "
                             "filename=\"upload.bin\"\r\nContent-Type: "
                             "application/octet-stream\r\n\r\n";
    const std::string tail = "\r\n--B--\r\n";
    std::ifstream in(file, std::ios::binary);
    std::vector<char> buf(256 * 1024);
    httplib::Client client("127.0.0.1", server.port());
    client.set_read_timeout(120, 0);
    client.set_write_timeout(120, 0);
    const auto t0 = Clock::now();
    auto result = client.Post(
        "/api/upload.php", head.size() + size + tail.size(),
        [&](size_t offset, size_t length, httplib::DataSink& sink) {
            // The provider picks its part by offset: inside the head it writes the rest of the
            // head, past the file it writes the rest of the tail, else it reads at most 256 KiB
            // more. The file part ignores the offset and continues from the stream position, so it
            // relies on chunks being requested in order.
            if (offset < head.size())
                return sink.write(head.data() + offset, head.size() - offset);
            if (offset >= head.size() + size)
                return sink.write(tail.data() + (offset - head.size() - size),
                                  tail.size() - (offset - head.size() - size));
            in.read(buf.data(), static_cast<std::streamsize>(std::min(length, buf.size())));
            return sink.write(buf.data(), static_cast<size_t>(in.gcount()));
        },
        "multipart/form-data; boundary=B");
    const double upload = seconds(t0);
    // Success is judged by the success field in the answer body, not by the status code.
    const bool ok = result && result->body.find("\"success\":\"true\"") != std::string::npos;
    const double mib = size / 1048576.0;
    std::printf("upload of 100 MiB on loopback: %s\n", ok ? "stored" : "FAILED");
    std::printf("  server RSS before %.1f MiB, peak while streaming %.1f MiB (growth %.1f MiB; "
                "target <= 32 MB)\n",
                before / 1024.0, server.peakRssKb() / 1024.0,
                (server.peakRssKb() - before) / 1024.0);
    // MiB/s is 100 over the seconds, e.g. 0.5 s gives 200 MiB/s; the last figure is upload time
    // over copy time.
    std::printf("  upload %.2f s = %.0f MiB/s; disk copy of the same file %.2f s = %.0f MiB/s "
                "(upload takes %.1fx the copy time)\n",
                upload, mib / upload, copy, mib / copy, upload / copy);
}

// Many small uploads one after the other: each is flushed to the disk with
// its folder entry before it is answered, which small files feel most.
void smallUploads(const std::string& dataDir)
{
    CloudServerProcess server;
    server.setDataDir(QString::fromStdString(dataDir + "/small"));
    if (!server.start()) {
        std::printf("small uploads: server did not start\n");
        return;
    }
    const int count = 300;
    const std::string body = "--B\r\nContent-Disposition: form-data; name=\"file\"; "
                             "filename=\"shot.png\"\r\nContent-Type: image/png\r\n\r\n" +
                             std::string(48 * 1024, 'p') + "\r\n--B--\r\n";
    httplib::Client client("127.0.0.1", server.port());
    int stored = 0;
    const auto t0 = Clock::now();
    for (int i = 0; i < count; ++i) {
        auto result = client.Post("/api/upload.php", body, "multipart/form-data; boundary=B");
        // Each bool adds 0 or 1, so stored counts the answers that report success.
        stored += result && result->body.find("\"success\":\"true\"") != std::string::npos;
    }
    const double took = seconds(t0);
    std::printf("small uploads: %d of 48 KiB one after the other, %d stored: %.2f s = %.1f ms "
                "each (flushed to the disk before each answer)\n",
                count, stored, took, took * 1000 / count);
}

// --- pictures whose headers promise more than they hold

std::string le32(int32_t v)
{
    // Four bytes, least significant first, e.g. 54 gives 0x36, 0, 0, 0.
    std::string b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[size_t(i)] = char((uint32_t(v) >> (8 * i)) & 0xff);
    return b;
}

// Only a header with the given width and height is built, with no pixel data after it.
std::string bmp(int32_t width, int32_t height)
{
    return "BM" + le32(54) + le32(0) + le32(54) + le32(40) + le32(width) + le32(height) +
           std::string("\x01\x00\x18\x00", 4) + le32(0) + le32(0) + le32(2835) + le32(2835) +
           le32(0) + le32(0);
}

std::string jpegWithoutScans(unsigned char frame, int width, int height)
{
    // Each segment is a marker and a two-byte length, high byte first, counting itself and the
    // payload, e.g. a 65-byte payload gives 67, written 0x00, 0x43.
    auto segment = [](unsigned char marker, const std::string& payload) {
        const size_t n = payload.size() + 2;
        return std::string{char(0xff), char(marker), char(n >> 8), char(n & 0xff)} + payload;
    };
    // Height and width take two bytes each, high byte first, e.g. 8000 gives 0x1f, 0x40; no scan
    // data comes before the end marker.
    std::string sof{8, char(height >> 8), char(height & 0xff), char(width >> 8), char(width & 0xff),
                    3};
    sof += std::string("\x01\x11\x00\x02\x11\x00\x03\x11\x00", 9);
    return std::string("\xff\xd8", 2) + segment(0xdb, std::string(1, '\0') + std::string(64, 1)) +
           segment(frame, sof) + std::string("\xff\xd9", 2);
}

void pictures(const std::string& dataDir)
{
    CloudServerProcess server;
    server.setDataDir(QString::fromStdString(dataDir + "/pictures"));
    if (!server.start()) {
        std::printf("pictures: server did not start\n");
        return;
    }
    struct Case {
        const char* label;
        std::string bytes;
        const char* name;
    };
    const std::vector<Case> cases = {
        {"BMP 16,000,000 x 2, no pixels (54 bytes)", bmp(16000000, 2), "wide.bmp"},
        {"BMP 2 x 16,000,000, no pixels (54 bytes)", bmp(2, 16000000), "tall.bmp"},
        {"progressive JPEG 8000 x 5000, no scans (92 bytes)", jpegWithoutScans(0xc2, 8000, 5000),
         "progressive.jpg"},
        {"baseline JPEG 64 x 64, no scans", jpegWithoutScans(0xc0, 64, 64), "noscan.jpg"},
    };
    std::printf("pictures: upload, then fetch the thumbnail (peak RSS target < 200 MB)\n");
    httplib::Client client("127.0.0.1", server.port());
    client.set_read_timeout(120, 0);
    for (const Case& c : cases) {
        const long before = server.rssKb();
        server.resetPeakRss();
        const auto t0 = Clock::now();
        httplib::MultipartFormDataItems items = {{"file", c.bytes, c.name, "image/x"}};
        auto up = client.Post("/api/upload.php", items);
        std::string thumb;
        // The id is the 24 characters after the 6-character id prefix; a missing answer or id
        // leaves the thumbnail empty, printed as FAILED.
        const size_t at = up ? up->body.find("\"id\":\"") : std::string::npos;
        if (at != std::string::npos) {
            auto t = client.Get("/t/" + up->body.substr(at + 6, 24) + ".png");
            thumb = t ? t->body : std::string();
        }
        const double took = seconds(t0);
        std::printf("  %-52s %s, %.2f s, peak RSS %.1f MiB (growth %.1f MiB)\n", c.label,
                    thumb.empty() ? "FAILED" : "answered", took, server.peakRssKb() / 1024.0,
                    (server.peakRssKb() - before) / 1024.0);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // mkdtemp replaces the trailing XXXXXX in place, hence the string's own buffer; each server
    // below gets a subdirectory of it.
    std::string dir = (std::filesystem::temp_directory_path() / "zorvane-bench-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        std::printf("no temporary directory\n");
        return 0;
    }
    // Ignoring SIGPIPE keeps a write to a connection the server has closed from ending the
    // program.
    signal(SIGPIPE, SIG_IGN);
    pictures(dir);
    longPolls(dir);
    bigUpload(dir);
    smallUploads(dir);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return 0;
}
