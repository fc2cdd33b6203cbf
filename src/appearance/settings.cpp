// The view's appearance between runs: background colour, face, size and text
// colour, and the encoding once one was chosen; read once at start-up and
// written once at exit.
#include "appearance/appearance.h"
#include "appearance/settings_path.h"
#include "core/text/errors.h"
#include "core/files/tinifile.h"
#include "core/files/view_settings.h"
#include "main/view_commands.h"
#include "platform/tmemo.h"

namespace glintra {

namespace {

constexpr const char* kSection = kSettingsSection;

}  // namespace

void TAppearance::LoadSettings() {
    const std::string folder = SettingsFolder();
    if (folder.empty()) return;  // no home folder: every setting keeps its value
    ViewAppearance start;
    start.background = view_.Color();
    start.font = view_.Font();
    const ViewAppearance read = ReadViewAppearance(TIniFile(kSettingsFileName, folder), start);

    if (read.background != view_.Color()) view_.SetColor(read.background);
    // Face, size and colour in one change of the view's font: each change makes
    // its metrics (and wrapping) again.
    view_.SetFont(read.font);
    view_.SetEncoding(read.encoding);
    view_.SetWordWrap(read.wordWrap);
    view_.SetCentreAsWhole(read.centreAsWhole);
    view_.SetShowColours(read.showColours);
}

void TAppearance::LoadEncodingSetting() {
    const std::string folder = SettingsFolder();
    if (folder.empty()) return;
    view_.SetEncoding(ReadViewAppearance(TIniFile(kSettingsFileName, folder)).encoding);
}

void TAppearance::SaveSettings(const ViewChoicesMade& made) {
    // Each write replaces the file on its own: when one fails, those before it
    // are on disk and the rest are not tried.
    const std::string folder = SettingsFolder();
    if (folder.empty()) throw EIniFileException(std::string("Unable to write to ") + kSettingsFileName);
    TIniFile ini(kSettingsFileName, folder);
    ini.WriteInteger(kSection, "MemoColor", view_.Color());
    ini.WriteString(kSection, "FontName", view_.Font().Name());
    ini.WriteInteger(kSection, "FontSize", view_.Font().Size());
    ini.WriteInteger(kSection, "FontColor", view_.Font().Color());
    // Written only once the user has chosen one, so that a run that never did
    // leaves the file as it was.
    if (made.encoding) ini.WriteString(kSection, "Encoding", EncodingKey(view_.Encoding()));
    // Written only once the user has used the item, so a run that never did
    // leaves the file as it would be without wrapping.
    if (made.wordWrap) ini.WriteInteger(kSection, "WordWrap", view_.WordWrap() ? 1 : 0);
    if (made.centreAsWhole) ini.WriteInteger(kSection, "CentreEachLine", view_.CentreAsWhole() ? 0 : 1);
    if (made.showColours) ini.WriteInteger(kSection, "ShowColours", view_.ShowColours() ? 1 : 0);
}

}  // namespace glintra
