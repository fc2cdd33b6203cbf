/*
 * Turns the settings file's values into the view's appearance, passing the font size through a
 * limit on its height.
 */
#include "core/files/view_settings.h"

namespace glintra {

void SetDrawableSize(TFont& font, int points) {
    // |height| = |points * P / 72| rounded with halves away from zero.
    const long long scaled = static_cast<long long>(points) * TFont::PixelsPerInch();
    // The first product that rounds past the limit M: (72M + 36) / 72 is M + 0.5, which rounds
    // away from zero to M + 1.
    const long long bound = kMaxDrawableHeight * 72LL + 36;
    if (scaled >= bound) {
        font.SetHeight(-kMaxDrawableHeight);
    } else if (scaled <= -bound) {
        font.SetHeight(kMaxDrawableHeight);
    } else {
        font.SetSize(points);
    }
}

ViewAppearance ReadViewAppearance(const TIniFile& ini, const ViewAppearance& start) {
    ViewAppearance a = start;
    a.background = ini.ReadInteger(kSettingsSection, "MemoColor", start.background);
    a.font.SetName(ini.ReadString(kSettingsSection, "FontName", a.font.Name()));
    SetDrawableSize(a.font, ini.ReadInteger(kSettingsSection, "FontSize", a.font.Size()));
    a.font.SetColor(ini.ReadInteger(kSettingsSection, "FontColor", a.font.Color()));
    // From here on `start` is not consulted: a missing key gives the default written in its line,
    // whatever `start` holds.
    a.encoding = EncodingFromKey(ini.ReadString(kSettingsSection, "Encoding", ""));
    a.wordWrap = ini.ReadInteger(kSettingsSection, "WordWrap", 0) == 1;
    a.centreAsWhole = ini.ReadInteger(kSettingsSection, "CentreEachLine", 1) == 0;
    a.showColours = ini.ReadInteger(kSettingsSection, "ShowColours", 1) != 0;
    return a;
}

}  // namespace glintra
