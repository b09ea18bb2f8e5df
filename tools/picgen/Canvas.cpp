/*
 * Owns a Cairo ARGB32 image surface with its drawing context and adds pixel work Cairo lacks: an
 * in-place box blur, a fade, and PNG or JPEG export. Each operation that touches raw bytes flushes
 * pending drawing first and marks the surface dirty afterwards, so drawing through Context()
 * before and after stays in step with the bytes.
 */
#include "Canvas.h"

#include <jpeglib.h>

#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <vector>

namespace picgen {

Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      context_(cairo_create(surface_)) {}

Canvas::~Canvas() {
    // The context is released first, then the surface it draws on.
    cairo_destroy(context_);
    cairo_surface_destroy(surface_);
}

namespace {

// One horizontal or vertical box pass over one byte channel, with a running sum.
void BoxPass(uint8_t* data, int count, int stride, int radius, std::vector<int>& line) {
    // Copies the channel out first, so every average reads original values while results are
    // written back in place.
    line.resize(count);
    for (int i = 0; i < count; ++i) line[i] = data[i * stride];
    const int window = 2 * radius + 1;
    int sum = 0;
    // Builds the window sum for position 0; indices outside the line are clamped, so the edge
    // pixel counts as repeated. With radius 1 and values 10, 20, 30 the sum starts at 10+10+20 =
    // 40.
    for (int i = -radius; i <= radius; ++i) sum += line[std::clamp(i, 0, count - 1)];
    for (int i = 0; i < count; ++i) {
        // Integer division truncates: 40/3 writes 13.
        data[i * stride] = static_cast<uint8_t>(sum / window);
        // Slides the window one step, adding the value entering at i+radius+1 and dropping the one
        // leaving at i-radius, both clamped. Continuing the example: 40+30-10 = 60 gives 20, then
        // 60+30-10 = 80 gives 26.
        sum += line[std::min(i + radius + 1, count - 1)] - line[std::max(i - radius, 0)];
    }
}

}  // namespace

void BlurSurface(cairo_surface_t* surface, int radius) {
    // A zero or negative radius leaves the surface untouched.
    if (radius <= 0) return;
    cairo_surface_flush(surface);
    uint8_t* data = cairo_image_surface_get_data(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // A8 holds one byte per pixel; any other format is treated as four interleaved bytes, each
    // blurred on its own, so alpha and premultiplied colour are averaged alike.
    const int channels = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_A8 ? 1 : 4;
    // Three box passes of a third of the radius each approach a Gaussian.
    const int pass = std::max(1, radius / 2);
    // One scratch buffer is reused by every pass.
    std::vector<int> line;
    for (int round = 0; round < 3; ++round) {
        // Horizontal pass: a row's bytes for one channel are channels apart.
        for (int y = 0; y < height; ++y)
            for (int c = 0; c < channels; ++c)
                BoxPass(data + y * stride + c, width, channels, pass, line);
        // Vertical pass: a column's bytes are one stride apart.
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c)
                BoxPass(data + x * channels + c, height, stride, pass, line);
    }
    cairo_surface_mark_dirty(surface);
}

void Canvas::Blur(int radius) { BlurSurface(surface_, radius); }

void Canvas::Fade(double factor) {
    cairo_surface_flush(surface_);
    uint8_t* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    // Only width_ * 4 bytes of each row are touched, skipping any stride padding.
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_ * 4; ++x) {
            uint8_t& byte = data[y * stride + x];
            // All four bytes are scaled, with results clamped to 0..255: factor 0.5 turns 200 into
            // 100, factor 2 turns 200 into 255.
            byte = static_cast<uint8_t>(std::clamp(byte * factor, 0.0, 255.0));
        }
    cairo_surface_mark_dirty(surface_);
}

bool Canvas::SavePng(const std::string& path) const {
    cairo_surface_flush(surface_);
    // Returns true only when Cairo reports success.
    return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

bool Canvas::SaveJpeg(const std::string& path, int quality) const {
    FILE* file = std::fopen(path.c_str(), "wb");
    // Fails before any libjpeg state is created if the file cannot be opened.
    if (!file) return false;
    cairo_surface_flush(surface_);
    const uint8_t* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);

    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(width_);
    info.image_height = static_cast<JDIMENSION>(height_);
    // Three components per pixel: alpha is dropped.
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);

    // Premultiplied colour is exactly the colour over black.
    std::vector<uint8_t> row(static_cast<size_t>(width_) * 3);
    while (info.next_scanline < info.image_height) {
        const uint32_t* pixels =
            reinterpret_cast<const uint32_t*>(data + info.next_scanline * stride);
        for (int x = 0; x < width_; ++x) {
            // ARGB32 pixels are native 32-bit words with alpha in the top byte, so shifts by 16, 8
            // and 0 pick red, green and blue.
            row[x * 3 + 0] = static_cast<uint8_t>(pixels[x] >> 16);
            row[x * 3 + 1] = static_cast<uint8_t>(pixels[x] >> 8);
            row[x * 3 + 2] = static_cast<uint8_t>(pixels[x]);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // A failing close, such as a failed final flush, turns into false.
    return std::fclose(file) == 0;
}

}  // namespace picgen
