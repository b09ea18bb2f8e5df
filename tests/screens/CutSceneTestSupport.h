#pragma once
// The cut-scenes over the recording device: named pictures and frame animations the test
// makes, every upload and release of the objects recorded, one small looping effect, the
// cut-scene names in the script state and a log file to read the error lines from.
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gui/FlowTestSupport.h"
#include "kernel/HtmlLog.h"
#include "kernel/ScriptRunner.h"
#include "render/Animation.h"
#include "render/Effects.h"
#include "screens/LayeredAnimation.h"
#include "screens/LayerSet.h"

namespace cutscene_test {

class RecordingLayerResources : public LayerResources {
 public:
  Texture2D* FindTexture(const std::string& name) override {
    auto found = textures.find(name);
    return found == textures.end() ? nullptr : found->second;
  }
  FrameAnimation* FindFrameAnimation(const std::string& name) override {
    auto found = animations.find(name);
    return found == animations.end() ? nullptr : found->second.get();
  }
  void UploadGroup(const std::string& group) override { calls.push_back("upload group " + group); }
  void ReleaseGroup(const std::string& group) override { calls.push_back("release group " + group); }
  void UploadResource(const std::string& id) override { calls.push_back("upload " + id); }
  void ReleaseResource(const std::string& id) override { calls.push_back("release " + id); }
  // A picture file "name-WxH" loads as a W x H picture.
  void LoadPicture(Texture2D& texture, const std::string& path) override {
    calls.push_back("load " + path);
    int w = 0, h = 0;
    std::sscanf(path.substr(path.find('-') + 1).c_str(), "%dx%d", &w, &h);
    texture.imageWidth = w, texture.imageHeight = h;
    texture.paddedWidth = w, texture.paddedHeight = h;
  }
  void ReleasePicture(Texture2D& /*texture*/) override { calls.push_back("release picture"); }

  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(calls);
    return out;
  }

  std::map<std::string, Texture2D*> textures;
  std::map<std::string, std::unique_ptr<FrameAnimation>> animations;
  std::vector<std::string> calls;
};

class CutSceneFixture : public gui_test::FlowFixture {
 protected:
  void SetUp() override {
    FlowFixture::SetUp();
    SetLayerResources(&resources);
    AddCutSceneLuaBindings();
    GetScriptRunner().CreateState();
    GetScriptRunner().RegisterBindings();
    GetCutSceneTitle() = CutSceneTitle();
    gui_test::WriteFile(folder + "/p.xml", R"(<ParticleSystems>
      <ParticleSystem name="TestDots" texture="soft.png" lifeInitial="1" numOfParticles="3">
        <Param name="alpha" initial="255"/><Param name="size" initial="4"/></ParticleSystem>
      </ParticleSystems>)");
    gui_test::WriteFile(folder + "/e.xml", R"(<Effects>
      <Effect name="TestFx"><ParticleSystem name="TestDots"/><ParticleSystem name="TestDots"/></Effect>
      </Effects>)");
    GetParticleLibrary().LoadParticles(folder + "/p.xml");
    GetParticleLibrary().LoadEffects(folder + "/e.xml");
    logPath = folder + "/log.htm";
    Log().Open(logPath, true);
  }
  void TearDown() override {
    Log().Open("", false);
    SetLayerResources(nullptr);
    FlowFixture::TearDown();
  }

  // A '#' picture of image w x h on a power-of-two texture, in the group.
  Texture2D* Picture(const std::string& id, int w, int h, const std::string& group) {
    Texture2D* texture = AddTexture(id, w, h);
    texture->group = group;
    resources.textures["#" + id] = texture;
    return texture;
  }
  // A frame animation of n frames of w x h.
  FrameAnimation* Frames(const std::string& id, int n, int w, int h) {
    auto animation = std::make_unique<FrameAnimation>("", id, "png", n, 0, 1);
    for (auto& frame : animation->frames) {
      frame->imageWidth = frame->paddedWidth = w;
      frame->imageHeight = frame->paddedHeight = h;
      std::vector<uint8_t> pixels(size_t(w) * h * 4, 0xFF);
      frame->image.width = w, frame->image.height = h, frame->image.bytesPerPixel = 4;
      device.UploadTextureFrom(*frame, pixels.data());
    }
    FrameAnimation* result = animation.get();
    resources.animations[id] = std::move(animation);
    return result;
  }
  // The set of "<LayerSet name="S">" + body + "</LayerSet>".
  std::unique_ptr<LayerSet> LoadSet(const std::string& body) {
    TiXmlDocument doc;
    doc.Parse(("<LayerSet name=\"S\">" + body + "</LayerSet>").c_str());
    auto set = std::make_unique<LayerSet>();
    set->Load(*doc.RootElement());
    return set;
  }
  std::string LogText() const {
    std::ifstream in(logPath);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }

  RecordingLayerResources resources;
  std::string logPath;
};

}  // namespace cutscene_test
