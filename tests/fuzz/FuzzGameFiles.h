#pragma once
// Game-folder helpers of the targets that read content: copies of the game's own files in
// the private folder, seeds written by a target itself, and a folder of small stand-ins for
// pictures a reader decodes anew at every load.
#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "FuzzSupport.h"
#include "render/Effects.h"
#include "render/ImageFiles.h"
#include "render/ResourceManager.h"

namespace fuzz {

// The game folder's resource lists and, when named, its particle and effect files, loaded
// into the process's managers: once per process, by a caller that keeps the answer in a
// static. Makes the private folder first.
inline bool LoadGameContent(std::initializer_list<const char*> resourceLists,
                            const char* particles = nullptr, const char* effects = nullptr) {
  Folder();
  InGameFolder inGame;
  for (const char* list : resourceLists) GetResourceManager().Load(list);
  if (particles) GetParticleLibrary().LoadParticles(particles);
  if (effects) GetParticleLibrary().LoadEffects(effects);
  return true;
}

// Copies the game folder's file (a path relative to it) into the private folder under the
// same name; answers the copy's full path.
inline std::string CopyGameFile(const std::string& name) {
  std::string bytes;
  Files::ReadWholeFile(std::string(GLIMMER_GAME_DIR) + "/" + name, bytes);
  return WriteInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), name);
}

// A target whose input has no file in the game folder (a saved game, say) makes its own
// seeds: run with GLIMMER_FUZZ_MAKE_SEEDS=<folder>, it writes them there and stops.
inline const char* SeedFolderAsked() { return std::getenv("GLIMMER_FUZZ_MAKE_SEEDS"); }
// When asked for seeds, writes them with make and ends the process.
inline void MakeSeedsWhenAsked(void (*make)(const std::string& folder)) {
  if (const char* folder = SeedFolderAsked()) {
    make(folder);
    std::exit(0);
  }
}

// Writes one seed: the selector byte, then the bytes.
inline void WriteSeed(const std::string& folder, const std::string& name, char selector,
                      const std::string& bytes) {
  const std::string path = folder + "/" + name;
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fputc(selector, f);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
}

// Every file under the folder (full paths), depth first.
inline void ForEachFile(const std::string& folder, const std::function<void(const std::string&)>& visit) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    const std::string path = folder + "/" + name;
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) continue;
    if (S_ISDIR(info.st_mode)) ForEachFile(path, visit);
    else visit(path);
  }
  closedir(dir);
}

// A folder of the private folder in which every PNG of the hidden-object scenes is a 4 x 4
// opaque picture of the same name: the hidden-object level decodes its pictures at every
// load, and with these an input takes milliseconds. Made once; answers the folder, which
// stands for the game folder (the level files name their pictures relative to it).
inline const std::string& SmallSceneFolder() {
  static const std::string folder = [] {
    const std::string subfolder = "textures/ISpyLevels";
    const std::string root = Folder() + "/small";
    const std::string game = GLIMMER_GAME_DIR;
    uint8_t* pixels = ImageScratch().Reserve(4 * 4 * 4);
    std::memset(pixels, 0xC0, 4 * 4 * 4);
    ForEachFile(game + "/" + subfolder, [&](const std::string& path) {
      if (path.size() < 4 || path.compare(path.size() - 4, 4, ".png") != 0) return;
      const std::string copy = root + path.substr(game.size());
      Files::CreateFolderPath(copy.substr(0, copy.rfind('/')));
      SavePngFile(copy.substr(0, copy.size() - 4), 4, 4);
    });
    ReleaseImageScratch();
    return root;
  }();
  return folder;
}

}  // namespace fuzz
