/*
 * Copies the in-memory data folder to the browser's storage, one copy at a time, and flushes the
 * current world's preferences when the page becomes hidden.
 */
#include "platform/prefs/BrowserStorage.h"

#include "platform/prefs/Preferences.h"

#include <emscripten.h>
#include <emscripten/html5.h>

namespace tethrix::platform {

void PersistDataFolder() {
    EM_ASM({
        var state = Module.tethrixStorage || (Module.tethrixStorage = {running : false, again : false});
        function store() {
            state.running = true;
            // Cleared before the copy starts, so a request made while it runs is still seen in the
            // callback; three such requests lead to one more copy.
            state.again = false;
            FS.syncfs(false, function(error) {
                if (error) console.error("preferences: not stored in the browser: " + error);
                if (state.again) return store();
                state.running = false;
                if (Module.onDataStored) Module.onDataStored(!error);
            });
        }
        if (state.running) state.again = true;
        else store();
    });
}

void FlushPreferencesWhenPageHides() {
    // One callback serves the whole process, so a second call changes nothing.
    static bool watching = false;
    if (watching) return;
    watching = true;
    // The world is looked up when the page hides, not kept: it may be gone by then.
    emscripten_set_visibilitychange_callback(
        nullptr, false, [](int, const EmscriptenVisibilityChangeEvent* event, void*) -> EM_BOOL {
            if (event->hidden && World::HasCurrent())
                if (auto* prefs = World::Current().GetSubsystem<Preferences>()) prefs->Store().Flush();
            return false;
        });
}

}  // namespace tethrix::platform
