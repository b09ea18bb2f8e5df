#pragma once

#include <cairo.h>

#include <string>

namespace picgen {

// A picture being drawn: a premultiplied ARGB surface with its Cairo context.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* Context() const { return context_; }
    cairo_surface_t* Surface() const { return surface_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Softens the whole picture (three box passes, close to a Gaussian of the radius).
    void Blur(int radius);
    // Multiplies every pixel's alpha (and so its premultiplied colour) by factor.
    void Fade(double factor);

    bool SavePng(const std::string& path) const;
    // JPEG has no alpha: the picture is written as it would look over black.
    bool SaveJpeg(const std::string& path, int quality) const;

private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* context_;
};

// Blurs any image surface in place (ARGB32 or A8).
void BlurSurface(cairo_surface_t* surface, int radius);

}  // namespace picgen
