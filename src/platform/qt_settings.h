#pragma once
// Qt's own dialogs must not keep files of their own (history, last folder,
// custom colours): Qt's native settings are pointed at a place where no file
// can be made, so none survives.

namespace glintra {

// Redirects Qt's native settings, user and system scope. Safe to call again.
void KeepQtSettingsOffDisk();

}  // namespace glintra
