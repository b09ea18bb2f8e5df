/*
 * Supplies the default render path over plain OpenGL on the surface given to CreateDevice, and
 * keeps one pointer per hook group that starts at a static default object. Each accessor
 * dereferences its pointer. Each setter swaps it, falling back to the default on null, and
 * ResetHooks restores all six groups. The default GL operations do nothing while no surface is set
 * or its context cannot be made current.
 */
#include "kernel/EngineServices.h"

#include <GL/gl.h>

#include "kernel/HtmlLog.h"
#include "kernel/StartupSettings.h"
#include "platform/GlSurface.h"

namespace Engine {

void RenderHooks::CreateDevice(Platform::GlSurface& surface) { surface_ = &surface; }

void RenderHooks::LogDriverInfo() {
  // Without a surface, or with one whose context cannot be made current, no GL call is made.
  if (!surface_ || !surface_->MakeCurrent()) return;
  // glGetString returns null when it has no answer (for example without a current context), so a
  // missing string is written as "?".
  auto text = [](GLenum name) {
    const GLubyte* s = glGetString(name);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  Log().WritePlain("OpenGL: " + text(GL_VENDOR) + ", " + text(GL_RENDERER) + ", " +
                   text(GL_VERSION));
}

void RenderHooks::BeginFrame(uint32_t argb, float depth) {
  if (!surface_ || !surface_->MakeCurrent()) return;
  int width = 0, height = 0;
  surface_->DrawableSize(width, height);
  // The viewport follows the drawable size every frame, so a resized window is covered without any
  // other call.
  glViewport(0, 0, width, height);
  // The ARGB word is split into GL's RGBA order: 0x80FF0000 gives red 1.0, green 0, blue 0 and
  // alpha 128/255 (about 0.502).
  glClearColor(((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f,
               (argb & 0xFF) / 255.0f, ((argb >> 24) & 0xFF) / 255.0f);
  glClearDepth(depth);
  // The depth mask also gates glClear, so depth writes must be on here or the depth buffer would
  // keep the last frame's values.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void RenderHooks::Present() {
  if (surface_) surface_->SwapBuffers();
}

// Only forgets the surface; no GL object is destroyed here.
void RenderHooks::Release() { surface_ = nullptr; }

std::string GameInfoHooks::GetDataFolder() { return StartupDataFolder(); }

namespace {

// These defaults have static storage, so a pointer that falls back to one of them always stays
// valid.
GuiHooks g_defaultGui;
ScriptHooks g_defaultScripts;
RenderHooks g_defaultRender;
MediaHooks g_defaultMedia;
SoundHooks g_defaultSound;
GameInfoHooks g_defaultStore;

GuiHooks* g_gui = &g_defaultGui;
ScriptHooks* g_scripts = &g_defaultScripts;
RenderHooks* g_render = &g_defaultRender;
MediaHooks* g_media = &g_defaultMedia;
SoundHooks* g_sound = &g_defaultSound;
GameInfoHooks* g_store = &g_defaultStore;

}  // namespace

GuiHooks& Gui() { return *g_gui; }
ScriptHooks& Scripts() { return *g_scripts; }
RenderHooks& Render() { return *g_render; }
MediaHooks& Media() { return *g_media; }
SoundHooks& Sound() { return *g_sound; }
GameInfoHooks& Store() { return *g_store; }

// A null argument reinstates the default, which keeps Gui() and the other accessors from returning
// a null reference.
void SetGuiHooks(GuiHooks* hooks) { g_gui = hooks ? hooks : &g_defaultGui; }
void SetScriptHooks(ScriptHooks* hooks) { g_scripts = hooks ? hooks : &g_defaultScripts; }
void SetRenderHooks(RenderHooks* hooks) { g_render = hooks ? hooks : &g_defaultRender; }
void SetMediaHooks(MediaHooks* hooks) { g_media = hooks ? hooks : &g_defaultMedia; }
void SetSoundHooks(SoundHooks* hooks) { g_sound = hooks ? hooks : &g_defaultSound; }
void SetGameInfoHooks(GameInfoHooks* hooks) { g_store = hooks ? hooks : &g_defaultStore; }

void ResetHooks() {
  SetGuiHooks(nullptr);
  SetScriptHooks(nullptr);
  SetRenderHooks(nullptr);
  SetMediaHooks(nullptr);
  SetSoundHooks(nullptr);
  SetGameInfoHooks(nullptr);
}

}  // namespace Engine
