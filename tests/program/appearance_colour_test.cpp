// The Background command and its colour chooser, driven as a user would.
#include <QColorDialog>
#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

#include "appearance_test_support.h"
#include "main/tform1.h"
#include "platform/tcolordialog.h"
#include "platform/tmemo.h"

namespace glintra {
namespace {

// A fresh home and configuration folder for this whole process, set before Qt
// starts, so that any file Qt would keep of its own shows up here.
std::string FreshHome() {
    // Function-local statics make the folder and the variables below come into being once, on the
    // first call; the QTemporaryDir lives until the process ends, so each test sees the same home.
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/glintra-colour-home-XXXXXX"));
    static const std::string home = [] {
        // The XDG variables are set beside HOME because Qt prefers them to paths under HOME; one
        // inherited from the shell would otherwise lead its files elsewhere.
        const std::string path = folder.path().toStdString();
        ::setenv("HOME", path.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (path + "/config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (path + "/data").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (path + "/cache").c_str(), 1);
        return path;
    }();
    return home;
}
// The initialiser of this namespace-scope constant is what runs the setup ahead of main; the last
// BackgroundCommand test also uses the path to search the folder.
const std::string kHome = FreshHome();

using test::Press;
using Answer = std::function<void(QColorDialog*)>;

class BackgroundCommand : public ::testing::Test {
protected:
    // Teal differs from the chooser's starting black, so a test can tell a view that was written
    // from one left alone. noCustomColourSurvivesARestart also calls this by hand to build a
    // second form.
    void SetUp() override {
        form = std::make_unique<TForm1>();
        form->show();
        form->Memo1->SetColor(clTeal);
    }

    // The answer is registered before N8Click because the command brings up the chooser itself.
    // Each answer has to close the dialog, so that the checks after this call see the finished
    // command.
    void Background(const Answer& answer) {
        test::WhenModalAppears([answer](QWidget* w) {
            auto* dialog = qobject_cast<QColorDialog*>(w);
            ASSERT_NE(dialog, nullptr);
            answer(dialog);
        });
        form->N8Click();
    }

    // Copies just the value texts, in list order, so a whole list can be compared with sixteen
    // expected strings.
    std::vector<std::string> Values() const {
        std::vector<std::string> values;
        for (const CustomColor& c : form->ColorDialog1->CustomColors()) values.push_back(c.value);
        return values;
    }

    std::unique_ptr<TForm1> form;
};

// The colour is made current first, since Qt's button stores the current colour. A newly opened
// dialog fills box 0 first and each further call takes the next box.
void AddToCustomColours(QColorDialog* d, const QColor& colour) {
    d->setCurrentColor(colour);
    for (QPushButton* button : d->findChildren<QPushButton*>()) {
        if (button->text().contains("Custom")) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    ADD_FAILURE() << "no button to add a custom colour";
}

// FFFFFFFF is the text form of -1, which the boxes show as white.
TEST_F(BackgroundCommand, startsBlackWithSixteenWhiteCustomColoursNamedAtoP) {
    EXPECT_EQ(form->ColorDialog1->Color(), clBlack);
    const TCustomColors& custom = form->ColorDialog1->CustomColors();
    EXPECT_EQ(custom.front().name, "ColorA");
    EXPECT_EQ(custom.back().name, "ColorP");
    for (const CustomColor& c : custom) EXPECT_EQ(c.value, "FFFFFFFF");
}

TEST_F(BackgroundCommand, okWithTheStartingColour_givesTheViewTheChoosersColour) {
    // Accepting without touching anything still writes the view: it goes from teal to the
    // chooser's black.
    Background([](QColorDialog* d) {
        EXPECT_EQ(d->currentColor(), QColor(Qt::black));
        EXPECT_EQ(d->windowModality(), Qt::ApplicationModal);
        Press(d, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(form->Memo1->Color(), clBlack);
    Background([](QColorDialog* d) {
        d->setCurrentColor(QColor(0x12, 0x34, 0x56));
        Press(d, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(form->ColorDialog1->Color(), RGB(0x12, 0x34, 0x56));
    EXPECT_EQ(form->Memo1->Color(), RGB(0x12, 0x34, 0x56));
    // The view is set apart from the chooser again, so the last OK has to bring back 0x12, 0x34,
    // 0x56 from the chooser's own stored colour.
    form->Memo1->SetColor(clTeal);
    Background([](QColorDialog* d) {
        EXPECT_EQ(d->currentColor(), QColor(0x12, 0x34, 0x56));  // its own colour, not the view's
        Press(d, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(form->Memo1->Color(), RGB(0x12, 0x34, 0x56));
}

// The chooser opens in its basic form: the colour grids, the custom colours and
// the buttons, with the full editor (the picker, the luminance bar and the
// values) folded away behind a button that expands it.
TEST_F(BackgroundCommand, opensFoldedAndExpandsOnRequest) {
    // These three are private Qt classes with no public type to search for, so they are found by
    // class name; matching the end of the name also accepts one qualified by a namespace.
    auto editor = [](QColorDialog* d) {
        std::vector<QWidget*> parts;
        for (QWidget* w : d->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            const QByteArray name = w->metaObject()->className();
            if (name.endsWith("QColorPicker") || name.endsWith("QColorLuminancePicker") || name.endsWith("QColorShower")) parts.push_back(w);
        }
        return parts;
    };
    const QString expandText = test::Shown({"Определить цвет >>", "Define Custom Colors >>"});
    // The first round expands the editor and accepts a colour, the second cancels. The second also
    // shows that an expanded editor is folded again at the next opening.
    for (int opening = 0; opening < 2; ++opening) {
        Background([&](QColorDialog* d) {
            // A failed ASSERT returns only from the function it stands in. Within this inner
            // lambda it skips the remaining checks, yet the Press below still closes the modal
            // dialog.
            [&] {
                const std::vector<QWidget*> parts = editor(d);
                ASSERT_EQ(parts.size(), 3u);
                for (QWidget* part : parts) EXPECT_FALSE(part->isVisible()) << part->metaObject()->className();
                auto* expand = d->findChild<QPushButton*>(QStringLiteral("ExpandColorEditor"));
                ASSERT_NE(expand, nullptr);
                EXPECT_TRUE(expand->isVisible());
                EXPECT_TRUE(expand->isEnabled());
                EXPECT_EQ(expand->text(), expandText);
                // The rest is there as before: both grids of colours, OK and Cancel.
                int wells = 0;
                for (QWidget* w : d->findChildren<QWidget*>())
                    if (QByteArray(w->metaObject()->className()).endsWith("QWellArray") && w->isVisible()) ++wells;
                EXPECT_EQ(wells, 2);
                // Taken before the click, as the width to beat once the editor is unfolded; the
                // events are processed in between so that the new layout has been applied.
                const int foldedWidth = d->width();
                QTest::mouseClick(expand, Qt::LeftButton);
                QApplication::processEvents();
                for (QWidget* part : parts) EXPECT_TRUE(part->isVisible()) << part->metaObject()->className();
                EXPECT_FALSE(expand->isEnabled());  // expanded once, it stays so until closed
                EXPECT_GT(d->width(), foldedWidth);
            }();
            if (opening == 0) d->setCurrentColor(QColor(0x20, 0x40, 0x60));
            Press(d, opening == 0 ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
        });
        // Holds in both rounds: OK sets the colour in the first, and Cancel leaves it in the
        // second.
        EXPECT_EQ(form->Memo1->Color(), RGB(0x20, 0x40, 0x60)) << opening;
    }
}

TEST_F(BackgroundCommand, cancel_changesNothing) {
    Background([](QColorDialog* d) {
        d->setCurrentColor(Qt::red);
        // Qt writes an added colour into its process-wide table at once, before any OK, so Cancel
        // is tested against a table that has already changed.
        AddToCustomColours(d, Qt::red);
        Press(d, QDialogButtonBox::Cancel);
    });
    EXPECT_EQ(form->Memo1->Color(), clTeal);
    EXPECT_EQ(form->ColorDialog1->Color(), clBlack);
    EXPECT_EQ(Values(), std::vector<std::string>(16, "FFFFFFFF"));
}

TEST_F(BackgroundCommand, customColours_keptAfterOk_droppedAfterCancel) {
    Background([](QColorDialog* d) {
        AddToCustomColours(d, QColor(255, 0, 0));
        Press(d, QDialogButtonBox::Ok);
    });
    std::vector<std::string> expected(16, "FFFFFFFF");
    // The text reads blue, green, red from left to right, so pure red sits in the last two digits.
    expected[0] = "0000FF";  // red is 0x0000FF
    EXPECT_EQ(Values(), expected);
    EXPECT_EQ(form->Memo1->Color(), clRed);

    Background([](QColorDialog* d) {
        EXPECT_EQ(QColorDialog::customColor(0), QColor(255, 0, 0));  // offered again
        // Blue lands in box 0, over the red accepted earlier, and green in box 1. Cancel has to
        // undo both an overwritten box and a newly filled one.
        AddToCustomColours(d, QColor(0, 0, 255));
        AddToCustomColours(d, QColor(0, 255, 0));
        Press(d, QDialogButtonBox::Cancel);
    });
    EXPECT_EQ(Values(), expected);

    Background([](QColorDialog* d) {
        EXPECT_EQ(QColorDialog::customColor(0), QColor(255, 0, 0));
        EXPECT_EQ(QColorDialog::customColor(1), QColor(Qt::white));  // the cancelled one is gone
        Press(d, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(Values(), expected);
}

TEST_F(BackgroundCommand, theBoxesAreFilledFromTheListAtEveryOpening) {
    // A reference, not a copy: the assignments below change the dialog's own list, which the next
    // opening reads.
    TCustomColors& custom = form->ColorDialog1->CustomColors();
    custom[1].value = "00ff00";
    custom[2].value = "";
    custom[3].value = "800000";
    Background([](QColorDialog* d) {
        EXPECT_EQ(QColorDialog::customColor(1), QColor(0, 255, 0));
        EXPECT_EQ(QColorDialog::customColor(2), QColor(Qt::white));   // empty reads as -1
        EXPECT_EQ(QColorDialog::customColor(3), QColor(0, 0, 0x80));  // 0x00BBGGRR: navy
        Press(d, QDialogButtonBox::Ok);
    });
    // OK writes the boxes back as normalised text: "00ff00" returns in upper case, and the empty
    // entry 2 returns as FFFFFFFF, which is why it needs no line of its own here.
    std::vector<std::string> expected(16, "FFFFFFFF");
    expected[1] = "00FF00";
    expected[3] = "800000";
    EXPECT_EQ(Values(), expected);
}

TEST_F(BackgroundCommand, noCustomColourSurvivesARestart_andQtKeepsNoFile) {
    Background([](QColorDialog* d) {
        AddToCustomColours(d, QColor(1, 2, 3));
        Press(d, QDialogButtonBox::Ok);
    });
    // Only the form is rebuilt; the process and Qt's static colour table live on. The white boxes
    // below therefore depend on the opening refilling them from the new form's list.
    form.reset();
    SetUp();  // the next run
    EXPECT_EQ(Values(), std::vector<std::string>(16, "FFFFFFFF"));
    Background([](QColorDialog* d) {
        for (int i = 0; i < 16; ++i) EXPECT_EQ(QColorDialog::customColor(i), QColor(Qt::white)) << i;
        Press(d, QDialogButtonBox::Cancel);
    });
    // The form is destroyed before the search, so a file written during its destruction would be
    // found as well.
    form.reset();
    // Nothing at all in the fresh home, and nothing of Qt's in the configuration
    // folder the tests use.
    QStringList files;
    // The fresh home must hold no file whatever, while in the configured folder only paths
    // containing QtProject count, the name Qt uses for its own settings.
    for (const QString& dir : {QString::fromStdString(kHome), qEnvironmentVariable("XDG_CONFIG_HOME")}) {
        // Hidden is needed because settings usually live under names that start with a dot.
        QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            if (dir == QString::fromStdString(kHome) || file.contains("QtProject")) files << file;
        }
    }
    EXPECT_TRUE(files.isEmpty()) << files.join(' ').toStdString();
}

TEST(CustomColorText, hexOfAtLeastSixDigitsUpperCase_andBack) {
    struct Row {
        TColor value;
        const char* text;
    };
    // Six digits is a minimum, not a fixed width: 0 is padded to 000000, 0x01000000 keeps its
    // seven digits, and -1 is written as its 32-bit pattern. Each row is also read back.
    const Row rows[] = {{0, "000000"}, {clRed, "0000FF"}, {0x123ABC, "123ABC"}, {-1, "FFFFFFFF"}, {0x01000000, "1000000"}};
    for (const Row& row : rows) {
        EXPECT_EQ(CustomColorText(row.value), row.text);
        EXPECT_EQ(CustomColorValue(row.text), row.value);
    }
    EXPECT_EQ(CustomColorValue(""), -1);
    // Reading is looser than writing: fewer than six digits and lower case are accepted, while
    // unreadable text gives -1, as the empty text does.
    EXPECT_EQ(CustomColorValue("ff00"), 0xFF00);
    EXPECT_EQ(CustomColorValue("xyz"), -1);
    EXPECT_EQ(CustomColorValue("123456789"), -1);  // more than 32 bits
}

}  // namespace
}  // namespace glintra
