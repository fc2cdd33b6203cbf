#pragma once
// The settings file's name and the rule its font size is applied by, shared by
// the viewer, which reads and writes the file, and the renderer, which only
// reads it.
#include "core/tfont.h"

namespace glintra {

inline constexpr const char* kSettingsFileName = "Glintra_v1.0.ini";
inline constexpr const char* kSettingsSection = "Options";

// Sets the size in points by the size/height rule; a size whose height lies
// beyond what the view can draw gets the nearest height it can, and so that
// limited size is what the next save writes.
void SetDrawableSize(TFont& font, int points);

}  // namespace glintra
