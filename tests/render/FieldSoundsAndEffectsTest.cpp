// The match-3 field's sounds and effects: every sample sounds and stays below full scale,
// every loop joins its end to its start, every sample, track and effect the field names
// loads through the program's own loaders, and the generators write the same files twice.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <tinyxml.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "GameFolderResources.h"
#include "platform/Files.h"
#include "platform/Audio.h"
#include "platform/Files.h"
#include "render/Effects.h"
#include "render/ParticleEffect.h"
#include "render/ParticleEmitter.h"
#include "render/ResourceManager.h"
#include "render/SoundSystem.h"
#include "render/Texture.h"

namespace {

using namespace render_test;

const std::string kGameDir = GLIMMER_GAME_DIR;

const char* const kSamples[] = {
    "ClickBonus",    "ChipSelect",    "ChipWrongSelect", "AddChipInChain", "ChipRemove",
    "ClearEarth",    "IceBreak",      "WallBreak",       "ChipKnock",      "CrossBonus",
    "LineBonus",     "BombExplode1",  "BombExplode2",    "BombExplode3",   "DoBonus1",
    "DoBonus2",      "DoBonus3",      "DoBonus4",        "MoveHint",       "TimeUp",
    "BonusComplete", "CancelBonus",   "Start",           "ShowStat",       "StatValue",
    "StatTotalScore", "EnergyBegin1", "EnergyBegin2",    "EnergyBegin3",   "EnergyBegin4",
    "RecTree",       "LevelComplete", "LevelLose"};
const char* const kLoops[] = {"TimeOut", "WaterFall", "RecFire", "RecAir"};

// The sound files of the field's resource list, by id.
std::map<std::string, std::string> SoundFiles() {
  std::map<std::string, std::string> files;
  TiXmlDocument list;
  if (!list.LoadFile((kGameDir + "/FieldResource.xml").c_str())) return files;
  const TiXmlElement* sounds = list.RootElement()->FirstChildElement("Sounds");
  for (const TiXmlElement* e = sounds ? sounds->FirstChildElement() : nullptr; e; e = e->NextSiblingElement())
    files[e->Attribute("id")] = kGameDir + "/sound/" + e->Attribute("path");
  return files;
}

std::vector<float> ReadMono(const std::string& path) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) return {};
  std::vector<float> samples(size_t(info.frames) * info.channels);
  sf_readf_float(file, samples.data(), info.frames);
  sf_close(file);
  return samples;
}

TEST(FieldSounds, SamplesSoundBelowFullScale) {
  const auto files = SoundFiles();
  for (const char* name : kSamples) {
    ASSERT_EQ(1u, files.count(name)) << name;
    const std::vector<float> sound = ReadMono(files.at(name));
    ASSERT_GT(sound.size(), 1000u) << name;
    float peak = 0;
    for (float s : sound) peak = std::max(peak, std::fabs(s));
    EXPECT_GT(peak, 0.1f) << name;
    EXPECT_LT(peak, 0.95f) << name;
  }
}

TEST(FieldSounds, LoopsJoinTheirEndToTheirStart) {
  const auto files = SoundFiles();
  for (const char* name : kLoops) {
    ASSERT_EQ(1u, files.count(name)) << name;
    const std::vector<float> loop = ReadMono(files.at(name));
    ASSERT_GT(loop.size(), 22050u) << name;
    double step = 0;
    for (size_t i = 1; i < loop.size(); ++i) step += std::fabs(loop[i] - loop[i - 1]);
    step /= double(loop.size() - 1);
    // The wrap is one more step of the sound, not a click.
    EXPECT_LT(std::fabs(loop.front() - loop.back()), 6 * step + 0.01) << name;
    // Nor does its level jump: the last and the first hundredth of a second match.
    double head = 0, tail = 0;
    for (size_t i = 0; i < 220; ++i) {
      head += loop[i] * loop[i];
      tail += loop[loop.size() - 1 - i] * loop[loop.size() - 1 - i];
    }
    EXPECT_LT(std::fabs(std::sqrt(head) - std::sqrt(tail)), 0.5 * std::max(std::sqrt(head), std::sqrt(tail)) + 0.05)
        << name;
  }
}

// The field's list, particle systems and effects loaded in the game folder as "start.lua"
// loads them.
using FieldEffectsCensus = GameFolderResources;

TEST_F(FieldEffectsCensus, SamplesAndTracksLoad) {
  resources.Load("FieldResource.xml");
  ExpectNoReports();
  for (const char* name : kSamples) {
    const Sound::SampleRecord* found = nullptr;
    for (const auto& sample : sound.Samples())
      if (sample.name == name) found = &sample;
    ASSERT_NE(nullptr, found) << name;
    EXPECT_EQ(1u, found->variants.size()) << name;
  }
  for (const char* name : kLoops) {
    ASSERT_NE(nullptr, sound.Track(name)) << name;
    EXPECT_NE(0u, sound.Track(name)->stream) << name;
  }
}

TEST_F(FieldEffectsCensus, EveryEffectLoadsAndEndsAsItsOwnerExpects) {
  ParticleLibrary& library = GetParticleLibrary();
  library.LoadParticles("Particles.xml");
  library.LoadEffects("Effects.xml");
  library.LoadParticles("FieldParticles.xml");
  library.LoadEffects("FieldEffects.xml");
  ExpectNoReports();
  // Bursts nobody finishes end by themselves; what an owner finishes (or keeps) loops, since
  // finishing an effect that ends by itself is reported.
  const char* const bursts[] = {"ChipRemove",    "ChipFire",      "BombBoom1",     "BombBoom2",
                                "BombBoom3",     "StartText",     "BonusComplete", "ESourceAccent",
                                "StatValue",     "StatTotalScore", "OneWildDot",   "Bubbles",
                                "BonusAccent",   "EnergyBegin0",  "EnergyBegin1",  "EnergyBegin2",
                                "EnergyBegin3"};
  const char* const loops[] = {"ReceiverEffectWater", "ReceiverEffectAir", "ReceiverEffectGround",
                               "ReceiverEffectFire",  "BookGlow1",         "BookGlow2",
                               "BookGlow3",           "BookGlow4",         "RecWaterFall",
                               "RecFire",             "RecTree",           "RecAir",
                               "IskraLong",           "LineBonusFlame",    "FishBubbles",
                               "Iskra"};
  auto check = [&](const char* name, bool endsByItself) {
    ASSERT_TRUE(library.HasEffect(name)) << name;
    const ParticleEffect& effect = library.FindEffect(name);
    ASSERT_FALSE(effect.emitters.empty()) << name;
    EXPECT_EQ(endsByItself, effect.endsByItself) << name;
    for (const ParticleEmitter& emitter : effect.emitters) {
      EXPECT_GT(emitter.ParticleCount(), 0) << name;
      ASSERT_NE(nullptr, emitter.texture) << name;
      EXPECT_TRUE(emitter.texture->IsUploaded()) << name;
    }
  };
  for (const char* name : bursts) check(name, true);
  for (const char* name : loops) check(name, false);
  ExpectNoReports();
}

// Runs a generator into a new folder; answers every file it wrote with its bytes.
std::map<std::string, std::string> Generate(const std::string& command, const std::string& folder) {
  EXPECT_EQ(0, std::system((command + " > /dev/null").c_str())) << command;
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().string().substr(folder.size())] =
        std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

TEST(FieldGenerators, TwoRunsWriteTheSameFiles) {
  const std::string tools = std::string(GLIMMER_BINARY_DIR) + "/tools/";
  // The field's pictures are many; a sample of each kind keeps the test short.
  const char* const runs[][2] = {
      {"soundgen/soundgen", ""},
      {"fontgen/fontgen", ""},
      {"particlegen/particlegen", ""},
      {"picgen/picgen", " --only textures/field/Chips"},
      {"picgen/picgen", " --only textures/fields/Fire"},
      {"picgen/picgen", " --only textures/energy/Air/caustics_00"},
      {"picgen/picgen", " --only textures/field/fish/lion1"}};
  for (const auto& run : runs) {
    std::map<std::string, std::string> results[2];
    for (auto& result : results) {
      const temp_test::TempFolder tempFolder("render");
      const std::string folder = tempFolder.Path() + "/";
      result = Generate(tools + run[0] + " " + folder + run[1], folder);
    }
    ASSERT_FALSE(results[0].empty()) << run[0] << run[1];
    EXPECT_EQ(results[0].size(), results[1].size()) << run[0] << run[1];
    for (const auto& file : results[0]) EXPECT_TRUE(file.second == results[1][file.first]) << file.first;
  }
}

}  // namespace
