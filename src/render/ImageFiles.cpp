/*
 * Reads JPEG, TGA and PNG pictures into a per-thread scratch buffer as bottom-up rows of BGRA,
 * four bytes per pixel, and can save that buffer back as a PNG. LoadImageFile tries three sources
 * in order: a picture handed over with OfferDecodedPicture (such as one DecodeImageFile produced),
 * then the prepared-picture source, then the file itself through ReadImageFile. ReadImageFile
 * picks a decoder by the name's last three letters; in JPEG-pair mode it instead rebuilds the
 * picture from a colour JPEG and a grey alpha JPEG. PadImageToPowerOfTwo must follow the load it
 * belongs to, because that load sets g_prePadded, which tells it whether the picture was already
 * padded. A name-keyed size cache, kept in GfxFileInfo.xml, lets ReadImageInfo answer without
 * decoding.
 */
#include "render/ImageFiles.h"

#include <jpeglib.h>
#include <png.h>
#include <tinyxml.h>

#include <malloc.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

#include "kernel/ErrorReport.h"
#include "kernel/HtmlLog.h"
#include "kernel/SaveFile.h"
#include "kernel/Xml.h"
#include "kernel/StartupSettings.h"
#include "platform/Cp1251.h"
#include "platform/Files.h"

namespace {

// The most memory one ancillary PNG chunk (text, colour profile) may take.
constexpr png_alloc_size_t kMaxPngChunkBytes = 8u << 20;
// When true, ReadImageFile and ReadImageInfo read tga and png names from JPEG pairs and jpg names
// through JpegPairsPlainName; ApplyStartupImageSettings sets it from the startup settings.
bool g_jpegPairs = false;
// The padded picture taken from an offer, while it is the image scratch buffer's content.
struct PrePadded {
  // Only an address and a size to compare with the scratch buffer; PadImageToPowerOfTwo never
  // reads through the pointer.
  const uint8_t* pixels = nullptr;
  int width = 0, height = 0;
};
// Per thread, like the scratch buffer it points into. TakeOfferedPicture sets it, LoadImageFile
// clears it before a file read, and PadImageToPowerOfTwo reads it and clears it, so each mark
// serves one pad.
thread_local PrePadded g_prePadded;
// Set while a worker decodes: a picture it cannot read is reported by the load that reads
// it again on the loading thread.
thread_local bool t_quiet = false;

// The three report helpers differ only in where the text goes; all of them stay silent while
// t_quiet is set.
void Report(const std::string& caption, const std::string& text) {
  if (!t_quiet) ReportError(caption, text);
}
void LogLine(const std::string& text) {
  if (!t_quiet) LogError(text);
}
void LogErrorLine(const std::string& text) {
  if (!t_quiet) Log().WriteError("ERROR", text);
}

// Compares only the last three characters, in exactly one of the two given cases: "a.Jpg" matches
// neither "jpg" nor "JPG". No dot is checked, so "xjpg" matches too.
bool EndsWith(const std::string& name, const char* lower, const char* upper) {
  if (name.size() < 3) return false;
  std::string tail = name.substr(name.size() - 3);
  return tail == lower || tail == upper;
}

// Drops the last four characters, taken to be a dot and a three-letter extension: "tex\\wall.tga"
// gives "tex\\wall". A name shorter than four gives an empty stem.
std::string Stem(const std::string& name) {
  return name.size() >= 4 ? name.substr(0, name.size() - 4) : std::string();
}

// Returns null when the resolved path cannot be opened; callers test for that.
FILE* OpenForReading(const std::string& fileName) {
  return std::fopen(Files::ResolvePath(fileName).c_str(), "rb");
}

// Lets FilePtr close the file on every return path, including the error branches reached through
// setjmp.
struct FileCloser {
  void operator()(FILE* f) const {
    if (f) std::fclose(f);
  }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// Both sides must lie in 1..kMaxPictureSide. Taking long lets the decoders' unsigned header fields
// arrive unchanged.
bool SizeAcceptable(long width, long height) {
  return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide;
}

// ---- JPEG ----

struct JpegError {
  // Must stay the first member: jpeg_std_error returns the address of this member, and
  // JpegErrorExit casts that pointer back to the whole JpegError.
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// libjpeg requires that error_exit never return. This handler formats the library's message into
// the buffer and jumps back to the setjmp in DecodeJpeg or JpegHeaderSize; those branches destroy
// the decompressor.
void JpegErrorExit(j_common_ptr info) {
  JpegError* error = reinterpret_cast<JpegError*>(info->err);
  (*info->err->format_message)(info, error->message);
  std::longjmp(error->jump, 1);
}

// Drops warnings and trace messages, so the library prints nothing for them.
void JpegQuiet(j_common_ptr, int) {}

const std::string& JpegCaption() {
  // Built once and returned by reference, so each report reuses the same caption.
  static const std::string caption = W("Ошибка JPEG");
  return caption;
}

// Decodes a JPEG to the start of the scratch buffer given, rows bottom-up, as grey (1 byte)
// or RGB (3 bytes) per pixel. Reports a missing, broken or oversize file.
bool DecodeJpeg(const std::string& fileName, bool grey, PixelScratch& into, int& width,
                int& height, int& components) {
  FilePtr file(OpenForReading(fileName));
  // A missing file is reported here, before any library state exists, so there is nothing to
  // destroy.
  if (!file) {
    Report(JpegCaption(), "Can't open file " + fileName + ".");
    return false;
  }
  jpeg_decompress_struct info;
  JpegError error;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = JpegErrorExit;
  error.manager.emit_message = JpegQuiet;
  error.message[0] = 0;
  // setjmp returns nonzero only when JpegErrorExit jumps back. Any library failure during the
  // calls below lands here with the message already formatted.
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    Report(JpegCaption(), "Can't load texture " + fileName + ". " + error.message);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, file.get());
  jpeg_read_header(&info, TRUE);
  // With grey set, the library converts any input to one channel, as the alpha half of a pair
  // needs. Otherwise grey files stay grey, three-component files become RGB, and anything else
  // (such as four-component files) is refused.
  if (grey) {
    info.out_color_space = JCS_GRAYSCALE;
  } else if (info.jpeg_color_space == JCS_GRAYSCALE) {
    info.out_color_space = JCS_GRAYSCALE;
  } else if (info.num_components == 3) {
    info.out_color_space = JCS_RGB;
  } else {
    jpeg_destroy_decompress(&info);
    Report(JpegCaption(), "Can't load texture " + fileName +
                                   ". Only grey and colour JPEG pictures are supported.");
    return false;
  }
  // Checked after the header and before decompression starts, so an oversize claim never reaches
  // the Reserve below.
  if (!SizeAcceptable(info.image_width, info.image_height)) {
    jpeg_destroy_decompress(&info);
    Report(JpegCaption(), "Can't load texture " + fileName + ". The picture is too large.");
    return false;
  }
  jpeg_start_decompress(&info);
  width = int(info.output_width);
  height = int(info.output_height);
  components = info.output_components;
  // One byte per component: a 100 x 50 RGB picture has 300-byte rows, and 15000 bytes are
  // reserved.
  size_t rowBytes = size_t(width) * components;
  uint8_t* rows = into.Reserve(rowBytes * height);
  // The first scanline is the top of the picture: it goes to the last row.
  while (info.output_scanline < info.output_height) {
    // For a picture 50 rows high, scanline 0 goes to row 49 and scanline 49 goes to row 0.
    JSAMPROW row = rows + rowBytes * (height - 1 - info.output_scanline);
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

// Grey or RGB pixels at the start of ImageScratch -> BGRA with the given alpha, in place: from
// the last pixel back, a pixel's four bytes never cover input not yet read, so a picture
// needs one buffer instead of two.
void ExpandToBgra(int width, int height, int components, uint8_t alpha) {
  const size_t count = size_t(width) * height;
  uint8_t* pixels = ImageScratch().Reserve(count * 4);
  // k-- > 0 walks from count-1 down to 0 without wrapping the unsigned index; with count 0 the
  // loop never runs.
  for (size_t k = count; k-- > 0;) {
    const uint8_t* in = pixels + k * size_t(components);
    // For a grey picture, pixel 2 reads byte 2 and writes bytes 8..11. For an RGB picture it reads
    // bytes 6..8.
    const uint8_t r = in[0];
    const uint8_t g = components == 3 ? in[1] : r;
    const uint8_t b = components == 3 ? in[2] : r;
    uint8_t* out = pixels + 4 * k;
    out[0] = b;
    out[1] = g;
    out[2] = r;
    out[3] = alpha;
  }
}

// ---- PNG ----

struct PngReader {
  png_structp png = nullptr;
  png_infop info = nullptr;
  // Frees libpng's structures when the function returns, whether it returns normally or from the
  // setjmp branch. info is passed only when it was created.
  ~PngReader() {
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  }
};

// libpng requires that its error handler not return. This handler ignores the text and jumps to
// the setjmp that the caller placed on png_jmpbuf.
void PngErrorExit(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWarning(png_structp, png_const_charp) {}

// Steps shared by the reader and the size query: open, check the signature, make the
// structures. Logs the program's error lines.
bool OpenPng(const std::string& fileName, FilePtr& file, PngReader& reader) {
  file.reset(OpenForReading(fileName));
  // A file that cannot be opened returns quietly; only a bad signature or a failed allocation is
  // logged.
  if (!file) return false;
  png_byte signature[8];
  // The eight bytes are consumed here, which is why both callers then tell libpng, with
  // png_set_sig_bytes, that the signature has already been read.
  if (std::fread(signature, 1, 8, file.get()) != 8 || png_sig_cmp(signature, 0, 8) != 0) {
    LogErrorLine("Can't load texture " + fileName + ". Error while opening file.");
    return false;
  }
  reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngErrorExit, PngWarning);
  if (!reader.png) {
    LogErrorLine("Can't load texture " + fileName +
                 ". Error while allocating memory for reading data.");
    return false;
  }
  reader.info = png_create_info_struct(reader.png);
  if (!reader.info) {
    LogErrorLine("Can't load texture " + fileName + ". Error while reading texture info.");
    return false;
  }
  // A header that declares more than kMaxPictureSide on either side fails inside png_read_info,
  // through PngErrorExit.
  png_set_user_limits(reader.png, kMaxPictureSide, kMaxPictureSide);
  // A text or profile chunk may claim gigabytes in a file of a few bytes.
  png_set_chunk_malloc_max(reader.png, kMaxPngChunkBytes);
  // The cap above does not reach every chunk reader (some allocate and clear the claimed
  // length first), and no picture needs these chunks: they are skipped unread, so a false
  // length only runs into the end of the file.
  static const png_byte kUnusedChunks[] = "tEXt\0zTXt\0iTXt\0iCCP\0sPLT\0eXIf\0pCAL\0sCAL\0";
  // Each entry is four letters and a NUL. The literal is 41 bytes with its final NUL, and (41 - 1)
  // / 5 gives the 8 chunk names.
  png_set_keep_unknown_chunks(reader.png, PNG_HANDLE_CHUNK_NEVER, kUnusedChunks,
                              static_cast<int>((sizeof kUnusedChunks - 1) / 5));
  return true;
}

}  // namespace

PixelScratch& ImageScratch() {
  // One buffer per thread, so a worker's decode never touches the loading thread's picture. Every
  // loader writes its result here.
  thread_local PixelScratch scratch;
  return scratch;
}

PixelScratch& DecodeScratch() {
  // The second per-thread buffer, which holds the alpha JPEG of a pair while the colour picture
  // sits in ImageScratch.
  thread_local PixelScratch scratch;
  return scratch;
}

void ReleaseImageScratch() {
  // Skips the trim when nothing is held.
  if (ImageScratch().Size() == 0 && DecodeScratch().Size() == 0) return;
  ImageScratch().Release();
  DecodeScratch().Release();
  // Loading leaves the heap full of freed pictures and decoder state: give it back.
  malloc_trim(0);
}

void SetJpegPairs(bool on) { g_jpegPairs = on; }
bool JpegPairs() { return g_jpegPairs; }

// Copies the jpegPairImages startup setting into the pair-mode flag.
void ApplyStartupImageSettings() { SetJpegPairs(GetStartupSettings().jpegPairImages); }

// Returns the smallest power of two not below n. It stops at 1 << 30 so p never overflows int: 300
// gives 512, 512 stays 512, and 0 or a negative gives 1.
int NextPowerOfTwo(int n) {
  int p = 1;
  while (p < n && p < (1 << 30)) p <<= 1;
  return p;
}

bool FileExists(const std::string& fileName) {
  // Here "exists" means the resolved path can be opened for reading.
  FilePtr file(OpenForReading(fileName));
  return file != nullptr;
}

// ---- Dispatch ----

std::string JpegPairsPlainName(const std::string& fileName) {
  // In pair mode a .jpg has no alpha file and is read from its _base.jpg, so "ui\\logo.jpg"
  // becomes "ui\\logo_base.jpg". The three screens below keep their own names, and a non-jpg name
  // gives an empty string.
  if (!EndsWith(fileName, "jpg", "JPG")) return std::string();
  if (fileName == "..\\screenbranding\\loading.jpg" ||
      fileName == "..\\screenbranding\\splash2.jpg" ||
      fileName == "..\\screenbranding\\splash3.jpg")
    return fileName;
  return Stem(fileName) + "_base.jpg";
}

namespace {

std::map<std::string, DecodedPicture>& OfferedPictures() {
  // A single map for the whole program, keyed by file name. Each entry is used once, when it is
  // taken.
  static std::map<std::string, DecodedPicture> offered;
  return offered;
}

// The picture offered for the file, moved into the image scratch buffer; a padded one only
// for a load that pads it next.
bool TakeOfferedPicture(ImageInfo& image, const std::string& fileName, bool padsNext) {
  auto& offered = OfferedPictures();
  auto found = offered.find(fileName);
  // A padded picture fits only a load that pads next, because it keeps its unpadded size until
  // PadImageToPowerOfTwo recognises it. Otherwise it stays in the map and the caller falls back.
  if (found == offered.end() || (found->second.padded && !padsNext)) return false;
  DecodedPicture& picture = found->second;
  image.width = picture.width;
  image.height = picture.height;
  image.bytesPerPixel = 4;
  image.hasAlpha = picture.hasAlpha;
  // Moves the vector into the scratch buffer, so the pixels are not copied.
  ImageScratch().Adopt(std::move(picture.pixels));
  // Records the adopted address and the unpadded size; PadImageToPowerOfTwo compares them to skip
  // padding.
  g_prePadded = picture.padded ? PrePadded{ImageScratch().Data(), picture.width, picture.height}
                               : PrePadded{};
  offered.erase(found);
  return true;
}

bool ReadImageFile(ImageInfo& image, const std::string& fileName);

PreparedPictureSource& PreparedSource() {
  // Empty until SetPreparedPictureSource is called; LoadImageFile tests it before each call.
  static PreparedPictureSource source;
  return source;
}

}  // namespace

bool LoadImageFile(ImageInfo& image, const std::string& fileName, bool padsNext) {
  if (TakeOfferedPicture(image, fileName, padsNext)) return true;
  DecodedPicture prepared;
  // A prepared picture goes through the offer map so it meets the same padded-versus-padsNext
  // rule. If it is padded and padsNext is false, it stays offered and the file is read instead.
  if (PreparedSource() && PreparedSource()(fileName, padsNext, prepared)) {
    OfferDecodedPicture(fileName, std::move(prepared));
    if (TakeOfferedPicture(image, fileName, padsNext)) return true;
  }
  // Cleared before a file read, so an earlier mark cannot make PadImageToPowerOfTwo skip padding
  // this fresh picture.
  g_prePadded = PrePadded{};
  return ReadImageFile(image, fileName);
}

void OfferDecodedPicture(const std::string& fileName, DecodedPicture picture) {
  // Offering the same name again replaces the earlier picture.
  OfferedPictures()[fileName] = std::move(picture);
}

void DropOfferedPictures() { OfferedPictures().clear(); }

void SetPreparedPictureSource(PreparedPictureSource source) { PreparedSource() = std::move(source); }

bool DecodeImageFile(const std::string& fileName, bool padToPowerOfTwo,
                     DecodedPicture& picture) {
  // Failures stay unreported here; a later load of the same file on the loading thread reports
  // them.
  t_quiet = true;
  ImageInfo image;
  const bool read = ReadImageFile(image, fileName);
  t_quiet = false;
  if (read) {
    picture.width = image.width;
    picture.height = image.height;
    picture.hasAlpha = image.hasAlpha;
    picture.padded = padToPowerOfTwo;
    // The picture is padded on this thread, but width and height keep the unpadded size;
    // TakeOfferedPicture passes those on, and the pad then only updates the size.
    if (padToPowerOfTwo) PadImageToPowerOfTwo(image);
    picture.pixels = ImageScratch().Take();
    // Cuts the taken buffer to exactly the picture's bytes: 300 x 200 padded to 512 x 256 keeps
    // 512 * 256 * 4 = 524288.
    picture.pixels.resize(size_t(image.width) * image.height * 4);
  }
  // Both buffers are emptied, so a decoding thread holds no picture between decodes.
  ImageScratch().Release();
  DecodeScratch().Release();
  return read;
}

namespace {

bool ReadImageFile(ImageInfo& image, const std::string& fileName) {
  // In pair mode tga and png come from two JPEGs, and jpg from its plain name. Any other name
  // fails, msk included.
  if (g_jpegPairs) {
    if (EndsWith(fileName, "tga", "TGA") || EndsWith(fileName, "png", "PNG"))
      return LoadJpegPair(image, fileName);
    if (EndsWith(fileName, "jpg", "JPG")) {
      image.hasAlpha = false;
      return ReadJpegFile(image, JpegPairsPlainName(fileName));
    }
    return false;
  }
  if (EndsWith(fileName, "jpg", "JPG")) {
    image.hasAlpha = false;
    return ReadJpegFile(image, fileName);
  }
  if (EndsWith(fileName, "tga", "TGA")) {
    image.hasAlpha = true;
    return ReadTgaFile(image, fileName);
  }
  if (EndsWith(fileName, "png", "PNG")) return ReadPngFile(image, fileName);
  // Outside pair mode a .msk is read as a pair without a suffix: "a.msk" reads "a_base.jpg" and
  // "a_alpha.jpg".
  if (EndsWith(fileName, "msk", "MSK")) return LoadJpegPair(image, fileName);
  return false;
}

}  // namespace

// ---- JPEG ----

bool ReadJpegFile(ImageInfo& image, const std::string& fileName) {
  int width = 0, height = 0, components = 0;
  if (!DecodeJpeg(fileName, false, ImageScratch(), width, height, components)) {
    image.MarkUnloaded();
    return false;
  }
  // Grey pictures are expanded too: everything that reaches a texture is BGRA.
  ExpandToBgra(width, height, components, 255);
  image.width = width;
  image.height = height;
  image.bytesPerPixel = 4;
  return true;
}

// "tex\\tree.png" gives "tex\\tree_png_base.jpg" and "tex\\tree_png_alpha.jpg". A name that is
// neither png nor tga gets no suffix.
void JpegPairNames(const std::string& fileName, std::string& base, std::string& alpha) {
  std::string suffix;
  if (EndsWith(fileName, "png", "PNG"))
    suffix = "_png";
  else if (EndsWith(fileName, "tga", "TGA"))
    suffix = "_tga";
  std::string stem = Stem(fileName) + suffix;
  base = stem + "_base.jpg";
  alpha = stem + "_alpha.jpg";
}

bool LoadJpegPair(ImageInfo& image, const std::string& fileName) {
  std::string baseName, alphaName;
  JpegPairNames(fileName, baseName, alphaName);
  int width = 0, height = 0, components = 0;
  if (!DecodeJpeg(baseName, false, ImageScratch(), width, height, components)) {
    image.MarkUnloaded();
    return false;
  }
  // A placeholder alpha of 0; the loop below overwrites every alpha byte.
  ExpandToBgra(width, height, components, 0);
  int alphaWidth = 0, alphaHeight = 0, alphaComponents = 0;
  // Forced to one grey byte per pixel and decoded into DecodeScratch, so the colour picture in
  // ImageScratch stays intact.
  if (!DecodeJpeg(alphaName, true, DecodeScratch(), alphaWidth, alphaHeight, alphaComponents)) {
    image.MarkUnloaded();
    return false;
  }
  if (alphaWidth != width || alphaHeight != height) {
    Report(JpegCaption(), "Can't load texture " + fileName + ". " + alphaName +
                                   " differs in size from " + baseName + ".");
    image.MarkUnloaded();
    return false;
  }
  uint8_t* out = ImageScratch().Data();
  const uint8_t* alpha = DecodeScratch().Data();
  // Both JPEGs are stored bottom-up the same way, so grey byte k is the alpha of BGRA pixel k.
  for (size_t k = 0, n = size_t(width) * height; k < n; ++k) out[4 * k + 3] = alpha[k];
  image.width = width;
  image.height = height;
  image.bytesPerPixel = 4;
  image.hasAlpha = true;
  return true;
}

// ---- TGA ----

namespace {

class ImageByteReader {
 public:
  // Keeps a reference, so the string must outlive the reader and stay unchanged while it reads.
  explicit ImageByteReader(const std::string& bytes) : bytes_(bytes) {}
  bool Read(void* out, size_t n) {
    // pos_ never passes the size, so the subtraction cannot wrap, and comparing this way avoids
    // overflow in pos_ + n for a huge n.
    if (bytes_.size() - pos_ < n) return false;
    std::memcpy(out, bytes_.data() + pos_, n);
    pos_ += n;
    return true;
  }
  bool U8(uint32_t& v) {
    uint8_t b;
    if (!Read(&b, 1)) return false;
    v = b;
    return true;
  }
  bool U16(uint32_t& v) {
    uint8_t b[2];
    if (!Read(b, 2)) return false;
    // Little-endian, as in the TGA header: bytes 0x00 0x02 give 512.
    v = uint32_t(b[0]) | uint32_t(b[1]) << 8;
    return true;
  }
  bool Skip(size_t n) {
    if (bytes_.size() - pos_ < n) return false;
    pos_ += n;
    return true;
  }
  // Returns a pointer into the string without copying and advances past the n bytes, or returns
  // null when fewer than n remain.
  const uint8_t* Here(size_t n) {
    if (bytes_.size() - pos_ < n) return nullptr;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(bytes_.data()) + pos_;
    pos_ += n;
    return p;
  }

 private:
  const std::string& bytes_;
  size_t pos_ = 0;
};

// TGA stores pixels in B, G, R(, A) order, which already matches the output, so the bytes are
// copied as they are and 24-bit pixels get alpha 255.
void StorePixel(uint8_t* out, const uint8_t* in, int bytesPerPixel) {
  out[0] = in[0], out[1] = in[1], out[2] = in[2];
  out[3] = bytesPerPixel == 4 ? in[3] : 255;
}

}  // namespace

bool ReadTgaFile(ImageInfo& image, const std::string& fileName) {
  const std::string caption = W("Ошибка TGA");
  std::string bytes;
  auto fail = [&](const std::string& text) {
    Report(caption, text);
    image.MarkUnloaded();
    return false;
  };
  // Reads the whole file into memory; only an oversize file is reported, while other read failures
  // just mark the image unloaded.
  const Files::ReadResult read = Files::ReadWholeFile(Files::ResolvePath(fileName), bytes);
  if (read.TooLarge()) return fail("Image too large: " + fileName + ".");
  if (!read) {
    image.MarkUnloaded();
    return false;
  }
  ImageByteReader in(bytes);
  uint32_t idLength, mapType, type, mapFirst, mapLength, mapEntry, xOrigin, yOrigin, width,
      height, depth, descriptor;
  // The 18-byte header, field by field, followed by the image ID field, which is skipped.
  if (!in.U8(idLength) || !in.U8(mapType) || !in.U8(type) || !in.U16(mapFirst) ||
      !in.U16(mapLength) || !in.U8(mapEntry) || !in.U16(xOrigin) || !in.U16(yOrigin) ||
      !in.U16(width) || !in.U16(height) || !in.U8(depth) || !in.U8(descriptor) ||
      !in.Skip(idLength))
    return fail("Unexpected end of file " + fileName + ".");
  // Colour-mapped types pass here only with a 24-bit palette, whose mapLength three-byte entries
  // are skipped; the type check below then refuses them.
  if (type == 1 || type == 9) {
    if (mapType != 1 || mapEntry != 24) return fail("Only 24bit paletted images are supported.");
    if (!in.Skip(size_t(mapLength) * 3)) return fail("Unexpected end of file " + fileName + ".");
  } else if (type != 2 && type != 3 && type != 10 && type != 11) {
    return fail("Unsupported image type.");
  }
  // 24 or 32 bits give 3 or 4 bytes per source pixel; the output is always 4.
  if (depth != 24 && depth != 32) return fail("Unsupported image depth.");
  // Paletted and grey pictures carry no pixels this reader decodes.
  if (type != 2 && type != 10) return fail("Unsupported image type.");
  if (!SizeAcceptable(width, height)) return fail("Image too large: " + fileName + ".");

  int bytesPerPixel = int(depth / 8);
  size_t count = size_t(width) * height;
  uint8_t* out = ImageScratch().Reserve(count * 4);
  // Type 2 is uncompressed true-colour and type 10 is its run-length form.
  if (type == 2) {
    const uint8_t* pixels = in.Here(count * bytesPerPixel);
    if (!pixels) return fail("Unexpected end of file " + fileName + ".");
    for (size_t k = 0; k < count; ++k) StorePixel(out + 4 * k, pixels + k * bytesPerPixel,
                                                  bytesPerPixel);
  } else {
    size_t stored = 0;
    while (stored < count) {
      uint32_t packet;
      if (!in.U8(packet)) return fail("Unexpected end of file " + fileName + ".");
      // The low seven bits give the run minus one. 0x83 repeats the one following pixel 4 times,
      // and 0x03 is followed by 4 literal pixels.
      size_t run = (packet & 0x7F) + 1;
      // A packet never runs past the picture.
      if (run > count - stored) run = count - stored;
      if (packet & 0x80) {
        const uint8_t* pixel = in.Here(bytesPerPixel);
        if (!pixel) return fail("Unexpected end of file " + fileName + ".");
        for (size_t i = 0; i < run; ++i) StorePixel(out + 4 * (stored + i), pixel, bytesPerPixel);
      } else {
        const uint8_t* pixels = in.Here(run * bytesPerPixel);
        if (!pixels) return fail("Unexpected end of file " + fileName + ".");
        for (size_t i = 0; i < run; ++i)
          StorePixel(out + 4 * (stored + i), pixels + i * bytesPerPixel, bytesPerPixel);
      }
      stored += run;
    }
  }
  image.width = int(width);
  image.height = int(height);
  image.bytesPerPixel = 4;
  return true;
}

// ---- PNG ----

bool ReadPngFile(ImageInfo& image, const std::string& fileName) {
  FilePtr file;
  PngReader reader;
  if (!OpenPng(fileName, file, reader)) {
    image.MarkUnloaded();
    return false;
  }
  png_structp png = reader.png;
  png_infop info = reader.info;
  // Declared before setjmp, so the vector is destroyed normally when the error branch returns.
  std::vector<png_bytep> rowPointers;
  if (setjmp(png_jmpbuf(png))) {
    LogLine("Can't load texture " + fileName + ". The file is damaged.");
    image.MarkUnloaded();
    return false;
  }
  png_init_io(png, file.get());
  png_set_sig_bytes(png, 8);
  png_read_info(png, info);
  png_uint_32 width = png_get_image_width(png, info);
  png_uint_32 height = png_get_image_height(png, info);
  int colourType = png_get_color_type(png, info);
  int bitDepth = png_get_bit_depth(png, info);
  // Together these transforms turn every colour type into 8-bit BGRA. For example, 4-bit grey
  // becomes 8-bit grey, then RGB, then gets an opaque filler byte.
  if (bitDepth == 16) png_set_strip_16(png);
  if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
    png_set_gray_to_rgb(png);
  // A 0xFF alpha is added only when neither an alpha channel nor tRNS supplies one.
  if (!(colourType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_bgr(png);
  // Used when the file has no gAMA chunk, since png_get_gAMA then leaves the value as it is. With
  // 0.45455 and a screen gamma of 2.2, the correction is almost none.
  double fileGamma = 0.45455;
  png_get_gAMA(png, info, &fileGamma);
  png_set_gamma(png, 2.2, fileGamma);
  png_read_update_info(png, info);
  size_t rowBytes = png_get_rowbytes(png, info);
  // After the transforms, each row must hold exactly four bytes per pixel; any other layout is
  // refused before memory is reserved.
  if (rowBytes != size_t(width) * 4) {
    LogLine("Can't load texture " + fileName + ". Unexpected pixel format.");
    image.MarkUnloaded();
    return false;
  }
  uint8_t* rows = ImageScratch().Reserve(rowBytes * height);
  rowPointers.resize(height);
  // Row 0 of the file, the top, goes to the last row of the buffer, which keeps the buffer
  // bottom-up like the other decoders.
  for (png_uint_32 y = 0; y < height; ++y) rowPointers[y] = rows + rowBytes * (height - 1 - y);
  png_read_image(png, rowPointers.data());
  png_read_end(png, nullptr);
  image.width = int(width);
  image.height = int(height);
  image.bytesPerPixel = 4;
  image.hasAlpha = true;
  return true;
}

// ---- Padding, alpha merging, saving ----

void PadImageToPowerOfTwo(ImageInfo& image) {
  // An image that was not loaded is left as it is.
  if (!image.IsLoaded()) return;
  int pw = NextPowerOfTwo(image.width), ph = NextPowerOfTwo(image.height);
  // Copied and then cleared, so the mark serves this call only.
  const PrePadded prePadded = g_prePadded;
  g_prePadded = PrePadded{};
  // The mark counts only if the scratch buffer still holds that same picture at that same size.
  if (prePadded.pixels && prePadded.pixels == ImageScratch().Data() &&
      prePadded.width == image.width && prePadded.height == image.height) {
    image.width = pw;  // padded on the thread that decoded it
    image.height = ph;
    return;
  }
  size_t bpp = size_t(image.bytesPerPixel);
  size_t rowBytes = size_t(image.width) * bpp;
  size_t paddedRowBytes = size_t(pw) * bpp;
  // In place, from the top row down: a row moves up to where no unmoved row lies.
  uint8_t* out = ImageScratch().Reserve(paddedRowBytes * ph);
  for (int y = image.height - 1; y >= 0; --y) {
    uint8_t* row = out + size_t(y) * paddedRowBytes;
    std::memmove(row, out + size_t(y) * rowBytes, rowBytes);
    std::memset(row + rowBytes, 0, paddedRowBytes - rowBytes);
  }
  // Zeroes the rows added above the picture: one 16-byte row in the 3 x 3 example.
  std::memset(out + size_t(image.height) * paddedRowBytes, 0,
              size_t(ph - image.height) * paddedRowBytes);
  image.width = pw;
  image.height = ph;
}

void MergeAlphaChannel(ImageInfo& colour, const ImageInfo& alpha) {
  // Set even when the merge below returns early.
  colour.hasAlpha = true;
  size_t count = size_t(colour.width) * colour.height;
  if (!colour.pixels || !alpha.pixels || colour.bytesPerPixel > 4 || count == 0) return;
  // Compares total bytes; alpha is then read as one byte per colour pixel.
  if (size_t(alpha.width) * alpha.height * alpha.bytesPerPixel < count) {
    LogLine("MergeAlphaChannel: the alpha picture is smaller than the colour picture.");
    return;
  }
  // A four-byte colour picture keeps its layout, and its byte 3 takes the alpha.
  if (colour.bytesPerPixel == 4) {
    for (size_t k = 0; k < count; ++k) colour.pixels[4 * k + 3] = alpha.pixels[k];
    return;
  }
  size_t bpp = size_t(colour.bytesPerPixel);
  // Builds a new buffer with bpp + 1 bytes per pixel: the alpha byte comes first, followed by the
  // pixel's bpp colour bytes.
  uint8_t* merged = new uint8_t[count * (bpp + 1)];
  for (size_t k = 0; k < count; ++k) {
    merged[k * (bpp + 1)] = alpha.pixels[k];
    std::memcpy(merged + k * (bpp + 1) + 1, colour.pixels + k * bpp, bpp);
  }
  bool owns = colour.ownsPixels;
  if (owns) delete[] colour.pixels;
  colour.pixels = merged;
  // The record keeps its ownership flag as it was.
  colour.ownsPixels = owns;
  colour.bytesPerPixel += 1;
}

bool SavePngFile(const std::string& name, int width, int height) {
  // The picture must already be in ImageScratch, bottom-up BGRA, with at least width * height * 4
  // bytes.
  if (width <= 0 || height <= 0 || size_t(width) * height * 4 > ImageScratch().Size())
    return false;
  FilePtr file(std::fopen(Files::ResolvePath(name + ".png").c_str(), "wb"));
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngErrorExit,
                                            PngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  std::vector<png_bytep> rows(static_cast<size_t>(height));
  // On a libpng error the write structures are destroyed here, and FilePtr closes the file.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // png_set_bgr makes libpng take the scratch buffer's BGRA bytes and still write the file as
  // RGBA.
  png_set_bgr(png);
  uint8_t* pixels = ImageScratch().Data();
  // The file's first row is the scratch buffer's last row, which turns the bottom-up picture
  // upright.
  for (int y = 0; y < height; ++y) rows[y] = pixels + size_t(height - 1 - y) * width * 4;
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // The result reports whether the buffered bytes reached the file; FilePtr closes it afterwards.
  return std::fflush(file.get()) == 0;
}

// ---- The picture-size cache ----

std::map<std::string, GfxFileInfo>& GfxFileInfoCache() {
  static std::map<std::string, GfxFileInfo> cache;
  return cache;
}

void LoadGfxFileInfo() {
  auto& cache = GfxFileInfoCache();
  // Cleared first, so a missing or unreadable file leaves the cache empty.
  cache.clear();
  if (!FileExists("GfxFileInfo.xml")) return;
  TiXmlDocument document;
  if (!LoadXmlFile(document, "GfxFileInfo.xml")) return;
  const TiXmlElement* root = document.RootElement();
  if (!root) return;
  for (const TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
    const char* name = e->Attribute("fileName");
    GfxFileInfo entry;
    // An entry without its name or size describes nothing.
    if (!name || e->QueryIntAttribute("width", &entry.width) != TIXML_SUCCESS ||
        e->QueryIntAttribute("height", &entry.height) != TIXML_SUCCESS)
      continue;
    // Optional attributes that are absent keep GfxFileInfo's default values.
    e->QueryIntAttribute("origWidth", &entry.origWidth);
    e->QueryIntAttribute("origHeight", &entry.origHeight);
    e->QueryIntAttribute("components", &entry.components);
    const char* alpha = e->Attribute("alphaChannel");
    // Only the exact text "true" sets the flag.
    entry.alphaChannel = alpha && std::strcmp(alpha, "true") == 0;
    cache.emplace(name, entry);  // the first entry of a name wins
  }
}

bool SaveGfxFileInfo(const std::string& fileName) {
  TiXmlDocument document;
  // TinyXML's LinkEndChild gives each new element to its parent, so the document frees them.
  TiXmlElement* root = new TiXmlElement("root");
  document.LinkEndChild(root);
  // std::map iterates in name order, so the saved file lists entries sorted by name.
  for (const auto& [name, entry] : GfxFileInfoCache()) {
    TiXmlElement* file = new TiXmlElement("File");
    file->SetAttribute("fileName", name);
    file->SetAttribute("width", entry.width);
    file->SetAttribute("height", entry.height);
    file->SetAttribute("origWidth", entry.origWidth);
    file->SetAttribute("origHeight", entry.origHeight);
    file->SetAttribute("alphaChannel", entry.alphaChannel ? "true" : "false");
    file->SetAttribute("components", entry.components);
    root->LinkEndChild(file);
  }
  TiXmlPrinter printer;
  document.Accept(&printer);
  return SaveFile(Files::ResolvePath(fileName), printer.CStr()).written;
}

namespace {

// The same setup as DecodeJpeg, but silent: any failure just returns false.
bool JpegHeaderSize(const std::string& fileName, int& width, int& height, int& components) {
  FilePtr file(OpenForReading(fileName));
  if (!file) return false;
  jpeg_decompress_struct info;
  JpegError error;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = JpegErrorExit;
  error.manager.emit_message = JpegQuiet;
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, file.get());
  jpeg_read_header(&info, TRUE);
  if (!SizeAcceptable(info.image_width, info.image_height)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  // Computes the output size and component count without decoding any pixels: 3 for colour and 1
  // for grey in the default output space.
  jpeg_calc_output_dimensions(&info);
  width = int(info.output_width);
  height = int(info.output_height);
  components = info.output_components;
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

bool ReadImageInfo(ImageInfo& image, const std::string& fileName) {
  auto& cache = GfxFileInfoCache();
  auto found = cache.find(fileName);
  // A cache hit answers from the entry alone, without touching the file.
  if (found != cache.end()) {
    const GfxFileInfo& e = found->second;
    image.hasAlpha = e.alphaChannel;
    image.bytesPerPixel = e.components;
    image.width = e.width;
    image.height = e.height;
    image.origWidth = e.origWidth;
    image.origHeight = e.origHeight;
    return true;
  }
  int width = 0, height = 0, components = 0;
  // In pair mode the base JPEG's header gives the size; a pair counts as 4 bytes per pixel with
  // alpha, and any other name counts as 3 without.
  if (g_jpegPairs) {
    bool pair = EndsWith(fileName, "png", "PNG") || EndsWith(fileName, "tga", "TGA");
    std::string base, alpha;
    JpegPairNames(fileName, base, alpha);
    if (!pair) base = Stem(fileName) + "_base.jpg";
    if (!JpegHeaderSize(base, width, height, components)) return false;
    image.width = width;
    image.height = height;
    image.bytesPerPixel = pair ? 4 : 3;
    image.hasAlpha = pair;
    return true;
  }
  if (EndsWith(fileName, "jpg", "JPG")) {
    if (!JpegHeaderSize(fileName, width, height, components)) return false;
    image.hasAlpha = false;
    image.width = width;
    image.height = height;
    // Takes the JPEG's own component count, 1 or 3.
    image.bytesPerPixel = components;
    return true;
  }
  if (EndsWith(fileName, "tga", "TGA")) {
    image.hasAlpha = true;
    FilePtr file(OpenForReading(fileName));
    uint8_t header[18];
    if (!file || std::fread(header, 1, 18, file.get()) != 18) return false;
    // Width and height are little-endian at header bytes 12..15: bytes 0x00 0x02 give 512.
    const int width = header[12] | header[13] << 8, height = header[14] | header[15] << 8;
    if (!SizeAcceptable(width, height)) return false;
    image.width = width;
    image.height = height;
    image.bytesPerPixel = 4;
    return true;
  }
  // Only PNG answers are added to the cache; they need only the header, read through
  // png_read_info.
  if (EndsWith(fileName, "png", "PNG")) {
    FilePtr file;
    PngReader reader;
    if (!OpenPng(fileName, file, reader)) return false;
    // A jump from png_read_info, for example when a side exceeds the user limits, lands here and
    // reports failure.
    if (setjmp(png_jmpbuf(reader.png))) return false;
    png_init_io(reader.png, file.get());
    png_set_sig_bytes(reader.png, 8);
    png_read_info(reader.png, reader.info);
    image.width = int(png_get_image_width(reader.png, reader.info));
    image.height = int(png_get_image_height(reader.png, reader.info));
    image.bytesPerPixel = 4;
    image.hasAlpha = true;
    GfxFileInfo entry;
    entry.width = image.width;
    entry.height = image.height;
    entry.components = 4;
    entry.alphaChannel = true;
    cache[fileName] = entry;
    return true;
  }
  return false;
}
