#pragma once
// The settings file's name, its one reader of the view's appearance and the
// rule its font size is applied by, shared by the viewer, which reads and
// writes the file, and the renderer, which only reads it.
#include "core/layout/tcolor.h"
#include "core/text/text_encoding.h"
#include "core/layout/tfont.h"
#include "core/files/tinifile.h"

namespace glintra {

inline constexpr const char* kSettingsFileName = "Glintra_v1.0.ini";
inline constexpr const char* kSettingsSection = "Options";

// Sets the size in points by the size/height rule; a size whose height lies
// beyond what the view can draw gets the nearest height it can, and so that
// limited size is what the next save writes.
void SetDrawableSize(TFont& font, int points);

// The view's appearance as the settings file gives it; the defaults are the
// view's design (lime on black, the design font, each line centred by
// itself, no wrapping, the encoding told from the bytes).
struct ViewAppearance {
    TColor background = clBlack;
    TFont font = DesignViewFont();
    EncodingChoice encoding = EncodingChoice::Auto;
    bool wordWrap = false;
    bool centreAsWhole = false;
    bool showColours = true;  // colour art in its colours
};

// Every key of the view's appearance read from `ini` by the viewer's rules:
// the background and the font's face (an empty name keeps it), size and
// colour with `start`'s as their defaults; the encoding by its key (Auto for
// none or an unknown one); wrapping only for 1; centring as a whole only for
// CentreEachLine 0; colour art in plain text only for ShowColours 0. A key the viewer reads is read here and nowhere else, so
// that the renderer's pictures and thumbnails follow it too.
ViewAppearance ReadViewAppearance(const TIniFile& ini, const ViewAppearance& start = ViewAppearance{});

}  // namespace glintra
