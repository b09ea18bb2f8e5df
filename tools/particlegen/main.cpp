// Draws the particle pictures and the frame piece with Cairo:
//   textures/Particles/soft.png    a soft round dot (glows, dust, magic)
//   textures/Particles/spark.png   a bright streak along +x (oriented sparks)
//   textures/Particles/star.png    a four-pointed twinkle
//   textures/Particles/ring.png    a thin soft ring (waves, bubbles)
//   textures/Particles/light.jpg   a soft mote on black (the book menu adds it to the screen)
//   textures/Particles/dot.jpg     a smaller one, the sparks over a found difference
//   textures/FramePiece.png        the small pale-gold bead the frame outlines are made of
// Particles are white so that their colour parameters tint them. Usage: particlegen GAME_DIR
#include <cairo.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
// jpeglib needs size_t and FILE declared first.
#include <jpeglib.h>
#include <string>

namespace {

constexpr double kPi = 3.14159265358979323846;

void SoftDot(cairo_t* cr, int size) {
  const double c = size / 2.0;
  cairo_pattern_t* glow = cairo_pattern_create_radial(c, c, 0, c, c, c);
  cairo_pattern_add_color_stop_rgba(glow, 0.0, 1, 1, 1, 1.0);
  cairo_pattern_add_color_stop_rgba(glow, 0.25, 1, 1, 1, 0.75);
  cairo_pattern_add_color_stop_rgba(glow, 0.6, 1, 1, 1, 0.22);
  cairo_pattern_add_color_stop_rgba(glow, 1.0, 1, 1, 1, 0.0);
  cairo_set_source(cr, glow);
  cairo_paint(cr);
  cairo_pattern_destroy(glow);
}

void Spark(cairo_t* cr, int size) {
  const double c = size / 2.0;
  // A horizontal streak: bright core, soft ends.
  cairo_save(cr);
  cairo_translate(cr, c, c);
  // Squashes y to 0.16 so the circle of radius c becomes an ellipse c wide but only 0.16c tall
  // (5.12 px for size 64). The gradient is made after the scale, so it is squashed the same way.
  cairo_scale(cr, 1.0, 0.16);
  cairo_pattern_t* streak = cairo_pattern_create_radial(0, 0, 0, 0, 0, c);
  cairo_pattern_add_color_stop_rgba(streak, 0.0, 1, 1, 1, 1.0);
  cairo_pattern_add_color_stop_rgba(streak, 0.35, 1, 1, 1, 0.7);
  cairo_pattern_add_color_stop_rgba(streak, 1.0, 1, 1, 1, 0.0);
  cairo_set_source(cr, streak);
  cairo_arc(cr, 0, 0, c, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(streak);
  // Restoring the matrix here lets the head glow below be drawn round, not squashed.
  cairo_restore(cr);
  // A small round glow at the head.
  cairo_pattern_t* head = cairo_pattern_create_radial(c, c, 0, c, c, c * 0.3);
  cairo_pattern_add_color_stop_rgba(head, 0.0, 1, 1, 1, 0.9);
  cairo_pattern_add_color_stop_rgba(head, 1.0, 1, 1, 1, 0.0);
  cairo_set_source(cr, head);
  cairo_paint(cr);
  cairo_pattern_destroy(head);
}

void Star(cairo_t* cr, int size) {
  const double c = size / 2.0;
  SoftDot(cr, size);  // the halo
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_move_to(cr, c, c);
  // Nine vertices, with angles stepping π/4 from π/2. Even i are tips at 0.98c and odd i are
  // notches at 0.14c, giving four points. i = 8 lands on the same tip as i = 0, which closes the
  // outline.
  for (int i = 0; i <= 8; ++i) {
    const double a = kPi / 2 + i * kPi / 4;
    const double r = (i % 2 == 0) ? c * 0.98 : c * 0.14;
    cairo_line_to(cr, c + r * std::cos(a), c + r * std::sin(a));
  }
  cairo_close_path(cr);
  cairo_pattern_t* rays = cairo_pattern_create_radial(c, c, 0, c, c, c);
  cairo_pattern_add_color_stop_rgba(rays, 0.0, 1, 1, 1, 1.0);
  // The rays keep alpha 0.1 at their tips, so the points do not vanish into the halo.
  cairo_pattern_add_color_stop_rgba(rays, 1.0, 1, 1, 1, 0.1);
  cairo_set_source(cr, rays);
  cairo_fill(cr);
  cairo_pattern_destroy(rays);
}

void Ring(cairo_t* cr, int size) {
  const double c = size / 2.0;
  cairo_pattern_t* ring = cairo_pattern_create_radial(c, c, 0, c, c, c);
  // The centre is transparent. Alpha rises to the full-opacity band at 0.8 of the radius (25.6 px
  // for size 64), then drops to 0 at the edge, leaving a thin ring.
  cairo_pattern_add_color_stop_rgba(ring, 0.0, 1, 1, 1, 0.0);
  cairo_pattern_add_color_stop_rgba(ring, 0.62, 1, 1, 1, 0.05);
  cairo_pattern_add_color_stop_rgba(ring, 0.8, 1, 1, 1, 1.0);
  cairo_pattern_add_color_stop_rgba(ring, 0.92, 1, 1, 1, 0.3);
  cairo_pattern_add_color_stop_rgba(ring, 1.0, 1, 1, 1, 0.0);
  cairo_set_source(cr, ring);
  cairo_paint(cr);
  cairo_pattern_destroy(ring);
}

void FramePiece(cairo_t* cr, int size) {
  const double c = size / 2.0;
  // A soft gold halo with a faceted bead in the middle.
  cairo_pattern_t* halo = cairo_pattern_create_radial(c, c, 0, c, c, c);
  cairo_pattern_add_color_stop_rgba(halo, 0.0, 1.0, 0.93, 0.62, 0.9);
  cairo_pattern_add_color_stop_rgba(halo, 0.5, 1.0, 0.8, 0.35, 0.45);
  cairo_pattern_add_color_stop_rgba(halo, 1.0, 1.0, 0.7, 0.2, 0.0);
  cairo_set_source(cr, halo);
  cairo_paint(cr);
  cairo_pattern_destroy(halo);
  // The diamond's half-diagonal is half the centre distance, so for the 16 px piece (c = 8) its
  // points lie 4 px from the centre.
  const double r = c * 0.5;
  cairo_move_to(cr, c, c - r);
  cairo_line_to(cr, c + r, c);
  cairo_line_to(cr, c, c + r);
  cairo_line_to(cr, c - r, c);
  cairo_close_path(cr);
  // The gradient runs diagonally across the diamond's bounding box, from pale at the top left to
  // deep gold at the bottom right, which gives the facet shading.
  cairo_pattern_t* bead = cairo_pattern_create_linear(c - r, c - r, c + r, c + r);
  cairo_pattern_add_color_stop_rgba(bead, 0.0, 1.0, 0.98, 0.85, 1.0);
  cairo_pattern_add_color_stop_rgba(bead, 1.0, 0.85, 0.62, 0.22, 1.0);
  cairo_set_source(cr, bead);
  cairo_fill(cr);
  cairo_pattern_destroy(bead);
}

bool Write(const std::string& path, int size, void (*draw)(cairo_t*, int)) {
  // A new ARGB32 surface starts fully transparent, so only what draw paints shows in the PNG.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(surface);
  draw(cr, size);
  cairo_destroy(cr);
  const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  // Returns false and reports the path on any PNG write failure.
  if (!ok) std::fprintf(stderr, "particlegen: cannot write %s\n", path.c_str());
  return ok;
}

// A JPEG of the picture over black (the format has no alpha).
bool WriteJpeg(const std::string& path, int size, void (*draw)(cairo_t*, int)) {
  // RGB24 has no alpha channel. Painting it black first means the white picture drawn over it
  // fades to black instead of to transparency.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size, size);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  draw(cr, size);
  cairo_destroy(cr);
  // Cairo requires a flush before its pixel memory is read directly, as the loop below does.
  cairo_surface_flush(surface);
  FILE* f = std::fopen(path.c_str(), "wb");
  bool ok = f != nullptr;
  if (f) {
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, f);
    info.image_width = size;
    info.image_height = size;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // Quality 95; the TRUE forces baseline quantisation tables.
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // One packed RGB row buffer, reused for every scanline.
    std::string row(size_t(size) * 3, '\0');
    while (info.next_scanline < info.image_height) {
      // Rows are addressed with cairo's stride, which may be wider than size * 4. Each RGB24 pixel
      // is a native-endian 32-bit word 0x00RRGGBB, and the shifts pull out R, G and B in order.
      const uint32_t* px = reinterpret_cast<const uint32_t*>(data + stride * info.next_scanline);
      for (int x = 0; x < size; ++x) {
        row[size_t(x) * 3] = char((px[x] >> 16) & 0xFF);
        row[size_t(x) * 3 + 1] = char((px[x] >> 8) & 0xFF);
        row[size_t(x) * 3 + 2] = char(px[x] & 0xFF);
      }
      JSAMPROW rows[1] = {reinterpret_cast<JSAMPROW>(&row[0])};
      jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Success depends on the file closing cleanly, since buffered data is written at close.
    ok = std::fclose(f) == 0;
  }
  cairo_surface_destroy(surface);
  if (!ok) std::fprintf(stderr, "particlegen: cannot write %s\n", path.c_str());
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  // Exactly one argument, the game directory, is required; otherwise the program exits with status
  // 2.
  if (argc != 2) {
    std::fprintf(stderr, "usage: particlegen GAME_DIR\n");
    return 2;
  }
  const std::string game = argv[1];
  // The mkdir results are not checked. A directory that already exists is fine, and any other
  // failure shows up as write errors below.
  mkdir((game + "/textures").c_str(), 0755);
  const std::string particles = game + "/textures/Particles";
  mkdir(particles.c_str(), 0755);
  bool ok = Write(particles + "/soft.png", 64, SoftDot);
  // The call comes before `&& ok` so every file is still attempted after an earlier failure. Once
  // ok is false, it stays false.
  ok = Write(particles + "/spark.png", 64, Spark) && ok;
  ok = Write(particles + "/star.png", 64, Star) && ok;
  ok = Write(particles + "/ring.png", 64, Ring) && ok;
  ok = WriteJpeg(particles + "/light.jpg", 64, SoftDot) && ok;
  ok = WriteJpeg(particles + "/dot.jpg", 32, SoftDot) && ok;
  ok = Write(game + "/textures/FramePiece.png", 16, FramePiece) && ok;
  // Exits 1 if any picture failed to be written.
  return ok ? 0 : 1;
}
