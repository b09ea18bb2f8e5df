#include "render/RenderBindings.h"

#include "kernel/LuaBindings.h"
#include "render/ResourceManager.h"
#include "render/SoundSystem.h"

namespace {

using luabind::class_;
using luabind::def;
using luabind::module;

void UploadResourceGroup(const std::string& group) {
  GetResourceManager().UploadResourceGroup(group);
}
void ReleaseResourceGroup(const std::string& group) {
  GetResourceManager().ReleaseResourceGroup(group);
}
void UploadResource(const std::string& id) { GetResourceManager().UploadResource(id); }
void ReleaseResource(const std::string& id) { GetResourceManager().ReleaseResource(id); }

void RegisterResourceFunctions(lua_State* L) {
  module(L)[def("ReleaseResource", &ReleaseResource),
            def("ReleaseResourceGroup", &ReleaseResourceGroup),
            def("UploadResource", &UploadResource),
            def("UploadResourceGroup", &UploadResourceGroup)];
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

void SetSoundGlobal(lua_State* L) { luabind::globals(L)["Sound"] = &Sound::GetSoundSystem(); }

}  // namespace

void AddRenderLuaBindings() {
  AddLuaRegistration(LuaStep::kFreeFunctions, &RegisterResourceFunctions);
  AddLuaRegistration(LuaStep::kSound, &RegisterSoundSystem);
  AddLuaRegistration(LuaStep::kGlobalSound, &SetSoundGlobal);
}
