#pragma once
// The web build's data folder lives in memory and is mirrored into the
// browser's storage (IndexedDB): the page mounts it and loads it before the
// game starts (web/page-pre.js), and this stores it again after each write.

namespace tethrix::platform {

/// Copies the data folder's current files to the browser's storage, in one
/// storage transaction, so a reload finds either the old file or the new one.
/// Returns at once; a write that arrives while one is running is stored after it.
void PersistDataFolder();

/// Writes the current world's preferences when the page is hidden (the tab is
/// closed or switched away from, the phone locked): a closed page runs no
/// destructors, so this is the browser's last chance to keep what changed.
void FlushPreferencesWhenPageHides();

}  // namespace tethrix::platform
