#include "faerie/FaerieBindings.h"

#include "faerie/AnimatedFaerie.h"
#include "faerie/FaerieEditor.h"
#include "faerie/FaerieView.h"
#include "gameinfo/GameInfo.h"
#include "gui/WidgetFactory.h"
#include "kernel/LuaBindings.h"
#include "render/Effects.h"
#include "render/ResourceManager.h"

namespace {

// Her resource list and effect file (one file for particles and effects), her pictures
// uploaded for every screen, then her start state.
void StartInitFaerie() {
  GetResourceManager().Load("FaerieResource.xml");
  GetParticleLibrary().LoadParticles("FaerieEffects.xml");
  GetParticleLibrary().LoadEffects("FaerieEffects.xml");
  GetResourceManager().UploadResourceGroup("Faerie");
  GetFaerie().Init();
}

void RegisterFaerieFunctions(lua_State* L) {
  luabind::module(L)[luabind::def("StartInitFaerie", &StartInitFaerie)];
}

}  // namespace

void AddFaerieLuaBindings() {
  AddLuaRegistration(LuaStep::kFreeFunctions, &RegisterFaerieFunctions);
}

void InstallFaerie() {
  // Never destroyed: the controllers, effects and textures she keeps are released by their
  // own managers at shut-down, in their order.
  static AnimatedFaerie* faerie = new AnimatedFaerie();
  SetFaerie(faerie);
  InstallHintWandLookup();
  RegisterFaerieView();
  WidgetFactory::Register("FaerieEditor", &CreateNamedWidget<FaerieEditor>);
}

void InstallHintWandLookup() {
  HintRequest::SetHintLookup([](const std::string& textKey) {
    GameInfo& info = GetGameInfo();
    if (info.hasHintMessage(textKey))
      GetFaerie().SetWand(info.getHintMessage(textKey).needDrawPalka);
  });
}
