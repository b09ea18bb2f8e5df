#pragma once
#include <cstdint>
#include <memory>
#include <string>

// The services of higher subsystems that the kernel's start-up, application and window
// code call. The kernel cannot include them, so each group is an interface declared here
// with a default that does nothing and claims nothing (loads answer false, queries answer
// empty). A higher subsystem derives from a group, overrides what it provides, and the
// program's wiring installs it:
//
//     static MyGuiHooks gui;          // in the wiring code outside the kernel
//     Engine::SetGuiHooks(&gui);      // nullptr puts the default back
//
// Every call below happens on the one thread, in the order the application documents.

namespace Platform {
class GlSurface;
}
class CustomCursor;

namespace Engine {

// A picture the kernel draws itself (the custom cursor).
class Picture {
 public:
  virtual ~Picture() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Bound and drawn with its own size, lower-left corner at (x, y) in the 800 x 600 view
  // (y up), alpha-blended (source alpha, inverse source alpha).
  virtual void Draw(float x, float y) = 0;
};

// The GUI framework: text variables, layers, the screen stack and input dispatch.
class GuiHooks {
 public:
  virtual ~GuiHooks() = default;
  virtual void RegisterFactories() {}  // widget and controller creators
  virtual void SetTextVariable(const std::string& /*name*/, const std::string& /*value*/) {}
  virtual std::string GetText(const std::string& /*id*/) { return std::string(); }
  virtual void UpdateTexts() {}  // re-lays out all texts after text variables changed
  virtual void LoadLayers(const std::string& /*fileName*/) {}
  virtual bool HasLayer(const std::string& /*layerName*/) { return false; }
  // Makes the layer current the way the screen's pushLayer does (the old current layer
  // goes onto the stack, then the active widgets are rebuilt). A missing layer: nothing.
  virtual void PushLayer(const std::string& /*layerName*/) {}
  virtual void ProcessMessages() {}        // the current layer takes the immediate messages
  virtual void UpdateLayers(float /*dt*/) {}  // Layer::Update of every loaded layer
  virtual void DrawScreen() {}             // stacked layers, current layer, paused veil
  virtual void ClearScreen() {}            // empties the stack, then "ResetFadeScreens"
  // Sends a message (name only) to a widget's AcceptMessage; false when the layer or the
  // widget is missing.
  virtual bool SendWidgetMessage(const std::string& /*layer*/, const std::string& /*widget*/,
                                 const std::string& /*messageName*/) {
    return false;
  }
  virtual void SetGuiCursor(CustomCursor* /*cursor*/) {}
  // At shut-down: the screen and the active widgets are emptied and every layer with its
  // widgets is destroyed.
  virtual void DestroyLayers() {}
  // Input in GUI coordinates (800 x 600, y up) and key codes (negative: key down).
  virtual void DispatchMouseMove(int /*x*/, int /*y*/) {}
  virtual void DispatchMouseDown(int /*x*/, int /*y*/) {}
  virtual void DispatchMouseUp(int /*x*/, int /*y*/) {}
  virtual void DispatchDoubleClick(int /*x*/, int /*y*/) {}
  virtual void DispatchKeyPress(int /*code*/) {}
};

// The Lua script runner. Errors are reported by the runner itself.
class ScriptHooks {
 public:
  virtual ~ScriptHooks() = default;
  virtual void CreateState() {}
  virtual void RegisterBindings() {}
  virtual void DoFile(const std::string& /*fileName*/) {}
  virtual void DoString(const std::string& /*text*/) {}
};

// The render device's frame operations. The default draws the empty frame through plain
// OpenGL on the window given to CreateDevice: clear colour and depth, then swap.
class RenderHooks {
 public:
  virtual ~RenderHooks() = default;
  // The window's GL context is current when this is called and outlives Release.
  virtual void CreateDevice(Platform::GlSurface& surface);
  virtual void LogDriverInfo();  // default: GL vendor, renderer and version, plain lines
  // A lost device skips frames; one that needs a reset is reset, then the frame goes on.
  virtual bool IsDeviceLost() { return false; }
  virtual bool NeedsReset() { return false; }
  virtual void Reset() {}
  // Clears target and depth buffer (colour as ARGB) and begins the scene.
  virtual void BeginFrame(uint32_t argb, float depth);
  virtual void Begin2D() {}
  virtual void End2D() {}
  // Alpha blending on (source alpha, inverse source alpha): every frame is drawn with it,
  // whatever the last frame or a display-mode switch left behind.
  virtual void SetAlphaBlending() {}
  virtual void EndFrame() {}  // ends the scene
  virtual void Present();
  virtual void SetWindowed(int /*mode*/) {}  // 0 full screen, 1 windowed
  virtual void Release();
  // A picture from a file of the game folder, for the custom cursor; null when it cannot
  // be loaded (the default: no textures yet).
  virtual std::unique_ptr<Picture> LoadCursorPicture(const std::string& /*fileName*/) {
    return nullptr;
  }

 protected:
  Platform::GlSurface* surface_ = nullptr;
};

// Resources and media files.
class MediaHooks {
 public:
  virtual ~MediaHooks() = default;
  virtual void LoadGfxFileInfo() {}           // "GfxFileInfo.xml"
  virtual void CreateLoadScreenTextures() {}  // the load screen's pictures
  virtual void ReleaseAllResources() {}       // ResourceManager::ReleaseAll
  virtual void EndLoading() {}                // frees the picture-decoding buffers
  virtual void UploadPrepared() {}            // a few of the pictures prepared ahead
};

// The sound system.
class SoundHooks {
 public:
  virtual ~SoundHooks() = default;
  virtual void Init() {}
  virtual void Free() {}
  virtual void Update(float /*dt*/) {}  // fades
  virtual void Pause() {}
  virtual void Resume() {}
};

// The game-info store.
class GameInfoHooks {
 public:
  virtual ~GameInfoHooks() = default;
  virtual bool LoadGameInfo() { return false; }
  virtual void SaveGameInfo() {}
  virtual void SendLogReport() {}
  virtual bool isFullScreen() { return false; }
  virtual std::string GetDataFolder();  // default: StartupDataFolder()
};

// The hooks in force; never null (the defaults while nothing is installed).
GuiHooks& Gui();
ScriptHooks& Scripts();
RenderHooks& Render();
MediaHooks& Media();
SoundHooks& Sound();
GameInfoHooks& Store();

// Installing nullptr restores the default of that group.
void SetGuiHooks(GuiHooks* hooks);
void SetScriptHooks(ScriptHooks* hooks);
void SetRenderHooks(RenderHooks* hooks);
void SetMediaHooks(MediaHooks* hooks);
void SetSoundHooks(SoundHooks* hooks);
void SetGameInfoHooks(GameInfoHooks* hooks);
// Every group back to its default (tests).
void ResetHooks();

}  // namespace Engine
