#pragma once
// The DOS screen face as the view offers it: a face name of its own in the font
// chooser and the settings file, drawn from the console fonts' bitmaps
// (core/art/dos_face) instead of an installed font.
#include <string>

#include "core/art/dos_face.h"

namespace glintra {

// The face's name, UTF-8: what the chooser lists and the settings file keeps.
const char* DosScreenFaceName();

// The system's face, read once a run on first use (any thread may ask);
// nullptr when no console font is there to draw it.
const DosFace* SystemDosFace();

// Whether `name` (UTF-8, in any letter case) names the face and it can be drawn.
bool IsDosScreenFace(const std::string& name);

// The CP437 byte whose bitmap draws `ch`, or -1 where the face has none (the
// font that stands in draws it).
int DosFaceByteOf(const DosFace& face, char16_t ch);

}  // namespace glintra
