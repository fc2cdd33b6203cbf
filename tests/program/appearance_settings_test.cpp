// LoadSettings and SaveSettings on the real window, and a round trip through
// the real program: what the settings file holds, what the view shows, what
// the next exit writes, and the error box when the file cannot be written.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <pwd.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "appearance/settings_path.h"
#include "main/tform1.h"
#include "core/layout/tfont.h"
#include "platform/tapplication.h"
#include "platform/tmemo.h"
#include "test_support.h"

using namespace glintra;
using namespace std::string_literals;

namespace {

const std::string kDesignFile =
    "[Options]\r\nMemoColor=0\r\nFontName=MSI Console\r\nFontSize=9\r\nFontColor=65280\r\n";

std::optional<std::string> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class Settings : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        savedHome_ = qgetenv("XDG_CONFIG_HOME");
        home_ = dir_.path().toStdString() + "/config";
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(home_));
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(home_)));
        TFont::SetPixelsPerInch(96);
        form_ = std::make_unique<TForm1>();
    }
    void TearDown() override {
        ::chmod(Path().c_str(), 0644);
        form_.reset();
        qputenv("XDG_CONFIG_HOME", savedHome_);
    }
    std::string Path() const { return home_ + "/Glintra_v1.0.ini"; }

    // Runs the shutdown step as the program does and returns the texts of the
    // error boxes it showed.
    std::vector<std::string> ShutDown() {
        std::vector<std::string> texts;
        TApplication* app = TApplication::Instance();
        const int before = app->ErrorBoxesShown();
        // Answers every modal box as a user would, for as long as shutdown runs.
        test::ModalWatch modals(test::ModalWatch::Others::Cancel, [&texts](const test::SeenModal& seen) {
            if (seen.isBox) texts.push_back(seen.text.toStdString());
        });
        app->Guard([&] { form_->FormDestroy(); });
        EXPECT_EQ(app->ErrorBoxesShown() - before, static_cast<int>(texts.size()));
        return texts;
    }

    QTemporaryDir dir_;
    QByteArray savedHome_;
    std::string home_;
    std::unique_ptr<TForm1> form_;
};

struct Look {
    TColor background;
    std::string face;
    int height;
    TColor text;
};

struct EdgeCase {
    const char* name;
    std::optional<std::string> file;  // nothing: no settings file
    Look look;                        // after LoadSettings
    std::string saved;                // after SaveSettings
};

const Look kDesign{clBlack, "MSI Console", -12, clLime};
const std::string kName40 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn";

class SettingsEdge : public Settings, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(SettingsEdge, loadsShowsAndSavesBack) {
    const EdgeCase& c = GetParam();
    if (c.file) test::WriteFile(Path(), *c.file);
    form_->LoadSettings();
    const TMemo* memo = form_->Memo1;
    EXPECT_EQ(memo->Color(), c.look.background);
    EXPECT_EQ(memo->Font().Name(), c.look.face);
    EXPECT_EQ(memo->Font().Height(), c.look.height);
    EXPECT_EQ(memo->Font().Color(), c.look.text);
    // Only face, size and colour come from the file.
    EXPECT_EQ(memo->Font().Charset(), OEM_CHARSET);
    EXPECT_EQ(memo->Font().Style(), 0u);
    EXPECT_TRUE(ShutDown().empty());
    EXPECT_EQ(ReadBytes(Path()), c.saved);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SettingsEdge,
    ::testing::Values(
        EdgeCase{"no_file_design_look", std::nullopt, kDesign, kDesignFile},
        EdgeCase{"size_letters_keeps_size", "[Options]\r\nFontSize=abc\r\n", kDesign,
                 "[Options]\r\nFontSize=9\r\nMemoColor=0\r\nFontName=MSI Console\r\nFontColor=65280\r\n"},
        EdgeCase{"size_empty_keeps_size", "[Options]\r\nFontSize=\r\n", kDesign,
                 "[Options]\r\nFontSize=9\r\nMemoColor=0\r\nFontName=MSI Console\r\nFontColor=65280\r\n"},
        EdgeCase{"red_decimal", "[Options]\r\nMemoColor=255\r\n", {clRed, "MSI Console", -12, clLime}, "[Options]\r\nMemoColor=255\r\nFontName=MSI Console\r\nFontSize=9\r\nFontColor=65280\r\n"},
        EdgeCase{"red_dollar", "[Options]\r\nMemoColor=$FF\r\n", {clRed, "MSI Console", -12, clLime}, "[Options]\r\nMemoColor=255\r\nFontName=MSI Console\r\nFontSize=9\r\nFontColor=65280\r\n"},
        EdgeCase{"red_0x", "[Options]\r\nMemoColor=0xFF\r\n", {clRed, "MSI Console", -12, clLime}, "[Options]\r\nMemoColor=255\r\nFontName=MSI Console\r\nFontSize=9\r\nFontColor=65280\r\n"},
        EdgeCase{"blanks_around_12", "[Options]\r\nFontSize =  12  \r\n", {clBlack, "MSI Console", -16, clLime}, "[Options]\r\nFontSize =  12  \r\nMemoColor=0\r\nFontName=MSI Console\r\nFontColor=65280\r\n"},
        EdgeCase{"name_of_40_cut_to_31", "[Options]\r\nFontName=" + kName40 + "\r\n", {clBlack, kName40.substr(0, 31), -12, clLime}, "[Options]\r\nFontName=" + kName40.substr(0, 31) + "\r\nMemoColor=0\r\nFontSize=9\r\nFontColor=65280\r\n"},
        // A name beyond ASCII (the DOS screen face's) is kept as its bytes, whatever the locale.
        EdgeCase{"dos_screen_face_name_round_trips", "[Options]\r\nFontName=VGA 8\u00D716\r\n", {clBlack, "VGA 8\u00D716", -12, clLime}, "[Options]\r\nFontName=VGA 8\u00D716\r\nMemoColor=0\r\nFontSize=9\r\nFontColor=65280\r\n"},
        EdgeCase{"empty_name_keeps_face", "[Options]\r\nFontName=\r\n", kDesign,
                 "[Options]\r\nFontName=MSI Console\r\nMemoColor=0\r\nFontSize=9\r\nFontColor=65280\r\n"},
        EdgeCase{"small_letters_found_and_kept",
                 "[options]\r\nmemocolor=255\r\nfontname=Terminal\r\nfontsize=14\r\nfontcolor=16777215\r\n",
                 {clRed, "Terminal", -19, clWhite},
                 "[options]\r\nmemocolor=255\r\nfontname=Terminal\r\nfontsize=14\r\nfontcolor=16777215\r\n"},
        EdgeCase{"hand_added_key_and_section_survive",
                 "; my notes\r\n[Options]\r\nMemoColor=128\r\nMine=keep\r\n\r\n[Extra]\r\nA=1\r\n",
                 {128, "MSI Console", -12, clLime},
                 "; my notes\r\n[Options]\r\nMemoColor=128\r\nMine=keep\r\nFontName=MSI Console\r\nFontSize=9\r\n"
                 "FontColor=65280\r\n\r\n[Extra]\r\nA=1\r\n"},
        EdgeCase{"size_0_face_default", "[Options]\r\nFontSize=0\r\n", {clBlack, "MSI Console", 0, clLime}, "[Options]\r\nFontSize=0\r\nMemoColor=0\r\nFontName=MSI Console\r\nFontColor=65280\r\n"},
        EdgeCase{"size_minus_10_cell_of_13", "[Options]\r\nFontSize=-10\r\n", {clBlack, "MSI Console", 13, clLime}, "[Options]\r\nFontSize=-10\r\nMemoColor=0\r\nFontName=MSI Console\r\nFontColor=65280\r\n"},
        // Sizes beyond what the view can draw are limited, and the limit is saved.
        EdgeCase{"size_huge_limited", "[Options]\r\nFontSize=100000\r\n", {clBlack, "MSI Console", -1000, clLime}, "[Options]\r\nFontSize=750\r\nMemoColor=0\r\nFontName=MSI Console\r\nFontColor=65280\r\n"},
        EdgeCase{"size_largest_drawable", "[Options]\r\nFontSize=750\r\n", {clBlack, "MSI Console", -1000, clLime}, "[Options]\r\nFontSize=750\r\nMemoColor=0\r\nFontName=MSI Console\r\nFontColor=65280\r\n"},
        EdgeCase{"size_most_negative_limited", "[Options]\r\nFontSize=-2147483648\r\n", {clBlack, "MSI Console", 1000, clLime}, "[Options]\r\nFontSize=-750\r\nMemoColor=0\r\nFontName=MSI Console\r\nFontColor=65280\r\n"},
        EdgeCase{"system_colours_signed", "[Options]\r\nMemoColor=-16777201\r\nFontColor=-16777208\r\n", {clBtnFace, "MSI Console", -12, clWindowText}, "[Options]\r\nMemoColor=-16777201\r\nFontColor=-16777208\r\nFontName=MSI Console\r\nFontSize=9\r\n"},
        // A rewritten line is the key as the file spells it, "=", the value.
        EdgeCase{"spaced_line_rewritten_plainly", "[Options]\r\nmemocolor = 0xff \r\n", {clRed, "MSI Console", -12, clLime}, "[Options]\r\nmemocolor=255\r\nFontName=MSI Console\r\nFontSize=9\r\nFontColor=65280\r\n"},
        // Stray CRs and NULs never reach a value, so every exit can write it back.
        EdgeCase{"lone_cr_in_face_name", "[Options]\r\nMemoColor=255\r\nFontName=DejaVu\rSans Mono\r\nFontSize=12\r\n", {clRed, "DejaVu", -16, clLime}, "[Options]\r\nMemoColor=255\r\nFontName=DejaVu\rSans Mono\r\nFontSize=12\r\nFontColor=65280\r\n"},
        EdgeCase{"nul_in_face_name", "[Options]\r\nFontName=Terminal\0junk\r\nFontSize=12\r\n"s, {clBlack, "Terminal", -16, clLime}, "[Options]\r\nFontName=Terminal\0junk\r\nFontSize=12\r\nMemoColor=0\r\nFontColor=65280\r\n"s},
        EdgeCase{"cr_cr_lf_lines", "[Options]\r\r\nMemoColor=255\r\r\nFontSize=12\r\r\n", {clRed, "MSI Console", -16, clLime}, "[Options]\r\r\nMemoColor=255\r\r\nFontSize=12\r\nFontName=MSI Console\r\nFontColor=65280\r\n\r\n"},
        // A face name of stray continuation bytes is cut to 31 of them, read and written.
        EdgeCase{"face_of_a_million_continuation_bytes", "[Options]\r\nFontName=" + std::string(1000000, '\x80') + "\r\n", {clBlack, std::string(31, '\x80'), -12, clLime}, "[Options]\r\nFontName=" + std::string(31, '\x80') + "\r\nMemoColor=0\r\nFontSize=9\r\nFontColor=65280\r\n"},
        EdgeCase{"bom_and_lf_kept", "\xEF\xBB\xBF[Options]\nMemoColor=255\n", {clRed, "MSI Console", -12, clLime}, "\xEF\xBB\xBF[Options]\nMemoColor=255\nFontName=MSI Console\nFontSize=9\nFontColor=65280\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Settings, charsetAndStyleDoNotReturnAfterARestart) {
    TFont chosen = form_->Memo1->Font();
    chosen.SetName("DejaVu Sans");
    chosen.SetSize(14);
    chosen.SetStyle(fsBold | fsItalic | fsUnderline);
    chosen.SetCharset(RUSSIAN_CHARSET);
    chosen.SetPitch(TFontPitch::fpVariable);
    chosen.SetColor(clYellow);
    form_->Memo1->SetFont(chosen);
    form_->Memo1->SetColor(clNavy);
    ASSERT_TRUE(ShutDown().empty());

    form_ = std::make_unique<TForm1>();
    form_->LoadSettings();
    const TFont& font = form_->Memo1->Font();
    EXPECT_EQ(form_->Memo1->Color(), clNavy);
    EXPECT_EQ(font.Name(), "DejaVu Sans");
    EXPECT_EQ(font.Height(), -19);
    EXPECT_EQ(font.Color(), clYellow);
    EXPECT_EQ(font.Charset(), OEM_CHARSET);
    EXPECT_EQ(font.Style(), 0u);
    EXPECT_EQ(font.Pitch(), TFontPitch::fpDefault);
}

// Without HOME the folder comes from the password database, never "//.config";
// a relative XDG_CONFIG_HOME is ignored, never resolved against the current folder.
TEST_F(Settings, folderFollowsTheXdgRules) {
    const std::optional<QByteArray> savedHomeVar =
        qEnvironmentVariableIsSet("HOME") ? std::optional(qgetenv("HOME")) : std::nullopt;
    const struct passwd* entry = ::getpwuid(::getuid());
    ASSERT_NE(entry, nullptr);
    const std::string databaseHome = entry->pw_dir;
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("HOME");
    EXPECT_EQ(SettingsFolder(), (databaseHome == "/" ? "" : databaseHome) + "/.config");
    qputenv("HOME", QByteArray::fromStdString(dir_.path().toStdString()));
    qputenv("XDG_CONFIG_HOME", "relative/config");
    EXPECT_EQ(SettingsFolder(), dir_.path().toStdString() + "/.config");
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(home_));
    EXPECT_EQ(SettingsFolder(), home_);
    if (savedHomeVar) qputenv("HOME", *savedHomeVar);
    else qunsetenv("HOME");
}

// The encoding is kept only once the user chose one from the view's menu; a
// stored value is read back and, untouched, stays as the file has it.
TEST_F(Settings, encodingIsWrittenOnlyOnceChosenFromTheMenu) {
    const std::string stored = kDesignFile + "Encoding=cp866\r\n";
    test::WriteFile(Path(), stored);
    form_->LoadSettings();
    EXPECT_EQ(form_->Memo1->Encoding(), EncodingChoice::Cp866);
    ASSERT_TRUE(ShutDown().empty());
    EXPECT_EQ(ReadBytes(Path()), stored);

    test::WriteFile(Path(), kDesignFile + "Encoding=koi8-r\r\n");
    form_ = std::make_unique<TForm1>();
    form_->LoadSettings();
    EXPECT_EQ(form_->Memo1->Encoding(), EncodingChoice::Koi8r);
    for (const char* value : {"koi8", ""}) {
        test::WriteFile(Path(), kDesignFile + "Encoding=" + value + "\r\n");
        form_ = std::make_unique<TForm1>();
        form_->LoadSettings();
        EXPECT_EQ(form_->Memo1->Encoding(), EncodingChoice::Auto) << value;
    }

    test::WriteFile(Path(), kDesignFile);
    form_ = std::make_unique<TForm1>();
    form_->LoadSettings();
    std::unique_ptr<QMenu> menu(form_->Memo1->CreateContextMenu());
    QMenu* encodings = menu->findChild<QMenu*>(QStringLiteral("EncodingMenu"));
    ASSERT_NE(encodings, nullptr);
    QAction* utf8 = nullptr;
    for (QAction* a : encodings->actions())
        if (a->text() == QStringLiteral("UTF-8")) utf8 = a;
    ASSERT_NE(utf8, nullptr);
    utf8->trigger();
    ASSERT_TRUE(ShutDown().empty());
    EXPECT_EQ(ReadBytes(Path()), kDesignFile + "Encoding=utf-8\r\n");
}

// A switch from the menu that fails (the bytes read are not enough and the file
// is gone; a text too long for the view) says why and leaves the choice, the
// menu's tick and the settings file as they were.
TEST_F(Settings, failedEncodingSwitchLeavesChoiceMenuAndSettings) {
    test::WriteFile(Path(), kDesignFile);
    form_->LoadSettings();
    TMemo& memo = *form_->Memo1;
    auto menuItem = [&](const char* key) -> QAction* {
        std::unique_ptr<QMenu> menu(memo.CreateContextMenu());
        for (QAction* a : menu->findChild<QMenu*>(QStringLiteral("EncodingMenu"))->actions())
            if (a->data().toString() == QLatin1String(key)) return a;
        return nullptr;
    };
    auto ticked = [&] {
        std::unique_ptr<QMenu> menu(memo.CreateContextMenu());
        for (QAction* a : menu->findChild<QMenu*>(QStringLiteral("EncodingMenu"))->actions())
            if (a->isChecked()) return a->data().toString();
        return QString();
    };
    auto choose = [&](const char* key) {
        std::vector<std::string> texts;
        test::ModalWatch modals(test::ModalWatch::Others::Cancel, [&texts](const test::SeenModal& seen) {
            if (seen.isBox) texts.push_back(seen.text.toStdString());
        });
        QAction* item = menuItem(key);
        if (item) item->trigger();
        return texts;
    };
    // Read through CP437 up to its first zero byte: UTF-16 needs the bytes
    // after it, and the file is gone by then.
    const std::string path = dir_.path().toStdString() + "/zeros.nfo";
    test::WriteFile(path, std::string("x\0y\0z\0", 6));
    memo.SetEncoding(EncodingChoice::Cp437);
    memo.LoadFromFile(path);
    ASSERT_EQ(std::remove(path.c_str()), 0);
    std::vector<std::string> texts = choose("utf-16");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].rfind("Cannot open file", 0), 0u) << texts[0];
    EXPECT_EQ(memo.Encoding(), EncodingChoice::Cp437);
    EXPECT_EQ(ticked(), QStringLiteral("cp437"));
    // Three characters in UTF-8, six through a single-byte page.
    const std::string utf8 = dir_.path().toStdString() + "/e.nfo";
    test::WriteFile(utf8, "\xC3\xA9\xC3\xA9\xC3\xA9");
    memo.SetEncoding(EncodingChoice::Auto);
    memo.SetCapacity(3);
    memo.LoadFromFile(utf8);
    texts = choose("latin1");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "Text exceeds memo capacity.");
    EXPECT_EQ(memo.Encoding(), EncodingChoice::Auto);
    EXPECT_EQ(ticked(), QStringLiteral("auto"));
    EXPECT_EQ(memo.LineText(0), QStringLiteral("ééé"));
    ASSERT_TRUE(ShutDown().empty());
    EXPECT_EQ(ReadBytes(Path()), kDesignFile);
}

// A name typed by hand in another case means the same encoding; untouched, the
// file keeps it as typed.
TEST_F(Settings, encodingNamesAreReadWithoutRegardToCase) {
    for (const auto& [value, choice] : std::vector<std::pair<std::string, EncodingChoice>>{
             {"UTF-8", EncodingChoice::Utf8}, {"Cp866", EncodingChoice::Cp866}, {"LATIN1", EncodingChoice::Latin1}, {"Utf-16", EncodingChoice::Utf16}, {"AUTO", EncodingChoice::Auto}, {"UTF8", EncodingChoice::Auto}}) {
        const std::string stored = kDesignFile + "Encoding=" + value + "\r\n";
        test::WriteFile(Path(), stored);
        form_ = std::make_unique<TForm1>();
        form_->LoadSettings();
        EXPECT_EQ(form_->Memo1->Encoding(), choice) << value;
        ASSERT_TRUE(ShutDown().empty());
        EXPECT_EQ(ReadBytes(Path()), stored) << value;
    }
}

TEST_F(Settings, wordWrapIsReadAndWrittenOnlyOnceItsItemWasUsed) {
    // Read: only 1 is on.
    for (const auto& [value, on] : std::vector<std::pair<std::string, bool>>{{"1", true}, {"2", false}, {"yes", false}, {"", false}}) {
        test::WriteFile(Path(), "[Options]\r\nWordWrap=" + value + "\r\n");
        form_->LoadSettings();
        EXPECT_EQ(form_->Memo1->WordWrap(), on) << value;
    }
    // Not used: the key stays as the file had it, or is not written at all.
    EXPECT_TRUE(ShutDown().empty());
    EXPECT_EQ(ReadBytes(Path()), "[Options]\r\nWordWrap=\r\nMemoColor=0\r\nFontName=MSI Console\r\nFontSize=9\r\nFontColor=65280\r\n");
    // Used from the view's menu: written after the others.
    ::unlink(Path().c_str());
    form_ = std::make_unique<TForm1>();
    form_->LoadSettings();
    std::unique_ptr<QMenu> menu(form_->Memo1->CreateViewMenu(QPoint(1, 1)));
    ASSERT_TRUE(menu->actions().contains(form_->WordWrapItem));
    form_->WordWrapItem->trigger();
    EXPECT_TRUE(ShutDown().empty());
    EXPECT_EQ(ReadBytes(Path()), kDesignFile + "WordWrap=1\r\n");
}

TEST_F(Settings, centringAsAWholeIsReadAndWrittenOnlyOnceItsItemWasUsed) {
    // Read: only 0 centres the text as a whole; each line is centred otherwise.
    for (const auto& [value, whole] : std::vector<std::pair<std::string, bool>>{{"0", true}, {"1", false}, {"2", false}, {"no", false}, {"", false}}) {
        test::WriteFile(Path(), "[Options]\r\nCentreEachLine=" + value + "\r\n");
        form_->LoadSettings();
        EXPECT_EQ(form_->Memo1->CentreAsWhole(), whole) << value;
    }
    // Not used: the key stays as the file had it, or is not written at all.
    EXPECT_TRUE(ShutDown().empty());
    EXPECT_EQ(ReadBytes(Path()), "[Options]\r\nCentreEachLine=\r\nMemoColor=0\r\nFontName=MSI Console\r\nFontSize=9\r\nFontColor=65280\r\n");
    // Used from the view's menu: written after the others, on and then off again.
    for (const std::string expected : {"CentreEachLine=0\r\n", "CentreEachLine=1\r\n"}) {
        form_ = std::make_unique<TForm1>();
        form_->LoadSettings();
        std::unique_ptr<QMenu> menu(form_->Memo1->CreateViewMenu(QPoint(1, 1)));
        ASSERT_TRUE(menu->actions().contains(form_->CentreAsWholeItem));
        form_->CentreAsWholeItem->trigger();
        EXPECT_TRUE(ShutDown().empty());
        EXPECT_EQ(ReadBytes(Path()), "[Options]\r\n" + expected + "MemoColor=0\r\nFontName=MSI Console\r\nFontSize=9\r\nFontColor=65280\r\n");
    }
}

TEST_F(Settings, missingFolderIsCreated) {
    home_ = dir_.path().toStdString() + "/not/yet";
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(home_));
    form_->LoadSettings();
    EXPECT_FALSE(QDir(QString::fromStdString(home_)).exists());  // reading creates nothing
    EXPECT_TRUE(ShutDown().empty());
    EXPECT_EQ(ReadBytes(Path()), kDesignFile);
}

// The file the user made read-only: one error box at exit, the file as it was,
// even for root.
TEST_F(Settings, readOnlyFileIsLeftUnchangedWithOneErrorBox) {
    const std::string mine = "[Options]\r\nMemoColor=255\r\nFontName=Terminal\r\n";
    test::WriteFile(Path(), mine);
    ASSERT_EQ(::chmod(Path().c_str(), 0444), 0);
    form_->LoadSettings();
    EXPECT_EQ(form_->Memo1->Color(), clRed);
    form_->Memo1->SetColor(clBlue);
    EXPECT_EQ(ShutDown(), std::vector<std::string>{"Unable to write to Glintra_v1.0.ini."});
    EXPECT_EQ(ReadBytes(Path()), mine);
}

TEST_F(Settings, settingsPathThatIsAFolderReadsDefaultsAndReportsOnce) {
    ASSERT_EQ(::mkdir(Path().c_str(), 0755), 0);
    form_->LoadSettings();
    EXPECT_EQ(form_->Memo1->Color(), clBlack);
    EXPECT_EQ(form_->Memo1->Font().Name(), "MSI Console");
    EXPECT_EQ(ShutDown(), std::vector<std::string>{"Unable to write to Glintra_v1.0.ini."});
    EXPECT_TRUE(QDir(QString::fromStdString(Path())).isEmpty());
}

// Keys are written one by one: when one fails, those before it stay written and
// those after it are not tried.
TEST_F(Settings, keysAfterAFailedOneAreNotWritten) {
    TFont font = form_->Memo1->Font();
    font.SetName("Two\nLines");  // a value that would add a line of its own
    form_->Memo1->SetFont(font);
    form_->Memo1->SetColor(clRed);
    EXPECT_EQ(ShutDown(), std::vector<std::string>{"Unable to write to Glintra_v1.0.ini."});
    EXPECT_EQ(ReadBytes(Path()), "[Options]\r\nMemoColor=255\r\n");
}

// ------------------------------------------------------------ the real program

bool CatchesTerminate(qint64 pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigCgt:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1u;
    }
    return false;
}

// Starts the program with its own configuration folder, changes nothing, and
// ends it the way a session end does (SIGTERM takes the path of a close).
void RunProgramOnce(const QString& configHome) {
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(GLINTRA_BINARY), {});
    ASSERT_TRUE(program.waitForStarted(30000));
    for (int i = 0; i < 3000 && !CatchesTerminate(program.processId()); ++i) QThread::msleep(10);
    ASSERT_TRUE(CatchesTerminate(program.processId())) << "the program never got ready";
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

TEST(RealProgram, firstRunCreatesTheFileAndUnchangedRunsKeepItByteForByte) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString home = dir.path() + QStringLiteral("/config");
    const std::string path = home.toStdString() + "/Glintra_v1.0.ini";

    RunProgramOnce(home);
    EXPECT_EQ(ReadBytes(path), kDesignFile);
    RunProgramOnce(home);
    EXPECT_EQ(ReadBytes(path), kDesignFile);

    const std::string files[] = {
        "; kept\r\n[Options]\r\nMemoColor=255\r\nFontName=Terminal\r\nFontSize=14\r\nFontColor=16777215\r\n"
        "\r\n[Mine]\r\nA=1\r\n",
        "[options]\r\nfontsize = 12 \r\nfontcolor=\"0\"\r\nfontname=DejaVu Sans Mono\r\nmemocolor=-16777201\r\n",
        "\xEF\xBB\xBF[Options]\nMemoColor=0\nFontName=MSI Console\nFontSize=9\nFontColor=65280",
    };
    for (const std::string& file : files) {
        test::WriteFile(path, file);
        RunProgramOnce(home);
        EXPECT_EQ(ReadBytes(path), file);
    }
}

}  // namespace
