#pragma once
// The edge between our font and colour descriptions and Qt's.
#include <QColor>
#include <QFont>

#include "core/layout/tcolor.h"
#include "core/layout/tfont.h"

namespace glintra {

// The Qt font that draws `font`: its face when that is installed, whatever the
// character set; a face that is missing is replaced by a fixed-pitch face that
// covers CP437.
QFont ToQFont(const TFont& font);

// The family itself when a font of that name is installed; else the family of
// the face fontconfig gives for the name, the one Qt would fall back to. A font
// of that family draws as the missing one would, without the search through
// every face that Qt makes for each missing family and each script it meets.
// Each name is answered once a run; any thread may ask.
QString StandInFamily(const QString& family);

// The face the window's texts are drawn in, when a font of that name is installed.
const char* WindowFaceName();

// RGB colours as they are; system colours through the application's palette.
QColor ToQColor(TColor color);

// The fixed-pitch face that stands in when the named one is missing.
const char* FallbackMonospaceFamily();

}  // namespace glintra
