/*
 * Gives scripts the render subsystem's resource functions and the sound system.
 * AddRenderLuaBindings hands the Lua layer three registration functions, each tagged with the
 * LuaStep it belongs to, and each writes into the lua_State it is given. The resource functions
 * take a name and pass it on to the resource manager. GetTextureHandle turns a listed texture id
 * into its device handle number. The sound class is bound method by method, and the global "Sound"
 * is set to point at the program's one sound system.
 */
#include "render/RenderBindings.h"

#include "kernel/HtmlLog.h"
#include "kernel/LuaBindings.h"
#include "render/ResourceManager.h"
#include "render/SoundSystem.h"
#include "render/Texture.h"

namespace {

using luabind::class_;
using luabind::def;
using luabind::module;

// Each wrapper takes a std::string so luabind can bind it directly, and only passes the name on to
// the resource manager.
void UploadResourceGroup(const std::string& group) {
  GetResourceManager().UploadResourceGroup(group);
}
void ReleaseResourceGroup(const std::string& group) {
  GetResourceManager().ReleaseResourceGroup(group);
}
void PrepareResourceGroup(const std::string& group) {
  GetResourceManager().PrepareResourceGroup(group);
}
void PrepareResource(const std::string& id) { GetResourceManager().PrepareResource(id); }
void UploadResource(const std::string& id) { GetResourceManager().UploadResource(id); }
void ReleaseResource(const std::string& id) { GetResourceManager().ReleaseResource(id); }

// The handle number of the 2D texture "#id" (the '#' may be left out), for messages that
// name a texture in their integer parameter; 0, logged, for an id that is not listed. A
// picture file has no lasting texture to name, so only listed ids answer.
int GetTextureHandle(const std::string& name) {
  // Strips one leading '#', so "#logo" and "logo" both look up "logo". An empty name is looked up
  // as it is.
  const std::string id = !name.empty() && name[0] == '#' ? name.substr(1) : name;
  const auto& listed = GetResourceManager().Textures2D();
  const auto found = listed.find(id);
  // An id that is listed but holds no resource answers 0 like an unlisted one, because there is no
  // device texture to name.
  if (found == listed.end() || !found->second.resource) {
    Log().Print("GetTextureHandle: no texture \"" + name + "\" is listed");
    return 0;
  }
  // The integer scripts receive is the device handle's Id().
  return found->second.resource->GetHandle().Id();
}

void RegisterResourceFunctions(lua_State* L) {
  module(L)[def("ReleaseResource", &ReleaseResource),
            def("ReleaseResourceGroup", &ReleaseResourceGroup),
            def("UploadResource", &UploadResource),
            def("UploadResourceGroup", &UploadResourceGroup),
            def("PrepareResourceGroup", &PrepareResourceGroup),
            def("PrepareResource", &PrepareResource),
            def("GetTextureHandle", &GetTextureHandle)];
}

void RegisterSoundSystem(lua_State* L) {
  using Sound::SoundSystemImpl;
  module(L)[class_<SoundSystemImpl>("SoundSystem")
                .def("PlaySample", &SoundSystemImpl::PlaySample)
                .def("PlayTrack", &SoundSystemImpl::PlayTrack)
                .def("FadeInTrack", &SoundSystemImpl::FadeInTrack)
                .def("FadeInTrackContinue", &SoundSystemImpl::FadeInTrackContinue)
                .def("FadeOutTrack", &SoundSystemImpl::FadeOutTrack)
                .def("FadeOutAllTracks", &SoundSystemImpl::FadeOutAllTracks)
                .def("DelayPlayTrack", &SoundSystemImpl::DelayPlayTrack)
                .def("SetSoundVolume", &SoundSystemImpl::SetSoundVolume)
                .def("SetMusicVolume", &SoundSystemImpl::SetMusicVolume)
                .def("ReleaseAndInit", &SoundSystemImpl::ReleaseAndInit)
                .def("SaveState", &SoundSystemImpl::SaveState)
                .def("RestoreState", &SoundSystemImpl::RestoreState)
                .def("StopAllSounds", &SoundSystemImpl::StopAllSounds)];
}

// The global is a pointer to the C++ object itself, not a copy. luabind converts it through the
// "SoundSystem" class, so the kSound step must already have run in this state.
void SetSoundGlobal(lua_State* L) { luabind::globals(L)["Sound"] = &Sound::GetSoundSystem(); }

}  // namespace

// Only queues the three registrations. Nothing here touches a lua_State, which is why it can run
// before one exists.
void AddRenderLuaBindings() {
  AddLuaRegistration(LuaStep::kFreeFunctions, &RegisterResourceFunctions);
  AddLuaRegistration(LuaStep::kSound, &RegisterSoundSystem);
  AddLuaRegistration(LuaStep::kGlobalSound, &SetSoundGlobal);
}
