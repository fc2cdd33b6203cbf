// The view's appearance between runs: background colour, face, size and text
// colour, and the encoding once one was chosen; read once at start-up and
// written once at exit.
#include "appearance/settings_path.h"
#include "main/tform1.h"
#include "core/errors.h"
#include "core/tinifile.h"
#include "core/view_settings.h"
#include "platform/tmemo.h"

namespace glintra {

namespace {

constexpr const char* kSection = kSettingsSection;

}  // namespace

void TForm1::LoadSettings() {
    const std::string folder = SettingsFolder();
    if (folder.empty()) return;  // no home folder: every setting keeps its value
    ViewAppearance start;
    start.background = Memo1->Color();
    start.font = Memo1->Font();
    const ViewAppearance read = ReadViewAppearance(TIniFile(kSettingsFileName, folder), start);

    if (read.background != Memo1->Color()) Memo1->SetColor(read.background);
    // Face, size and colour in one change of the view's font: each change makes
    // its metrics (and wrapping) again.
    Memo1->SetFont(read.font);
    Memo1->SetEncoding(read.encoding);
    Memo1->SetWordWrap(read.wordWrap);
    Memo1->SetCentreAsWhole(read.centreAsWhole);
    Memo1->SetShowColours(read.showColours);
}

void TForm1::LoadEncodingSetting() {
    const std::string folder = SettingsFolder();
    if (folder.empty()) return;
    Memo1->SetEncoding(ReadViewAppearance(TIniFile(kSettingsFileName, folder)).encoding);
}

void TForm1::SaveSettings() {
    // Each write replaces the file on its own: when one fails, those before it
    // are on disk and the rest are not tried.
    const std::string folder = SettingsFolder();
    if (folder.empty()) throw EIniFileException(std::string("Unable to write to ") + kSettingsFileName);
    TIniFile ini(kSettingsFileName, folder);
    ini.WriteInteger(kSection, "MemoColor", Memo1->Color());
    ini.WriteString(kSection, "FontName", Memo1->Font().Name());
    ini.WriteInteger(kSection, "FontSize", Memo1->Font().Size());
    ini.WriteInteger(kSection, "FontColor", Memo1->Font().Color());
    // Written only once the user has chosen one, so that a run that never did
    // leaves the file as it was.
    if (encodingChosen_) ini.WriteString(kSection, "Encoding", EncodingKey(Memo1->Encoding()));
    // Written only once the user has used the item, so a run that never did
    // leaves the file as it would be without wrapping.
    if (wordWrapUsed_) ini.WriteInteger(kSection, "WordWrap", Memo1->WordWrap() ? 1 : 0);
    if (centreAsWholeUsed_) ini.WriteInteger(kSection, "CentreEachLine", Memo1->CentreAsWhole() ? 0 : 1);
    if (showColoursUsed_) ini.WriteInteger(kSection, "ShowColours", Memo1->ShowColours() ? 1 : 0);
}

}  // namespace glintra
