// The Font command and its chooser, driven as a user would.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <memory>

#include "appearance_test_support.h"
#include "main/tform1.h"
#include "platform/chooser_placement.h"
#include "platform/dos_screen_face.h"
#include "core/text/codepages.h"
#include "platform/tfontdialog.h"
#include "platform/tmemo.h"

namespace glintra {
namespace {

using test::Child;
using test::ClickInList;
using test::PickInCombo;
using test::Press;
using test::TypeInto;

using Answer = std::function<void(FontChooserWindow*)>;

// All six attributes differ from those of the chooser's own starting font (MSI Console, -12,
// default pitch, regular, OEM, lime), so a value leaking from the view into the chooser, or a
// missed copy the other way, shows up in a comparison.
TFont ViewFontBefore() {
    TFont font;
    font.SetName("DejaVu Serif");
    font.SetHeight(-30);
    font.SetPitch(TFontPitch::fpFixed);
    font.SetStyle(fsItalic);
    font.SetCharset(EASTEUROPE_CHARSET);
    font.SetColor(clRed);
    return font;
}

class FontCommand : public ::testing::Test {
protected:
    // The window is made active and the view focused before any chooser opens; the focus test
    // relies on this to see the focus come back. The table test calls this again for every row to
    // get a fresh form.
    void SetUp() override {
        form = std::make_unique<TForm1>();
        form->show();
        form->activateWindow();
        form->Memo1->setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        form->Memo1->SetFont(ViewFontBefore());
    }

    // Runs the Font command; `answer` acts in the chooser and closes it.
    void Font(const Answer& answer) {
        // Registered before N6Click, which brings up the chooser. The answer has to close the
        // window itself, by a button or Escape.
        test::WhenModalAppears([answer](QWidget* w) {
            auto* dialog = qobject_cast<FontChooserWindow*>(w);
            ASSERT_NE(dialog, nullptr);
            answer(dialog);
        });
        form->N6Click();
    }
    // For answers that only make choices: the act leaves the chooser open and OK is pressed here,
    // so an act must not close the window.
    void FontOk(const Answer& act) {
        Font([act](FontChooserWindow* d) {
            act(d);
            Press(d, QDialogButtonBox::Ok);
        });
    }

    std::unique_ptr<TForm1> form;
};

QListWidget* Faces(QWidget* d) { return Child<QListWidget>(d, "FaceList"); }
QComboBox* Scripts(QWidget* d) { return Child<QComboBox>(d, "ScriptList"); }
QComboBox* Colours(QWidget* d) { return Child<QComboBox>(d, "ColorList"); }

TEST_F(FontCommand, startsFromItsOwnFont_notTheView) {
    Font([](FontChooserWindow* d) {
        EXPECT_EQ(Child<QLineEdit>(d, "FaceEdit")->text(), "MSI Console");
        // The literal captions in this and most later tests are the Russian ones, so they need the
        // program to run in that language; Labels_showTheProgramsLanguage compares through
        // test::Shown instead.
        EXPECT_EQ(Child<QListWidget>(d, "StyleList")->currentItem()->text(), "Обычный");
        // The stored height of -12 pixels is 9 points at 96 dots per inch: 12 * 72 / 96.
        EXPECT_EQ(Child<QLineEdit>(d, "SizeEdit")->text(), "9");
        EXPECT_FALSE(Child<QCheckBox>(d, "StrikeOut")->isChecked());
        EXPECT_FALSE(Child<QCheckBox>(d, "Underline")->isChecked());
        EXPECT_EQ(Colours(d)->currentText(), "Лайм");
        EXPECT_EQ(Colours(d)->count(), 16);
        EXPECT_EQ(Scripts(d)->currentText(), "OEM/DOS");
        EXPECT_EQ(Scripts(d)->count(), 11);
        EXPECT_EQ(d->findChild<QDialogButtonBox*>()->buttons().size(), 2);  // OK and Cancel, no Apply
        Press(d, QDialogButtonBox::Cancel);
    });
    EXPECT_EQ(form->Memo1->Font(), ViewFontBefore());
}

// One accepted choice and the font it must leave in the chooser. The optional first choice changes
// the font the tested one starts from.
struct OkRow {
    const char* name;
    Answer before;  // an earlier accepted choice, or empty
    Answer act;
    std::string face;
    // Negative pixels for a size in points, times 96 / 72 and rounded: 14 gives 18.67 and so -19,
    // 12 gives -16, 750 gives -1000. Larger accepted sizes stay at -1000.
    int height;
    TFontStyles style;
    // The script shown in the list is not always the one taken. A row expects a new set when the
    // user selects a script or ends on a different proportional face; otherwise the starting set
    // stays.
    std::uint8_t charset;
    TColor color;
};

TEST_F(FontCommand, ok_takesFaceHeightStyle_andSetAndColourOnlyAsTheRulesSay) {
    // Serves both as the act of one row and as the earlier choice of two others, which then start
    // from a fixed-pitch face that still carries the OEM set.
    const auto pickSansMono = [](FontChooserWindow* d) { ClickInList(Faces(d), "DejaVu Sans Mono"); };
    const std::vector<OkRow> rows = {
        {"untouched: the chooser's font, not the view's", {}, [](FontChooserWindow*) {}, "MSI Console", -12, 0, OEM_CHARSET, clLime},
        {"another script", {}, [](FontChooserWindow* d) { PickInCombo(Scripts(d), "Кириллица"); }, "MSI Console", -12, 0, RUSSIAN_CHARSET, clLime},
        {"the shown script selected again", {}, [](FontChooserWindow* d) { PickInCombo(Scripts(d), "OEM/DOS"); }, "MSI Console", -12, 0, OEM_CHARSET, clLime},
        {"another fixed-pitch face keeps OEM", {}, pickSansMono, "DejaVu Sans Mono", -12, 0, OEM_CHARSET, clLime},
        {"another proportional face takes the script it shows", {}, [](FontChooserWindow* d) { ClickInList(Faces(d), "DejaVu Sans"); }, "DejaVu Sans", -12, 0, ANSI_CHARSET, clLime},
        {"a proportional face typed in full", {}, [](FontChooserWindow* d) { TypeInto(Child<QLineEdit>(d, "FaceEdit"), "dejavu sans"); }, "DejaVu Sans", -12, 0, ANSI_CHARSET, clLime},
        {"the same face in another case", {}, [](FontChooserWindow* d) { TypeInto(Child<QLineEdit>(d, "FaceEdit"), "msi CONSOLE"); }, "msi CONSOLE", -12, 0, OEM_CHARSET, clLime},
        {"back to the starting face: the shown script is not taken", pickSansMono,
         [](FontChooserWindow* d) {
             // Leaving the starting face and returning to it makes the list show Western, yet the
             // row expects OEM_CHARSET: what is shown after a return does not count as a choice.
             ClickInList(Faces(d), "DejaVu Sans");
             ClickInList(Faces(d), "DejaVu Sans Mono");
             EXPECT_EQ(Scripts(d)->currentText(), "Западноевропейский");
         },
         "DejaVu Sans Mono", -12, 0, OEM_CHARSET, clLime},
        {"back to the starting face, then the shown script selected", pickSansMono,
         [](FontChooserWindow* d) {
             ClickInList(Faces(d), "DejaVu Sans");
             ClickInList(Faces(d), "DejaVu Sans Mono");
             // Selecting the entry that is already shown does count as a choice. This is the only
             // difference from the row above, and it turns the expected set from OEM into ANSI.
             PickInCombo(Scripts(d), "Западноевропейский");
         },
         "DejaVu Sans Mono", -12, 0, ANSI_CHARSET, clLime},
        {"a colour selected", {}, [](FontChooserWindow* d) { PickInCombo(Colours(d), "Красный"); }, "MSI Console", -12, 0, OEM_CHARSET, clRed},
        {"bold", {}, [](FontChooserWindow* d) { ClickInList(Child<QListWidget>(d, "StyleList"), "Полужирный"); }, "MSI Console", -12, fsBold, OEM_CHARSET, clLime},
        {"bold italic, underline, strike-out", {}, [](FontChooserWindow* d) {
             // The style list supplies bold and italic, the two boxes add underline and
             // strike-out, and the result is all four flags joined.
             ClickInList(Child<QListWidget>(d, "StyleList"), "Полужирный курсив");
             QTest::mouseClick(Child<QCheckBox>(d, "Underline"), Qt::LeftButton);
             QTest::mouseClick(Child<QCheckBox>(d, "StrikeOut"), Qt::LeftButton);
         },
         "MSI Console",
         -12,
         fsBold | fsItalic | fsUnderline | fsStrikeOut,
         OEM_CHARSET,
         clLime},
        {"size typed", {}, [](FontChooserWindow* d) { TypeInto(Child<QLineEdit>(d, "SizeEdit"), "14"); }, "MSI Console", -19, 0, OEM_CHARSET, clLime},
        {"size picked in the list", {}, [](FontChooserWindow* d) { ClickInList(Child<QListWidget>(d, "SizeList"), "12"); }, "MSI Console", -16, 0, OEM_CHARSET, clLime},
        {"a size far beyond the list", {}, [](FontChooserWindow* d) { TypeInto(Child<QLineEdit>(d, "SizeEdit"), "300"); }, "MSI Console", -400, 0, OEM_CHARSET, clLime},
        {"the largest size the view draws", {}, [](FontChooserWindow* d) { TypeInto(Child<QLineEdit>(d, "SizeEdit"), "750"); }, "MSI Console", -1000, 0, OEM_CHARSET, clLime},
        {"a size the view cannot draw takes the largest it can", {}, [](FontChooserWindow* d) { TypeInto(Child<QLineEdit>(d, "SizeEdit"), "751"); }, "MSI Console", -1000, 0, OEM_CHARSET, clLime},
        {"a size that would draw empty boxes", {}, [](FontChooserWindow* d) { TypeInto(Child<QLineEdit>(d, "SizeEdit"), "49153"); }, "MSI Console", -1000, 0, OEM_CHARSET, clLime},
        {"a size of a million", {}, [](FontChooserWindow* d) { TypeInto(Child<QLineEdit>(d, "SizeEdit"), "1000000"); }, "MSI Console", -1000, 0, OEM_CHARSET, clLime},
    };
    for (const OkRow& row : rows) {
        SCOPED_TRACE(row.name);
        // A new form for each row, because the chooser remembers its last accepted font and the
        // next row would otherwise start from the result of this one.
        SetUp();
        // An empty std::function tests false, so rows written with {} skip the earlier choice.
        if (row.before) FontOk(row.before);
        // The earlier choice has already been copied to the view. Setting the distinct font again
        // means the last comparison can only succeed through the copy made by the tested OK.
        form->Memo1->SetFont(ViewFontBefore());
        FontOk(row.act);
        const TFont& chooser = form->FontDialog1->Font();
        EXPECT_EQ(chooser.Name(), row.face);
        EXPECT_EQ(chooser.Height(), row.height);
        EXPECT_EQ(chooser.Style(), row.style);
        // Compared as int because a std::uint8_t would be printed as a character in a failure
        // message.
        EXPECT_EQ(int(chooser.Charset()), int(row.charset));
        EXPECT_EQ(chooser.Color(), row.color);
        // Expected for every row, fixed-pitch faces included: the pitch is not taken from the face
        // chosen.
        EXPECT_EQ(chooser.Pitch(), TFontPitch::fpDefault);
        // The view takes a copy of all six attributes.
        EXPECT_EQ(form->Memo1->Font(), chooser);
    }
}

// Listed for every file where the console fonts are there, taken with the DOS
// character set and drawn in its cells: 8 by 16 at 9 points, doubled at 14.
TEST_F(FontCommand, theDosScreenFace_isListed_andDrawsItsCells) {
    const QString name = QString::fromUtf8(DosScreenFaceName());
    // The face depends on fonts installed on the machine. Without them the test still checks that
    // the name is not offered, and only then skips the drawing part.
    if (!SystemDosFace()) {
        Font([name](FontChooserWindow* d) {
            EXPECT_TRUE(Faces(d)->findItems(name, Qt::MatchExactly).isEmpty());
            Press(d, QDialogButtonBox::Cancel);
        });
        GTEST_SKIP() << "no console fonts (console-setup-linux): the face is not offered";
    }
    FontOk([name](FontChooserWindow* d) {
        // Exactly one entry: a face listed twice would fail here as much as a missing one.
        ASSERT_EQ(Faces(d)->findItems(name, Qt::MatchExactly).size(), 1);
        ClickInList(Faces(d), name);
        EXPECT_EQ(Scripts(d)->currentText(), "OEM/DOS");
    });
    EXPECT_EQ(form->Memo1->Font().Name(), DosScreenFaceName());
    EXPECT_EQ(form->Memo1->Font().Charset(), OEM_CHARSET);
    // The scale depends on the pixel height and on the screen's pixel ratio, so the expected cells
    // are computed through DosFaceScale and not written as fixed numbers.
    const qreal dpr = form->Memo1->viewport()->devicePixelRatioF();
    EXPECT_EQ(form->Memo1->CellWidth(), 8 * DosFaceScale(12, dpr));
    EXPECT_EQ(form->Memo1->CellHeight(), 16 * DosFaceScale(12, dpr));
    // The chooser starts from the face just accepted, so typing a size is enough. 14 points is 19
    // pixels, hence the 19 in the two checks below where 9 points had 12.
    FontOk([](FontChooserWindow* d) { TypeInto(Child<QLineEdit>(d, "SizeEdit"), "14"); });
    EXPECT_EQ(form->Memo1->CellHeight(), 16 * DosFaceScale(19, dpr));
    EXPECT_EQ(form->Memo1->CellWidth(), 8 * DosFaceScale(19, dpr));
}

TEST_F(FontCommand, aSizeTheViewCannotDraw_isShownKeptAndSavedAsTheLargestItCan) {
    // 30000 points would be 40000 pixels. The height stops at -1000, and converting that back,
    // 1000 * 72 / 96, gives the 750 seen both in the view's font and at the next opening.
    FontOk([](FontChooserWindow* d) { TypeInto(Child<QLineEdit>(d, "SizeEdit"), "30000"); });
    EXPECT_EQ(form->Memo1->Font().Height(), -1000);
    EXPECT_EQ(form->Memo1->Font().Size(), 750);  // what the settings file gets
    Font([](FontChooserWindow* d) {
        EXPECT_EQ(Child<QLineEdit>(d, "SizeEdit")->text(), "750");
        QTest::keyClick(d, Qt::Key_Escape);
    });
}

TEST_F(FontCommand, cancel_changesNothing_andTheNextFontStartsFromTheLastAcceptedChoice) {
    // Script, style and size are all moved away from their defaults, so the next opening can show
    // that each of them was remembered.
    FontOk([](FontChooserWindow* d) {
        PickInCombo(Scripts(d), "Кириллица");
        ClickInList(Child<QListWidget>(d, "StyleList"), "Полужирный");
        TypeInto(Child<QLineEdit>(d, "SizeEdit"), "14");
    });
    // A copy taken now, to be compared after each of the two cancelled openings.
    const TFont accepted = form->FontDialog1->Font();
    // The view no longer matches the accepted font, so the values seen at the next opening can
    // only come from the chooser's own.
    form->Memo1->SetFont(ViewFontBefore());
    Font([](FontChooserWindow* d) {
        EXPECT_EQ(Scripts(d)->currentText(), "Кириллица");
        EXPECT_EQ(Child<QListWidget>(d, "StyleList")->currentItem()->text(), "Полужирный");
        EXPECT_EQ(Child<QLineEdit>(d, "SizeEdit")->text(), "14");
        // Colour, script and face are changed and then cancelled; the opening after that must show
        // lime, Cyrillic and MSI Console again.
        PickInCombo(Colours(d), "Синий");
        PickInCombo(Scripts(d), "Греческий");
        ClickInList(Faces(d), "DejaVu Serif");
        Press(d, QDialogButtonBox::Cancel);
    });
    EXPECT_EQ(form->Memo1->Font(), ViewFontBefore());
    EXPECT_EQ(form->FontDialog1->Font(), accepted);
    Font([](FontChooserWindow* d) {
        EXPECT_EQ(Child<QLineEdit>(d, "FaceEdit")->text(), "MSI Console");
        EXPECT_EQ(Colours(d)->currentText(), "Лайм");
        EXPECT_EQ(Scripts(d)->currentText(), "Кириллица");
        // Escape is the second way to cancel and must leave the accepted font alone just as the
        // button does.
        QTest::keyClick(d, Qt::Key_Escape);
    });
    EXPECT_EQ(form->FontDialog1->Font(), accepted);
}

TEST_F(FontCommand, theSampleAndTheViewShowBytesThroughTheChosenScript) {
    FontOk([](FontChooserWindow* d) {
        QWidget* sample = Child<QWidget>(d, "Sample");
        // The sample's accessible name carries the characters it shows, which lets the test read
        // them without comparing pictures. Under OEM these include frame and shade characters,
        // under Cyrillic the letters.
        EXPECT_EQ(sample->accessibleName(), QString::fromUtf8("AaBb ╔═╗ ░▒▓█"));
        PickInCombo(Scripts(d), "Кириллица");
        EXPECT_EQ(sample->accessibleName(), QString::fromUtf8("AaBbАаБбЯя"));
    });
    // 0xC0-0xFF read as А..я, one letter per byte, through CP1251.
    const CodePageTable& table = CodePageForCharset(form->Memo1->Font().Charset());
    // The table is the one belonging to the charset the view has received, so this also covers the
    // accepted choice. The 64 bytes run in step with Unicode: 0xC0 gives 0x0410 and 0xFF gives
    // 0x044F.
    for (int byte = 0xC0; byte <= 0xFF; ++byte) {
        EXPECT_EQ(int(table[static_cast<std::size_t>(byte)]), 0x0410 + (byte - 0xC0)) << byte;
    }
}

TEST_F(FontCommand, aSizeThatIsNoWholeNumberAboveZero_isRefused_andTheChooserStaysOpen) {
    // Text, zero, a negative number and a fraction are refused. So is 2000000000, although it is
    // whole and positive, while the 1000000 of the earlier table is accepted and limited; at 96
    // dots per inch it would be 2666666667 pixels, more than a 32-bit int holds.
    for (const char* size : {"abc", "0", "-5", "12.5", "2000000000"}) {
        SCOPED_TRACE(size);
        Font([size](FontChooserWindow* d) {
            TypeInto(Child<QLineEdit>(d, "SizeEdit"), size);
            // Stays false if no message box turns up or its text lacks the word for size, so a
            // silent refusal fails the test too.
            bool noticed = false;
            // The handler for the message box has to be in place before OK is pressed, since that
            // press is what brings the box up over the chooser.
            test::WhenModalAppears(
                [&noticed](QWidget* box) {
                    auto* message = qobject_cast<QMessageBox*>(box);
                    ASSERT_NE(message, nullptr);
                    noticed = message->text().contains("Размер");
                    QTest::keyClick(box, Qt::Key_Return);
                },
                5000, d);
            Press(d, QDialogButtonBox::Ok);
            EXPECT_TRUE(noticed);
            // Return has dismissed only the message. The chooser is still there for a correction,
            // and the test closes it with Cancel.
            EXPECT_TRUE(d->isVisible());
            Press(d, QDialogButtonBox::Cancel);
        });
        // Still the starting 9 points: a refused size reaches neither the chooser's font nor the
        // view.
        EXPECT_EQ(form->FontDialog1->Font().Height(), -12);
        EXPECT_EQ(form->Memo1->Font(), ViewFontBefore());
    }
}

// Every label of the chooser, in the program's language.
TEST_F(FontCommand, Labels_showTheProgramsLanguage) {
    using test::Text;
    // Turns pairs of Russian and English texts into a list of the ones expected in the current
    // language, so the same tables serve both.
    const auto shown = [](std::initializer_list<Text> texts) {
        QStringList list;
        for (const Text& t : texts) list << test::Shown(t);
        return list;
    };
    // The ampersands mark the access keys and are part of the comparison, so moving a key to
    // another letter in either language fails here.
    const QStringList captions = shown({{"&Шрифт:", "&Font:"},
                                        {"&Начертание:", "Font st&yle:"},
                                        {"&Размер:", "&Size:"},
                                        {"&Цвет:", "&Color:"},
                                        {"Н&абор символов:", "Sc&ript:"}});
    const QStringList boxes = shown({{"Видоизменение", "Effects"}, {"Образец", "Sample"}});
    const QStringList checks = shown({{"&Зачеркнутый", "Stri&keout"}, {"&Подчеркнутый", "&Underline"}});
    const QStringList styles = shown({{"Обычный", "Regular"},
                                      {"Курсив", "Italic"},
                                      {"Полужирный", "Bold"},
                                      {"Полужирный курсив", "Bold Italic"}});
    // Unlike the captions, the colours, scripts and styles are compared in order, so these lists
    // also fix the order of the entries. Their lengths match the 16 colours and 11 scripts counted
    // in the first test.
    const QStringList colours = shown({{"Черный", "Black"}, {"Бордовый", "Maroon"}, {"Зеленый", "Green"}, {"Оливковый", "Olive"}, {"Темно-синий", "Navy"}, {"Фиолетовый", "Purple"}, {"Сине-зеленый", "Teal"}, {"Серый", "Gray"}, {"Серебряный", "Silver"}, {"Красный", "Red"}, {"Лайм", "Lime"}, {"Желтый", "Yellow"}, {"Синий", "Blue"}, {"Фуксия", "Fuchsia"}, {"Морская волна", "Aqua"}, {"Белый", "White"}});
    const QStringList scripts = shown({{"Западноевропейский", "Western"}, {"OEM/DOS", "OEM/DOS"}, {"Кириллица", "Cyrillic"}, {"Центральноевропейский", "Central European"}, {"Греческий", "Greek"}, {"Турецкий", "Turkish"}, {"Иврит", "Hebrew"}, {"Арабский", "Arabic"}, {"Балтийский", "Baltic"}, {"Вьетнамский", "Vietnamese"}, {"Тайский", "Thai"}});
    // Gathers one text from each widget of a kind. The result is sorted because findChildren
    // follows the object tree, which need not match the order on screen.
    const auto texts = [](auto widgets, auto text) {
        QStringList list;
        for (auto* w : widgets) list << text(w);
        list.sort();
        return list;
    };
    // Brings an expected list into the same order as the gathered one; both sides must be sorted
    // before they are compared.
    const auto sorted = [](QStringList list) {
        list.sort();
        return list;
    };
    // Reads a list box or a combo box in its own order, unsorted. The choice is made with if
    // constexpr because the two classes have different calls for an entry's text, and a plain if
    // would not compile for either.
    const auto entries = [](auto* view) {
        QStringList list;
        for (int i = 0; i < view->count(); ++i)
            if constexpr (std::is_same_v<decltype(view), QListWidget*>) list << view->item(i)->text();
            else list << view->itemText(i);
        return list;
    };
    // Declared outside the answer so that it can be compared after the chooser is closed; it stays
    // empty, and the comparison fails, if no message appears.
    QString notice;
    Font([&](FontChooserWindow* d) {
        EXPECT_EQ(d->windowTitle(), test::Shown({"Шрифт", "Font"}));
        // The whole set is compared, so a label added to the chooser without an entry in the table
        // fails as surely as a wrong text. Group titles and check boxes below work the same way.
        EXPECT_EQ(texts(d->findChildren<QLabel*>(), [](QLabel* l) { return l->text(); }), sorted(captions));
        EXPECT_EQ(texts(d->findChildren<QGroupBox*>(), [](QGroupBox* b) { return b->title(); }), sorted(boxes));
        EXPECT_EQ(texts(d->findChildren<QCheckBox*>(), [](QCheckBox* c) { return c->text(); }), sorted(checks));
        EXPECT_EQ(entries(Child<QListWidget>(d, "StyleList")), styles);
        EXPECT_EQ(entries(Colours(d)), colours);
        EXPECT_EQ(entries(Scripts(d)), scripts);
        // Zero is typed only after the labels are read; it provokes the refusal whose message is
        // checked at the end.
        TypeInto(Child<QLineEdit>(d, "SizeEdit"), "0");
        test::WhenModalAppears(
            [&notice](QWidget* box) {
                notice = qobject_cast<QMessageBox*>(box)->text();
                QTest::keyClick(box, Qt::Key_Return);
            },
            5000, d);
        Press(d, QDialogButtonBox::Ok);
        Press(d, QDialogButtonBox::Cancel);
    });
    EXPECT_EQ(notice, test::Shown({"Размер шрифта должен быть целым числом больше нуля.", "The font size must be a whole number greater than zero."}));
}

TEST_F(FontCommand, theChooserIsModalToTheProgram_placedOnTheMainMonitor_andGivesFocusBack) {
    Font([this](FontChooserWindow* d) {
        EXPECT_EQ(d->windowModality(), Qt::ApplicationModal);
        QTest::qWait(20);  // the placement after framing runs first
        const QRect monitor = MonitorOf(form.get())->geometry();
        // Measured with the window's frame, title bar included, against the full monitor and not
        // the part left free by panels.
        EXPECT_EQ(d->frameGeometry().topLeft(), ChooserTopLeft(monitor, d->frameGeometry().size()));
        Press(d, QDialogButtonBox::Cancel);
    });
    // The window system hands activation back some time after the chooser closes, so it is waited
    // for before the focus is checked.
    EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == form.get(); }));
    EXPECT_EQ(QApplication::focusWidget(), form->Memo1);
}

// Runs with two monitors (tests/appearance_monitors_test.sh).
TEST_F(FontCommand, SecondMonitor_theChoosersAndTheBoxFollowTheMainWindow) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.size() < 2) GTEST_SKIP() << "needs two monitors";
    QScreen* second = screens.at(1);
    QTest::qWait(1500);  // the main window settles its first showing on the primary monitor
    // Subtracting half the window's size puts its centre near the monitor's centre, well away from
    // the edge between the two screens.
    form->move(second->geometry().center() - QPoint(form->width() / 2, form->height() / 2));
    // A move takes effect only once the window system has handled it; opening a chooser earlier
    // could still find the first monitor.
    ASSERT_TRUE(QTest::qWaitFor([&] { return MonitorOf(form.get()) == second; }));
    // Used for three different windows. Besides the exact corner it checks that the window's
    // centre lies on the second monitor, which does not depend on ChooserTopLeft being right.
    auto placedOnSecond = [second](QWidget* w) {
        QTest::qWait(20);
        EXPECT_EQ(w->frameGeometry().topLeft(), ChooserTopLeft(second->geometry(), w->frameGeometry().size()));
        EXPECT_TRUE(second->geometry().contains(w->frameGeometry().center()));
    };
    Font([&](FontChooserWindow* d) {
        placedOnSecond(d);
        Press(d, QDialogButtonBox::Cancel);
    });
    // The colour chooser and then the message box of N12Click go through the same check. Each
    // handler is registered just before its command and closes its own window.
    test::WhenModalAppears([&](QWidget* w) {
        placedOnSecond(w);
        Press(w, QDialogButtonBox::Cancel);
    });
    form->N8Click();
    test::WhenModalAppears([&](QWidget* w) {
        placedOnSecond(w);
        QTest::mouseClick(qobject_cast<QMessageBox*>(w)->button(QMessageBox::No), Qt::LeftButton);
    });
    form->N12Click();
}

// Left is half the free width and top a third of the free height, both added to the monitor's
// corner: for 400 by 300 on 1024 by 768, 624 / 2 = 312 and 468 / 3 = 156.
TEST(ChooserPlacement, centredAcross_topAtAThirdOfTheFreeHeight) {
    struct Row {
        QRect monitor;
        QSize size;
        QPoint expected;
    };
    // Integer division truncates toward zero: 879 / 2 gives 439, and for the window taller than
    // its monitor -100 / 3 gives -33, not -34. The rows with shifted origins show that the corner
    // is added after the division.
    const Row rows[] = {
        {{0, 0, 1024, 768}, {400, 300}, {312, 156}},
        {{1920, 0, 1280, 1024}, {401, 301}, {1920 + 439, 241}},  // the second monitor; div truncates
        {{0, -600, 800, 600}, {300, 200}, {250, -600 + 133}},
        {{0, 0, 800, 600}, {1000, 700}, {-100, -33}},  // larger than the monitor: toward zero
    };
    for (const Row& row : rows) EXPECT_EQ(ChooserTopLeft(row.monitor, row.size), row.expected);
}

}  // namespace
}  // namespace glintra
