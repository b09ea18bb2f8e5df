#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "render/ImageInfo.h"

// Picture files: TGA (plain and run-length), PNG, JPEG and JPEG pairs (a colour JPEG and a grey
// one for the alpha channel). Every load leaves BGRA pixels, rows from the bottom, at the start
// of the image scratch buffer and describes them in an ImageInfo. A picture that cannot be read
// is reported (unless the file is simply missing) and leaves the record unloaded.

// A growable pixel buffer reused by every load: it grows to the largest picture loaded
// (no allocation once it is large enough) and is freed when loading ends.
class PixelScratch {
 public:
  // Grows to at least the given size, keeping the content; answers the data.
  uint8_t* Reserve(size_t bytes) {
    if (bytes > bytes_.size()) bytes_.resize(bytes);
    return bytes_.data();
  }
  uint8_t* Data() { return bytes_.data(); }
  size_t Size() const { return bytes_.size(); }
  void Release() { std::vector<uint8_t>().swap(bytes_); }
  // Hands the buffer over (the scratch is empty afterwards) or takes one in its place.
  std::vector<uint8_t> Take() { return std::move(bytes_); }
  void Adopt(std::vector<uint8_t> bytes) { bytes_ = std::move(bytes); }

 private:
  std::vector<uint8_t> bytes_;
};

// Each thread has its own pair, so that pictures may be decoded away from the thread that
// uploads them.
// The result of every load (uploads read it).
PixelScratch& ImageScratch();
// The grey picture of a JPEG pair's alpha channel while its colour picture is read.
PixelScratch& DecodeScratch();
// Frees both once loading is over (the picture last loaded is gone with them).
void ReleaseImageScratch();

// The largest picture side accepted.
constexpr int kMaxPictureSide = 4096;

// Line 4 of the start-up settings: PNG and TGA pictures come from JPEG pairs.
void SetJpegPairs(bool on);
bool JpegPairs();
// Takes the picture mode from the start-up settings ("settings.ini" line 4).
void ApplyStartupImageSettings();

// Chooses the reader by the exact last three characters ("jpg"/"JPG", "tga"/"TGA",
// "png"/"PNG", "msk"/"MSK"). False when nothing was read. A picture of that file offered
// (OfferDecodedPicture) is taken instead of reading the file; one offered padded only by a
// load that calls PadImageToPowerOfTwo next (padsNext).
bool LoadImageFile(ImageInfo& image, const std::string& fileName, bool padsNext = false);

// A picture decoded by DecodeImageFile: BGRA pixels, rows from the bottom; when padded, the
// rows are paddedWidth wide and paddedHeight of them, as PadImageToPowerOfTwo leaves them.
struct DecodedPicture {
  std::vector<uint8_t> pixels;
  int width = 0, height = 0;
  bool hasAlpha = false;
  bool padded = false;
};
// Reads a picture file as LoadImageFile does (then pads it as PadImageToPowerOfTwo does, when
// asked), into a buffer of its own, and reports nothing (false when it cannot be read). Meant
// for a worker thread: it frees the calling thread's scratch buffers. A padded picture taken
// by LoadImageFile is described at its own size, and PadImageToPowerOfTwo, called next as
// usual, only takes the padded size.
bool DecodeImageFile(const std::string& fileName, bool padToPowerOfTwo, DecodedPicture& picture);
// Pictures decoded ahead, for the loading thread: the next LoadImageFile of that file name
// takes its picture instead of reading the file. Dropping forgets those not taken.
void OfferDecodedPicture(const std::string& fileName, DecodedPicture picture);
void DropOfferedPictures();
// Where LoadImageFile asks, when nothing of that file is offered, for a picture decoded
// ahead (true with the picture); a padded one is handed only to a load that pads it next.
// An empty function asks nowhere.
using PreparedPictureSource =
    std::function<bool(const std::string& fileName, bool padsNext, DecodedPicture& picture)>;
void SetPreparedPictureSource(PreparedPictureSource source);
bool ReadJpegFile(ImageInfo& image, const std::string& fileName);
bool ReadTgaFile(ImageInfo& image, const std::string& fileName);
bool ReadPngFile(ImageInfo& image, const std::string& fileName);
bool LoadJpegPair(ImageInfo& image, const std::string& fileName);
// The two file names of a pair: pic.png -> pic_png_base.jpg, pic_png_alpha.jpg; pic.msk ->
// pic_base.jpg, pic_alpha.jpg.
void JpegPairNames(const std::string& fileName, std::string& base, std::string& alpha);
// The name the reader opens when the JPEG-pairs setting is on ("" when nothing is read).
std::string JpegPairsPlainName(const std::string& fileName);

// The power of two p with p / 2 < n <= p (1 for n <= 1).
int NextPowerOfTwo(int n);
// Pads the picture in the image scratch buffer; the record takes the padded size. The
// picture keeps its lower-left corner, the rest is transparent black.
void PadImageToPowerOfTwo(ImageInfo& image);
// Puts the alpha record's pixel copy (one byte per pixel) into the colour record's copy.
void MergeAlphaChannel(ImageInfo& colour, const ImageInfo& alpha);
// Writes width x height BGRA pixels of the image scratch buffer to name + ".png".
bool SavePngFile(const std::string& name, int width, int height);

// The picture-size cache.
struct GfxFileInfo {
  int width = 0, height = 0, origWidth = 0, origHeight = 0, components = 0;
  bool alphaChannel = false;
};
std::map<std::string, GfxFileInfo>& GfxFileInfoCache();
// Empties the cache and fills it from "GfxFileInfo.xml" when that file exists.
void LoadGfxFileInfo();
// Writes the cache as "GfxFileInfo.xml" (root "root", one "File" element per picture).
bool SaveGfxFileInfo(const std::string& fileName);
// Fills the record's size without decoding pixels.
bool ReadImageInfo(ImageInfo& image, const std::string& fileName);
bool FileExists(const std::string& fileName);
