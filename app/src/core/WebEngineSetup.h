#pragma once

// Prepares Qt WebEngine (the map page's browser) for this machine and initialises it; must run before
// the application object exists.
//
// As root, Chromium refuses to start its sandbox, so it runs without one (QTWEBENGINE_DISABLE_SANDBOX).
// WebGL, which the map needs, is on only when Chromium ignores its GPU block list: the list turns WebGL
// off on drivers it does not trust, software rendering among them. Both are set only when the
// environment does not already say otherwise. The page is the app's own, from its resources, and talks
// only to the configured map style and imagery servers.
namespace WebEngineSetup {

void initialize();

}   // namespace WebEngineSetup
