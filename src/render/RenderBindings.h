#pragma once

// The render subsystem's script interface: the resource functions "LoadResource" uses
// beside ("UploadResourceGroup", "ReleaseResourceGroup", "UploadResource",
// "ReleaseResource", "PrepareResourceGroup", "PrepareResource"), the class "SoundSystem" and the global "Sound". The wiring and the
// interface census call it before the Lua state is made.
void AddRenderLuaBindings();
