// The view's appearance between runs: background colour, face, size and text
// colour, and the encoding once one was chosen; read once at start-up and
// written once at exit.
#include "appearance/settings_path.h"
#include "main/tform1.h"
#include "core/errors.h"
#include "core/tinifile.h"
#include "platform/tmemo.h"

namespace glintra {

namespace {

constexpr const char* kSection = kSettingsSection;

}  // namespace

void TForm1::LoadSettings() {
    const std::string folder = SettingsFolder();
    if (folder.empty()) return;  // no home folder: every setting keeps its value
    const TIniFile ini(kSettingsFileName, folder);

    const TColor background = ini.ReadInteger(kSection, "MemoColor", Memo1->Color());
    if (background != Memo1->Color()) Memo1->SetColor(background);

    // Face, size and colour in one change of the view's font: each change makes
    // its metrics (and wrapping) again.
    TFont font = Memo1->Font();
    font.SetName(ini.ReadString(kSection, "FontName", font.Name()));  // empty keeps the face
    SetDrawableSize(font, ini.ReadInteger(kSection, "FontSize", font.Size()));
    font.SetColor(ini.ReadInteger(kSection, "FontColor", font.Color()));
    Memo1->SetFont(font);

    Memo1->SetEncoding(EncodingFromKey(ini.ReadString(kSection, "Encoding", "")));
    // Wrapping: only 1 turns it on; any other value, or none, leaves it off.
    Memo1->SetWordWrap(ini.ReadInteger(kSection, "WordWrap", 0) == 1);
    // Each line centred by itself unless the file says 0.
    Memo1->SetCentreAsWhole(ini.ReadInteger(kSection, "CentreEachLine", 1) == 0);
}

void TForm1::LoadEncodingSetting() {
    const std::string folder = SettingsFolder();
    if (folder.empty()) return;
    const TIniFile ini(kSettingsFileName, folder);
    Memo1->SetEncoding(EncodingFromKey(ini.ReadString(kSection, "Encoding", "")));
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
}

}  // namespace glintra
