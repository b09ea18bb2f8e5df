// The fairy's shipped content read back from the game folder: skeleton files against their
// pictures, the flight poses, the generated animations, the job presets, her effects and
// sounds, checked against the names the program and the screens use.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "RequiredFaerieNames.h"
#include "support/PngFileSupport.h"

namespace {

using namespace faerie_content;

const std::string kGameDir = GLIMMER_GAME_DIR;
const char* const kSkeletonFiles[3] = {"Skeleton34.xml", "Skeleton.xml", "Skeleton34_Wrap.xml"};

// Both a null element and a missing attribute give an empty string, so callers can test .empty()
// or chain lookups on elements that may be absent without checking for null.
std::string Attr(const TiXmlElement* e, const char* name) {
  const char* text = e ? e->Attribute(name) : nullptr;
  return text ? text : "";
}
// std::atof gives 0 for missing or non-numeric text, so an absent "x" compares as 0; tests that
// need the attribute to be there check Attr first.
double Number(const TiXmlElement* e, const char* name) { return std::atof(Attr(e, name).c_str()); }

bool Exists(const std::string& path) { return std::ifstream(path).good(); }

// Each test reads what it needs; a file that fails to parse fails the test.
class FaerieContent : public ::testing::Test {
 protected:
  // The map's operator[] default-constructs an empty document on first use, and an empty document
  // has no root, which triggers the load. A failed load records a failed expectation and returns
  // nullptr, so callers guard with null checks or ASSERT_NE. Because the root stays null, a
  // document that failed to load is loaded again on each later call.
  const TiXmlElement* Root(const std::string& file) {
    TiXmlDocument& document = documents_[file];
    if (!document.RootElement()) {
      EXPECT_TRUE(document.LoadFile((kGameDir + "/" + file).c_str()))
          << file << ": " << document.ErrorDesc();
    }
    return document.RootElement();
  }

  // '#' texture ids of the resource list -> picture paths of the game folder.
  std::map<std::string, std::string> TexturePaths() {
    std::map<std::string, std::string> paths;
    // Paths are keyed as "#" plus the id because a bone's "texture" attribute is looked up in this
    // map exactly as written. If two entries share an id, the later one overwrites the earlier.
    const TiXmlElement* root = Root("FaerieResource.xml");
    const TiXmlElement* textures = root ? root->FirstChildElement("Textures2D") : nullptr;
    for (const TiXmlElement* e = textures ? textures->FirstChildElement("texture2D") : nullptr; e;
         e = e->NextSiblingElement("texture2D")) {
      std::string path = Attr(e, "path");
      // Resource paths may use backslashes; turning them into forward slashes lets the same path
      // open under the test's file stream on any platform.
      for (char& c : path)
        if (c == '\\') c = '/';
      paths["#" + Attr(e, "id")] = kGameDir + "/" + path;
      // Every listed texture must belong to the "Faerie" group, not just the ones that bones use.
      EXPECT_EQ(Attr(e, "group"), "Faerie") << Attr(e, "id");
    }
    return paths;
  }

  // Bone name -> its "Bone" element in one skeleton file.
  std::map<std::string, const TiXmlElement*> Bones(int set) {
    std::map<std::string, const TiXmlElement*> bones;
    // set indexes kSkeletonFiles, so it must be 0, 1 or 2.
    const TiXmlElement* root = Root(kSkeletonFiles[set]);
    for (const TiXmlElement* e = root ? root->FirstChildElement("Bone") : nullptr; e;
         e = e->NextSiblingElement("Bone")) {
      // emplace leaves the first element in place when a name repeats; second is false then, so
      // the duplicate is reported and ignored.
      EXPECT_TRUE(bones.emplace(Attr(e, "name"), e).second)
          << kSkeletonFiles[set] << " names " << Attr(e, "name") << " twice";
    }
    return bones;
  }

  std::map<std::string, const TiXmlElement*> Animations() {
    std::map<std::string, const TiXmlElement*> animations;
    const TiXmlElement* root = Root("animations.xml");
    for (const TiXmlElement* e = root ? root->FirstChildElement("Animation") : nullptr; e;
         e = e->NextSiblingElement("Animation"))
      EXPECT_TRUE(animations.emplace(Attr(e, "name"), e).second) << "twice: " << Attr(e, "name");
    return animations;
  }

  // Effect name -> whether every emitter of it ends by itself.
  std::map<std::string, bool> Effects() {
    std::map<std::string, bool> effects;
    const TiXmlElement* root = Root("FaerieEffects.xml");
    for (const TiXmlElement* e = root ? root->FirstChildElement("Effect") : nullptr; e;
         e = e->NextSiblingElement("Effect")) {
      // The effect starts as ending by itself only if it has at least one emitter; an effect with
      // no ParticleSystem counts as not ending by itself.
      bool endsByItself = e->FirstChildElement("ParticleSystem") != nullptr;
      for (const TiXmlElement* s = e->FirstChildElement("ParticleSystem"); s;
           s = s->NextSiblingElement("ParticleSystem")) {
        const std::string flag = Attr(s, "needStartDeadCounter");
        // A single emitter without the flag set to "true" or "1" makes the whole effect one that
        // does not end by itself.
        if (flag != "true" && flag != "1") endsByItself = false;
        const std::string texture = Attr(s, "texture");
        EXPECT_TRUE(Exists(kGameDir + "/textures/Particles/" + texture))
            << Attr(e, "name") << " draws with the missing " << texture;
      }
      // A repeated effect name overwrites the earlier entry, so the last one decides.
      effects[Attr(e, "name")] = endsByItself;
    }
    return effects;
  }

 private:
  // Element pointers handed out by Bones, Animations and Root point into these documents. std::map
  // never moves its nodes, so those pointers stay valid for the life of the fixture.
  std::map<std::string, TiXmlDocument> documents_;
};

// n & (n - 1) clears the lowest set bit, so it is zero only when one bit is set: 64 & 63 = 0, but
// 48 & 47 = 32. The n > 0 test excludes 0.
bool IsPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

// The loudest sample of a sound file; -1 when it cannot be read.
float Peak(const std::string& path) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) return -1.0f;
  // sf_readf_float counts frames, and each frame holds one interleaved sample per channel, so the
  // buffer needs frames times channels floats.
  std::vector<float> samples(static_cast<size_t>(info.frames) * info.channels);
  sf_readf_float(file, samples.data(), info.frames);
  sf_close(file);
  float peak = 0.0f;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  // A silent or empty file gives 0, which is distinct from the -1 for an unreadable file, but both
  // fall below the 0.05 the sound test asks for. libsndfile scales float reads to about -1..1 by
  // default.
  return peak;
}

// Some pixel within a pixel of (x, y) (from the top left) is clearly drawn.
bool DrawnNear(const png_file::Pixels& picture, double x, double y) {
  // Scans the 3x3 block around the point, skipping coordinates outside the picture. Alpha (channel
  // 3) of at least 64 out of 255 counts as drawn. The cast truncates toward zero, so x = -0.5
  // still probes columns -1, 0 and 1.
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int px = static_cast<int>(x) + dx, py = static_cast<int>(y) + dy;
      if (px >= 0 && py >= 0 && px < picture.width && py < picture.height &&
          picture.At(px, py)[3] >= 64)
        return true;
    }
  return false;
}

TEST_F(FaerieContent, EveryBoneHasAPictureOfEachLookWithItsJointOnThePicture) {
  const std::map<std::string, std::string> paths = TexturePaths();
  for (int set = 0; set < 3; ++set) {
    const auto bones = Bones(set);
    // Each skeleton file must hold exactly the required bones: an extra bone fails here even when
    // all the named ones are found.
    EXPECT_EQ(bones.size(), std::size(kBones)) << kSkeletonFiles[set];
    for (const char* name : kBones) {
      SCOPED_TRACE(std::string(kSkeletonFiles[set]) + " " + name);
      auto found = bones.find(name);
      ASSERT_NE(found, bones.end());
      const TiXmlElement* bone = found->second;
      for (const char* attribute : {"x", "y", "cx", "cy", "scale", "wh", "wv", "texture"})
        EXPECT_FALSE(Attr(bone, attribute).empty()) << "no " << attribute;
      auto path = paths.find(Attr(bone, "texture"));
      ASSERT_NE(path, paths.end()) << Attr(bone, "texture") << " is not in FaerieResource.xml";
      // A width of 0 is taken as a picture that could not be read.
      const png_file::Pixels picture = png_file::ReadPng(path->second);
      ASSERT_GT(picture.width, 0) << path->second;
      // Picture and texture must coincide: the quad is sized by the texture.
      EXPECT_TRUE(IsPowerOfTwo(picture.width) && IsPowerOfTwo(picture.height));
      // The joint ("cx", "cy" from the centre, y up) sits on the drawn bone.
      EXPECT_TRUE(DrawnNear(picture, picture.width / 2.0 + Number(bone, "cx"),
                            picture.height / 2.0 - Number(bone, "cy")))
          << "joint off the picture";
    }
  }
}

TEST_F(FaerieContent, ArmsSwitchHandsNotViewsSoTheirChainsJoinInEverySet) {
  // A bone is placed through its ancestors' joints of its own appearance, and the arms'
  // appearances are hand poses: every joint on an arm's way from the root must be one
  // place in all three sets, or a hand would come off its arm.
  const auto first = Bones(0);
  for (int set = 1; set < 3; ++set) {
    const auto bones = Bones(set);
    for (const char* name : {"Pelvis", "Body", "LeftArm1", "LeftArm2", "Wand", "RightArm1",
                             "RightArm2"}) {
      ASSERT_TRUE(bones.count(name) && first.count(name)) << name;
      // Exact double comparison is sound here because atof of the same text yields the same value;
      // "5" and "5.0" also compare equal.
      EXPECT_EQ(Number(bones.at(name), "x"), Number(first.at(name), "x")) << name << " set " << set;
      EXPECT_EQ(Number(bones.at(name), "y"), Number(first.at(name), "y")) << name << " set " << set;
    }
  }
}

TEST_F(FaerieContent, SkeletonHangsFromThePelvisAndDrawsEveryBoneInBothOrders) {
  const auto bones = Bones(0);
  for (const char* name : kBones) {
    ASSERT_TRUE(bones.count(name)) << name;
    std::string at = name;
    std::set<std::string> seen;
    // Follows parent links until a bone without a parent. The seen set catches a cycle, and every
    // chain must end at "Pelvis".
    while (!Attr(bones.at(at), "parent").empty()) {
      ASSERT_TRUE(seen.insert(at).second) << name << ": its parents loop";
      at = Attr(bones.at(at), "parent");
      ASSERT_TRUE(bones.count(at)) << name << ": no parent " << at;
    }
    EXPECT_EQ(at, "Pelvis") << name;
  }
  EXPECT_EQ(Attr(bones.at("Wand"), "parent"), "LeftArm2");
  // Only sets 0 and 2 are checked for a DrawOrder. The multiset comparison fails if a bone is
  // drawn twice or not at all.
  for (int set : {0, 2}) {
    const TiXmlElement* root = Root(kSkeletonFiles[set]);
    const TiXmlElement* order = root ? root->FirstChildElement("DrawOrder") : nullptr;
    ASSERT_NE(order, nullptr) << kSkeletonFiles[set];
    std::multiset<std::string> drawn;
    for (const TiXmlElement* e = order->FirstChildElement("Bone"); e;
         e = e->NextSiblingElement("Bone"))
      drawn.insert(Attr(e, "name"));
    EXPECT_EQ(drawn, std::multiset<std::string>(std::begin(kBones), std::end(kBones)))
        << kSkeletonFiles[set];
  }
}

TEST_F(FaerieContent, HeadLooksRightAtUsAndLeftWithThreeDifferentPictures) {
  // Non-const because operator[] is used below; an unknown texture id gives an empty path instead
  // of throwing, and the width assertion then stops the test.
  std::map<std::string, std::string> paths = TexturePaths();
  std::vector<png_file::Pixels> heads;
  for (int set = 0; set < 3; ++set) {
    const auto bones = Bones(set);
    ASSERT_TRUE(bones.count("Head"));
    heads.push_back(png_file::ReadPng(paths[Attr(bones.at("Head"), "texture")]));
    ASSERT_GT(heads.back().width, 0);
  }
  EXPECT_NE(heads[0].rgba, heads[1].rgba);
  EXPECT_NE(heads[1].rgba, heads[2].rgba);
  EXPECT_NE(heads[0].rgba, heads[2].rgba);
}

TEST_F(FaerieContent, WingsAndShadowHaveTheirSizesAndJoints) {
  struct Wing {
    const char* file;
    int size;
    double anchorX, anchorY;
  };
  // The anchors are centre-relative with y up, as for bones: a 128-pixel wing with anchor (37,
  // -57) is probed at (101, 121).
  const Wing wings[] = {{"wing.png", 128, 37, -57},     {"wingblur.png", 128, 37, -57},
                        {"wing_nomove.png", 128, 37, -57}, {"wing2.png", 64, 25, -19},
                        {"wingblur2.png", 64, 25, -19},  {"wing2_nomove.png", 64, 25, -19}};
  for (const Wing& wing : wings) {
    const png_file::Pixels picture = png_file::ReadPng(kGameDir + "/textures/Faerie/" + wing.file);
    ASSERT_EQ(picture.width, wing.size) << wing.file;
    ASSERT_EQ(picture.height, wing.size) << wing.file;
    // Blurred wings pass without a drawn pixel at the joint; only the sharp pictures must start
    // there.
    EXPECT_TRUE(DrawnNear(picture, wing.size / 2.0 + wing.anchorX, wing.size / 2.0 - wing.anchorY) ||
                std::string(wing.file).find("blur") != std::string::npos)
        << wing.file << ": the wing does not start at its joint";
  }
  const png_file::Pixels shadow = png_file::ReadPng(kGameDir + "/textures/Faerie/shadow.png");
  ASSERT_GT(shadow.width, 0);
  // The centre must be visibly opaque and the top-left corner fully transparent.
  EXPECT_GT(shadow.At(shadow.width / 2, shadow.height / 2)[3], 64);
  EXPECT_EQ(shadow.At(0, 0)[3], 0);
}

// Every pose of every animation names each bone once, with an appearance of 0 to 2.
void ExpectWellFormed(const TiXmlElement* animation, const std::string& name) {
  SCOPED_TRACE(name);
  // A missing length reads as 0 and fails.
  EXPECT_GT(Number(animation, "length"), 0.0);
  int poses = 0;
  for (const TiXmlElement* pose = animation->FirstChildElement("Pose"); pose;
       pose = pose->NextSiblingElement("Pose"), ++poses) {
    std::multiset<std::string> bones;
    for (const TiXmlElement* bone = pose->FirstChildElement("bone"); bone;
         bone = bone->NextSiblingElement("bone")) {
      bones.insert(Attr(bone, "name"));
      // A missing "param" reads as 0 through atoi, so it passes as appearance 0.
      const int look = std::atoi(Attr(bone, "param").c_str());
      EXPECT_TRUE(look >= 0 && look <= 2) << Attr(bone, "name");
      EXPECT_FALSE(Attr(bone, "angle").empty()) << Attr(bone, "name");
    }
    // Multiset equality catches a bone that is missing, repeated or extra in any pose.
    EXPECT_EQ(bones, std::multiset<std::string>(std::begin(kBones), std::end(kBones)))
        << "pose " << poses;
  }
  EXPECT_GE(poses, 2);
}

TEST_F(FaerieContent, EveryAnimationTheScreensPlayIsThereAndWellFormed) {
  const auto animations = Animations();
  // Names the program needs must be present; the loop below then checks every animation in the
  // file, including ones not in kAnimations.
  for (const char* name : kAnimations) EXPECT_TRUE(animations.count(name)) << name;
  for (const auto& entry : animations) ExpectWellFormed(entry.second, entry.first);
}

TEST_F(FaerieContent, FlightPosesRunClockwiseFromUpTurnedTheWayOfTheFlight) {
  const TiXmlElement* flight = Root("FreeFlyPose.xml");
  ASSERT_NE(flight, nullptr);
  ExpectWellFormed(flight, "FreeFlyPose");
  // Eight directions: up and down facing us, right turned right, left turned left.
  const int looks[8] = {1, 0, 0, 0, 1, 2, 2, 2};
  int frame = 0;
  for (const TiXmlElement* pose = flight->FirstChildElement("Pose"); pose;
       pose = pose->NextSiblingElement("Pose"), ++frame) {
    // Asserts before looks is indexed, so a ninth pose stops the test instead of reading past the
    // array.
    ASSERT_LT(frame, 8);
    for (const TiXmlElement* bone = pose->FirstChildElement("bone"); bone;
         bone = bone->NextSiblingElement("bone")) {
      const std::string name = Attr(bone, "name");
      // Only the trunk and head must match the direction's look; limbs may use any look.
      if (name == "Pelvis" || name == "Body" || name == "Head") {
        EXPECT_EQ(std::atoi(Attr(bone, "param").c_str()), looks[frame]) << name << " frame " << frame;
      }
    }
  }
  EXPECT_EQ(frame, 8);
}

TEST_F(FaerieContent, PresetsPlayExistingAnimationsAndFireExistingEffects) {
  const auto animations = Animations();
  const auto effects = Effects();
  std::map<std::string, const TiXmlElement*> presets;
  const TiXmlElement* root = Root("FaerieJobPresets.xml");
  ASSERT_NE(root, nullptr);
  for (const TiXmlElement* preset = root->FirstChildElement("JobPreset"); preset;
       preset = preset->NextSiblingElement("JobPreset")) {
    const std::string name = Attr(preset, "name");
    EXPECT_TRUE(presets.emplace(name, preset).second) << "twice: " << name;
    for (const TiXmlElement* job = preset->FirstChildElement("Job"); job;
         job = job->NextSiblingElement("Job")) {
      SCOPED_TRACE(name);
      const std::string type = Attr(job, "type");
      EXPECT_TRUE(type == "Play" || type == "Move") << type;
      // Move jobs carry no animation or cues, so only Play jobs are checked further.
      if (type != "Play") continue;
      EXPECT_TRUE(animations.count(Attr(job, "name"))) << "no animation " << Attr(job, "name");
      for (const char* cue : {"Effect", "SetHandEffect"})
        for (const TiXmlElement* e = job->FirstChildElement(cue); e; e = e->NextSiblingElement(cue)) {
          const std::string effect = Attr(e, "name");
          // An ASSERT rather than an EXPECT, because effects.at below would throw for an unknown
          // name.
          ASSERT_TRUE(effects.count(effect)) << "no effect " << effect;
          const double time = Number(e, "time");
          EXPECT_TRUE(time >= 0.0 && time <= 1.0) << effect;
          // A cue's effect runs on by itself and must end so; a hand effect is finished
          // by the fairy, which reports an effect that would end by itself.
          EXPECT_EQ(effects.at(effect), std::string(cue) == "Effect") << cue << " " << effect;
        }
    }
  }
  for (const char* name : kPresets) EXPECT_TRUE(presets.count(name)) << name;
  // Each pointing preset must be a single Play job of the animation with the preset's own name,
  // looping with "-1".
  for (const PointingTarget& pointing : kPointingTargets) {
    ASSERT_TRUE(presets.count(pointing.preset)) << pointing.preset;
    const TiXmlElement* job = presets.at(pointing.preset)->FirstChildElement("Job");
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(Attr(job, "type"), "Play");
    EXPECT_EQ(Attr(job, "name"), pointing.preset);
    EXPECT_EQ(Attr(job, "loops"), "-1") << pointing.preset;
    EXPECT_EQ(job->NextSiblingElement("Job"), nullptr) << pointing.preset;
  }
}

TEST_F(FaerieContent, HerOwnEffectsRunUntilSheFinishesThem) {
  const TiXmlElement* root = Root("FaerieEffects.xml");
  ASSERT_NE(root, nullptr);
  // A non-empty "version" on the root is what the test takes to mean that the file carries its
  // emitters.
  EXPECT_FALSE(Attr(root, "version").empty()) << "the effects carry their emitters";
  const auto effects = Effects();
  for (const char* name : kOwnEffects) {
    ASSERT_TRUE(effects.count(name)) << name;
    EXPECT_FALSE(effects.at(name)) << name;
  }
}

TEST_F(FaerieContent, WingTrackAndShowSamplesAreListedAndMade) {
  const TiXmlElement* root = Root("FaerieResource.xml");
  ASSERT_NE(root, nullptr);
  const TiXmlElement* sounds = root->FirstChildElement("Sounds");
  ASSERT_NE(sounds, nullptr);
  std::map<std::string, std::string> tracks, samples;
  for (const TiXmlElement* e = sounds->FirstChildElement("track"); e; e = e->NextSiblingElement("track"))
    tracks[Attr(e, "id")] = Attr(e, "path");
  for (const TiXmlElement* e = sounds->FirstChildElement("sample"); e; e = e->NextSiblingElement("sample"))
    samples[Attr(e, "id")] = Attr(e, "path");
  ASSERT_TRUE(tracks.count("FaerieWing"));
  ASSERT_TRUE(samples.count("FaerieShow") && samples.count("FaerieHide"));
  // Made and audible (a synthesis that ran away writes silence).
  for (const std::string& file : {tracks["FaerieWing"], samples["FaerieShow"], samples["FaerieHide"]})
    EXPECT_GT(Peak(kGameDir + "/sound/" + file), 0.05f) << file;
}

}  // namespace
