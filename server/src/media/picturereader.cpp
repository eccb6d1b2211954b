// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/picturereader.h"

#include "media/shrinker.h"

#include <jpeglib.h>
#include <png.h>
#include <stb_image.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace picturereader {

namespace {

// Owns the FILE opened for binary reading and closes it on every return path of read(), including
// after a decoder fails. f stays null when fopen failed, and read() checks that before any decoder
// runs.
struct File {
    explicit File(const std::string& path) : f(std::fopen(path.c_str(), "rb")) {}
    ~File()
    {
        if (f)
            std::fclose(f);
    }
    FILE* f;
};

// Copies the shrinker's small size and pixels into the caller's Small; read() calls it only after
// a decoder reported success.
void finish(const Shrinker& shrinker, Small& out)
{
    out.width = shrinker.width();
    out.height = shrinker.height();
    out.rgba = shrinker.pixels();
}

// What a decoder builds. It lives in the caller's frame, so that nothing
// with a destructor is skipped when the C libraries jump out on an error.
struct Job {
    // Side of the square the result must fit; read() sets it before any decoder runs.
    int box = 0;
    // Created by a decoder once the picture's size is known. It stays null when decoding fails
    // before that point, which read() treats as failure.
    std::unique_ptr<Shrinker> shrinker;
    // One row, or the whole picture for interlaced PNG, reused across rows instead of allocated
    // per row.
    std::vector<unsigned char> buffer;
};

// --- JPEG

struct JpegError {
    // mgr must be the first member: libjpeg hands back a pointer to it, and the callbacks cast
    // that pointer back to the whole JpegError.
    jpeg_error_mgr mgr;
    jmp_buf jump;
};

// Replaces libjpeg's error_exit, which must not return. It jumps to the setjmp in decodeJpeg,
// which destroys the decompressor and returns false.
void jpegFail(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

void jpegMessage(j_common_ptr info, int level)
{
    // A warning means damaged or missing data: the picture is refused.
    if (level < 0)
        std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

bool decodeJpeg(FILE* file, Job& job)
{
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.mgr);
    error.mgr.error_exit = jpegFail;
    error.mgr.emit_message = jpegMessage;
    jpeg_create_decompress(&info);
    // Every later libjpeg error, and every warning, lands here with setjmp returning 1. Only the
    // decompressor needs cleaning up here, because everything else lives in job.
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.mem->max_memory_to_use = kJpegMemory;
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    // The streamed limit applies because only one row is held at a time. For example, 9000 x 8000
    // = 72 million pixels is refused.
    if (!sizeAllowed(info.image_width, info.image_height, kMaxStreamedPixels)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // The largest reduction that still covers the box.
    const unsigned box = unsigned(job.box);
    info.scale_num = 1;
    info.scale_denom = 1;
    // For 4000 x 3000 with a box of 200, 4000/8 = 500 and 3000/8 = 375 both reach 200. libjpeg
    // therefore decodes at 500 x 375, and the shrinker does the rest. When no factor keeps both
    // sides at least box, the picture is decoded at full size.
    for (unsigned denom : {8u, 4u, 2u}) {
        if (info.image_width / denom >= box && info.image_height / denom >= box) {
            info.scale_denom = denom;
            break;
        }
    }
    // Print-ready pictures come as CMYK (stored inverted, as Adobe writes it).
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    // CMYK is converted by hand below; every other colour space is requested as RGBA, so the row
    // already matches what the shrinker reads.
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    job.shrinker =
        std::make_unique<Shrinker>(int(info.output_width), int(info.output_height), job.box);
    // Four bytes per output pixel in either colour space.
    job.buffer.resize(size_t(info.output_width) * 4);
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[1] = {job.buffer.data()};
        // A row that is not delivered stops the loop. The shrinker then holds fewer rows than the
        // picture has, and complete() makes the call return false.
        if (jpeg_read_scanlines(&info, rows, 1) != 1)
            break;
        if (cmyk) {
            for (size_t x = 0; x < info.output_width; ++x) {
                unsigned char* p = &job.buffer[x * 4];
                // Inverted values hold 255 minus the ink, so multiplying by the inverted K gives
                // RGB directly. For example, C stored as 200 with K stored as 128 gives 200 * 128
                // / 255 = 100.
                const unsigned k = p[3];
                p[0] = static_cast<unsigned char>(p[0] * k / 255);
                p[1] = static_cast<unsigned char>(p[1] * k / 255);
                p[2] = static_cast<unsigned char>(p[2] * k / 255);
                p[3] = 255;
            }
        }
        job.shrinker->addRow(job.buffer.data());
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return job.shrinker->complete();
}

// --- PNG

void pngFail(png_structp png, png_const_charp)
{
    // libpng requires that the error callback not return; this jumps to the setjmp in decodePng.
    png_longjmp(png, 1);
}

// Warnings are ignored here, whereas the JPEG path refuses on any warning.
void pngWarning(png_structp, png_const_charp) {}

bool decodePng(FILE* file, Job& job)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFail, pngWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    // This is also where every later libpng error lands. info may be null when its creation
    // failed, so only what exists is destroyed.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return false;
    }
    // libpng refuses sides above kMaxSide while reading the header, before sizeAllowed is reached.
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_set_chunk_malloc_max(png, 8 * 1024 * 1024);
    png_init_io(png, file);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const bool interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    // Interlaced pictures are held whole below, so they get the smaller limit.
    if (!sizeAllowed(width, height, interlaced ? kMaxHeldPixels : kMaxStreamedPixels)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // These transforms turn palette, grey, low-bit and 16-bit pictures into 8-bit RGBA with a
    // filler alpha of 255.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const size_t stride = size_t(width) * 4;
    // Guards the assumption that every row is exactly width * 4 bytes before any buffer is sized
    // from it.
    if (png_get_rowbytes(png, info) != stride) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    job.shrinker = std::make_unique<Shrinker>(int(width), int(height), job.box);
    // passes is 1 without interlacing. With interlacing, every pass reads every row so libpng can
    // fill the whole buffer in place.
    if (passes == 1) {
        job.buffer.assign(stride, 0);
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(png, job.buffer.data(), nullptr);
            job.shrinker->addRow(job.buffer.data());
        }
    } else {
        // Interlaced pictures arrive in passes over the whole picture.
        job.buffer.assign(stride * height, 0);
        for (int pass = 0; pass < passes; ++pass)
            for (png_uint_32 y = 0; y < height; ++y)
                png_read_row(png, job.buffer.data() + stride * y, nullptr);
        for (png_uint_32 y = 0; y < height; ++y)
            job.shrinker->addRow(job.buffer.data() + stride * y);
    }
    // The picture must end properly: a cut-off file is refused.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return job.shrinker->complete();
}

// --- GIF and BMP, held whole (both are small within the limits)

// The sides of a BMP from its header; a negative height means the rows are
// stored top-down. Uncompressed pictures must hold all their rows.
bool bmpHeaderFits(FILE* file, long long fileSize)
{
    // These 30 bytes are the 14-byte file header plus the start of the info header; offset is
    // where the pixel data begins.
    unsigned char h[30] = {};
    if (std::fread(h, 1, sizeof h, file) != sizeof h)
        return false;
    auto le32 = [&](int at) {
        return uint32_t(h[at]) | uint32_t(h[at + 1]) << 8 | uint32_t(h[at + 2]) << 16 |
               uint32_t(h[at + 3]) << 24;
    };
    const uint32_t offset = le32(10), headerSize = le32(14);
    long long width = 0, height = 0, bits = 0;
    // A 12-byte header has 16-bit sides and no compression field.
    if (headerSize == 12) {
        width = h[18] | h[19] << 8;
        height = h[20] | h[21] << 8;
        bits = h[24] | h[25] << 8;
    } else {
        width = int32_t(le32(18));
        height = int32_t(le32(22));
        bits = h[28] | h[29] << 8;
        if (height < 0)
            height = -height;
    }
    if (!sizeAllowed(width, height, kMaxHeldPixels))
        return false;
    unsigned char compression[4] = {};
    uint32_t method = 0;
    // The compression field follows the 30 bytes already read. Core headers have none and count as
    // method 0.
    if (headerSize > 12 && std::fread(compression, 1, 4, file) == 4)
        method = uint32_t(compression[0]) | uint32_t(compression[1]) << 8;
    // BI_RGB and BI_BITFIELDS store every row, padded to four bytes.
    if (method == 0 || method == 3) {
        // For example, 24 bits at width 3: (72 + 31) / 32 = 3, times 4 gives 12 bytes, so 9 bytes
        // of pixels are padded to 12.
        const long long stride = ((width * bits + 31) / 32) * 4;
        // A file too short to hold all its rows is refused before stb_image reads it.
        if (offset + stride * height > fileSize)
            return false;
    }
    return true;
}

// stb_image opens the path itself; the already open file serves only the size and the BMP header
// checks.
bool decodeHeld(const std::string& path, const std::string& mime, FILE* file, Job& job)
{
    std::fseek(file, 0, SEEK_END);
    const long long fileSize = std::ftell(file);
    std::rewind(file);
    if (mime == "image/bmp" && !bmpHeaderFits(file, fileSize))
        return false;
    int w = 0, h = 0, comp = 0;
    // stbi_info reads only the header, so the limit applies before any pixels are allocated.
    if (!stbi_info(path.c_str(), &w, &h, &comp) ||
        !sizeAllowed(std::abs(w), std::abs(h), kMaxHeldPixels))
        return false;
    // With 4 requested channels, stbi_load returns RGBA. stbi_image_free releases it on every
    // return.
    std::unique_ptr<unsigned char, void (*)(void*)> pixels(
        stbi_load(path.c_str(), &w, &h, &comp, 4), stbi_image_free);
    if (!pixels || w <= 0 || h <= 0)
        return false;
    job.shrinker = std::make_unique<Shrinker>(w, h, job.box);
    for (int y = 0; y < h; ++y)
        job.shrinker->addRow(pixels.get() + size_t(y) * w * 4);
    return true;
}

} // namespace

// Each side is at most kMaxSide = 16384 before the product is taken, so width * height fits in
// long long. Zero and negative sides are refused.
bool sizeAllowed(long long width, long long height, long long maxPixels)
{
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
           width * height <= maxPixels;
}

bool read(const std::string& path, const std::string& mime, int box, Small& out)
{
    File file(path);
    if (!file.f)
        return false;
    Job job;
    job.box = box;
    bool ok = false;
    if (mime == "image/jpeg")
        ok = decodeJpeg(file.f, job);
    else if (mime == "image/png")
        ok = decodePng(file.f, job);
    else if (mime == "image/gif" || mime == "image/bmp")
        ok = decodeHeld(path, mime, file.f, job);
    // An unsupported mime leaves ok false. A decoder that built no shrinker is refused as well.
    if (!ok || !job.shrinker)
        return false;
    finish(*job.shrinker, out);
    return true;
}

} // namespace picturereader
