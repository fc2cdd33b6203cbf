// The menu bar, the picture list, Exit and About.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QProxyStyle>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QSvgRenderer>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <cmath>

#include "main/tform1.h"
#include "main/toolbar.h"
#include "platform/raw_picture.h"
#include "platform/timagelist.h"
#include "platform/tstatusbar.h"
#include "test_support.h"

using namespace glintra;

namespace {

using test::Rendered;

// Goes straight to the list's renderer instead of through a QIcon, and settles on ARGB32 so that
// pixel reads and whole-image comparisons always work on one format.
QImage Picture(const TForm1& form, int index, QIcon::Mode mode = QIcon::Normal) {
    return form.ImageList1->Render(index, QSize(24, 24), mode).convertToFormat(QImage::Format_ARGB32);
}

using test::Shown;
using test::Text;

// One expected menu entry. The rows are compared with the menu's actions by position, so their
// order here is part of the expectation.
struct MenuRow {
    const char* name;  // the item's name
    Text caption;      // a separator's is "-"
    Text hint;
    // Index into ImageList1. The -1 of a separator is never looked up, because the test leaves a
    // separator's row before it compares icons.
    int picture;  // -1: none
};

// One expected top-level menu. Its position in kMenus must match both the menu bar and the test's
// list of fields.
struct MenuTable {
    const char* name;
    Text caption;
    std::vector<MenuRow> items;
};

// The "-" stands in both languages, so the test can recognise a separator whichever language is
// showing.
MenuRow Separator(const char* name) { return {name, {"-", "-"}, {"", ""}, -1}; }

// The same menus in the program's two languages.
const std::vector<MenuTable> kMenus = {
    {"N1", {"Файл", "File"}, {{"N19", {"Открыть", "Open..."}, {"Открыть файл", "Open File"}, 8}, Separator("N20"), {"N23", {"Выход", "Exit"}, {"Выйти", "Exit"}, 3}}},
    {"N40", {"Вид", "View"}, {{"N43", {"Увеличить шрифт", "Larger Text"}, {"Увеличить шрифт", "Larger Text"}, 9}, {"N44", {"Уменьшить шрифт", "Smaller Text"}, {"Уменьшить шрифт", "Smaller Text"}, 0}, Separator("N10"), {"N11", {"Следующий файл", "Next File"}, {"Следующий файл", "Next File"}, 7}, {"N21", {"Предыдущий файл", "Previous File"}, {"Предыдущий файл", "Previous File"}, 1}}},
    {"N2", {"Опции", "Options"}, {{"N6", {"Шрифт", "Font..."}, {"Выбрать шрифт", "Choose Font"}, 4}, Separator("N7"), {"N8", {"Фон", "Background..."}, {"Выбрать фон", "Choose Background"}, 2}, Separator("N9"), {"N12", {"По умолчанию", "Defaults"}, {"", ""}, 10}}},
    {"N3", {"Справка", "Help"}, {{"N37", {"О программе", "About"}, {"О программе", "About"}, 6}}},
};

}  // namespace

TEST(MainMenu, hasTheFourMenusWithTheirItemsInOrder) {
    TForm1 form;
    ASSERT_EQ(form.MainMenu1, form.menuBar());
    EXPECT_FALSE(form.MainMenu1->isNativeMenuBar());
    const QList<QAction*> tops = form.MainMenu1->actions();
    // The size checks are ASSERTs because the loops index the live lists with positions taken from
    // the table; a shorter list would be read past its end.
    ASSERT_EQ(tops.size(), static_cast<int>(kMenus.size()));
    // Same order as kMenus: m indexes this array, the table and the menu bar alike.
    const QMenu* fields[] = {form.N1, form.N40, form.N2, form.N3};
    for (std::size_t m = 0; m < kMenus.size(); ++m) {
        const MenuTable& menuRow = kMenus[m];
        SCOPED_TRACE(menuRow.name);
        QMenu* menu = tops[static_cast<int>(m)]->menu();
        ASSERT_EQ(menu, fields[m]);
        EXPECT_EQ(menu->objectName(), QString::fromLatin1(menuRow.name));
        EXPECT_EQ(menu->title(), Shown(menuRow.caption));
        EXPECT_TRUE(menu->menuAction()->icon().isNull()) << "top-level menus have no picture";
        // QKeySequence::mnemonic gives an empty sequence when the text marks no letter with an
        // ampersand, so this holds only for titles without an Alt shortcut.
        EXPECT_TRUE(QKeySequence::mnemonic(menu->title()).isEmpty());
        EXPECT_FALSE(menu->toolTipsVisible()) << "hints are not shown in the open menu";

        const QList<QAction*> items = menu->actions();
        ASSERT_EQ(items.size(), static_cast<int>(menuRow.items.size()));
        for (std::size_t i = 0; i < menuRow.items.size(); ++i) {
            const MenuRow& row = menuRow.items[i];
            SCOPED_TRACE(row.name);
            QAction* item = items[static_cast<int>(i)];
            EXPECT_EQ(item->objectName(), QString::fromLatin1(row.name));
            EXPECT_EQ(item->findChildren<QObject*>().size(), 0);
            EXPECT_TRUE(item->shortcuts().isEmpty());
            EXPECT_TRUE(item->isEnabled());
            EXPECT_TRUE(item->isVisible());
            EXPECT_FALSE(item->isCheckable());
            EXPECT_FALSE(item->isChecked());
            EXPECT_TRUE(item->statusTip().isEmpty()) << "hints never reach the status line";
            // Wrapping the caption in std::string compares characters; comparing two C strings
            // with == would compare their addresses. A separator has no caption, hint or picture
            // to check, so its row ends here.
            if (std::string(row.caption.russian) == "-") {
                EXPECT_TRUE(item->isSeparator());
                continue;
            }
            EXPECT_FALSE(item->isSeparator());
            EXPECT_EQ(item->text(), Shown(row.caption));
            EXPECT_FALSE(item->text().contains(QLatin1Char('&')));
            EXPECT_TRUE(QKeySequence::mnemonic(item->text()).isEmpty());
            // The hint is read from a dynamic property, apart from the tooltip. For N12 the
            // expected value is empty.
            EXPECT_EQ(item->property("Hint").toString(), Shown(row.hint));
            // QAction::toolTip falls back to the action's text when no tooltip is set. N12 has no
            // hint, so its tooltip would be its caption and not an empty string; the comparison is
            // therefore made only for rows with a hint.
            if (*row.hint.russian) {
                EXPECT_EQ(item->toolTip(), Shown(row.hint));
            }
            ASSERT_FALSE(item->icon().isNull());
            EXPECT_TRUE(item->isIconVisibleInMenu());
            // Ties each item to its place in the list: N19, for example, must look exactly like
            // picture 8.
            EXPECT_EQ(Rendered(item->icon()), Picture(form, row.picture));
        }
    }
    // The fields name the same objects as the menus.
    EXPECT_EQ(form.N19->objectName(), "N19");
    EXPECT_TRUE(form.N20->isSeparator());
    EXPECT_EQ(form.N12->text(), Shown({"По умолчанию", "Defaults"}));
}

TEST(MainMenu, showsItsPicturesAtFullSizeWithRoomForThem) {
    TForm1 form;
    form.show();
    const QStyle* style = form.N40->style();
    // The menu is passed along so that the style can answer for this widget; the size asked for is
    // the one the list's pictures have.
    EXPECT_EQ(style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, form.N40), 24);
    // popup() returns at once and leaves the menu open, unlike exec(), so the test can go on to
    // measure it and has to hide it itself.
    form.N40->popup(form.mapToGlobal(QPoint(40, 20)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.N40));
    const QRect item = form.N40->actionGeometry(form.N43);
    // 26 is the 24 pixels of the picture and 2 to spare.
    EXPECT_GE(item.height(), 26);
    form.N40->hide();
}

TEST(MainMenu, itemsCanBeChosenFromTheOpenMenu) {
    TForm1 form;
    form.show();
    // The spy must exist before the click, since it records only the signals sent after its
    // construction.
    QSignalSpy next(form.N11, &QAction::triggered);
    form.N40->popup(form.mapToGlobal(QPoint(40, 20)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.N40));
    // actionGeometry is in the menu's own coordinates, which are also what the QTest mouse calls
    // below take. It is read after the menu is exposed, when its layout is settled.
    const QPoint at = form.N40->actionGeometry(form.N11).center();
    // Hovering an item leaves the status line alone.
    const QString status = form.StatusBar1->PanelText();
    QTest::mouseMove(form.N40, at);
    // Lets pending events run, so that the hover has taken effect before the active item and the
    // status text are read.
    QApplication::processEvents();
    EXPECT_EQ(form.N40->activeAction(), form.N11);
    EXPECT_EQ(form.StatusBar1->PanelText(), status);
    QTest::mouseClick(form.N40, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(next.count(), 1);
    // Choosing an item also closes the menu, so no hide() is needed here.
    EXPECT_FALSE(form.N40->isVisible());
}

TEST(ImageList, holdsElevenCrispPicturesWithGreyedLooks) {
    TForm1 form;
    ASSERT_EQ(form.ImageList1->Count(), 11);
    EXPECT_EQ(form.ImageList1->Size(), QSize(24, 24));
    for (int i = 0; i < 11; ++i) {
        SCOPED_TRACE(i);
        const QImage normal = Picture(form, i);
        const QImage greyed = Picture(form, i, QIcon::Disabled);
        ASSERT_EQ(normal.size(), QSize(24, 24));
        int opaque = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) {
                const QRgb n = normal.pixel(x, y);
                const QRgb g = greyed.pixel(x, y);
                if (qAlpha(n) == 255) ++opaque;
                // The greyed look keeps the shape, without colour and at less strength.
                if (qAlpha(n) == 0) {
                    EXPECT_EQ(qAlpha(g), 0);
                }
                if (qAlpha(n) == 255) {
                    EXPECT_GT(qAlpha(g), 0);
                }
                // Nearly clear pixels are left out: their colour channels can be coarsely rounded
                // when an image passes through a premultiplied format, so they say little about
                // greyness.
                if (qAlpha(g) > 8) {
                    EXPECT_LE(std::abs(qRed(g) - qGreen(g)), 2);
                    EXPECT_LE(std::abs(qGreen(g) - qBlue(g)), 2);
                    // The same as "at most qAlpha(n)": with n at 128, g may be 128 but not 129.
                    EXPECT_LT(qAlpha(g), qAlpha(n) + 1);
                }
            }
        // The square has 24 x 24 = 576 pixels; more than 150 of them must be fully opaque, which
        // an empty or nearly empty render fails.
        EXPECT_GT(opaque, 150) << "a picture fills most of its square";
        // Drawn afresh at twice the pixels, not blown up.
        const QImage twice = form.ImageList1->Render(i, QSize(24, 24), QIcon::Normal, 2.0);
        // QImage::size counts device pixels, so 24 at a scale of 2.0 gives 48, while the ratio of
        // 2.0 keeps the logical size at 24.
        EXPECT_EQ(twice.size(), QSize(48, 48));
        EXPECT_EQ(twice.devicePixelRatio(), 2.0);
        // Converted to the format of the other image, so that a difference in format alone cannot
        // make the two unequal.
        const QImage blownUp = normal.scaled(48, 48).convertToFormat(twice.format());
        EXPECT_NE(twice, blownUp);
    }
    // Valid indices run from 0 to 10. The first one past the end and a negative one both give a
    // null icon.
    EXPECT_TRUE(form.ImageList1->Icon(11).isNull());
    EXPECT_TRUE(form.ImageList1->Icon(-1).isNull());
}

namespace {

// The order matters: DominantHue turns a position in its counts array straight into one of these
// values.
enum class Hue { Blue,
                 Green,
                 Red,
                 Orange };

// The hue that most strongly coloured pixels of a picture share.
Hue DominantHue(const QImage& image) {
    int counts[4] = {};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = QColor::fromRgba(image.pixel(x, y));
            // Skips see-through, greyish and dark pixels, so that shadows, outlines and white
            // signs have no vote. Colourless pixels, whose hsvHue() is -1, go out here too.
            if (c.alpha() < 200 || c.hsvSaturationF() < 0.45 || c.valueF() < 0.3) continue;
            const int h = c.hsvHue();
            // Hues are degrees from 0 to 359. Red lies across the wrap, so it takes 340 to 359
            // together with 0 to 12, joined by "or". A hue between the bands, such as 15 or 70,
            // counts for none of them.
            if (h >= 195 && h <= 250) ++counts[0];
            else if (h >= 85 && h <= 160) ++counts[1];
            else if (h >= 340 || h <= 12) ++counts[2];
            else if (h >= 20 && h <= 55) ++counts[3];
        }
    // max_element returns the first of equal maxima, so a tie goes to the earlier hue, and an
    // image with no counted pixel gives Blue.
    return static_cast<Hue>(std::max_element(counts, counts + 4) - counts);
}

// Centre of the white pixels (the sign drawn on a round button).
QPointF WhiteCentre(const QImage& image, int* count) {
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (qAlpha(c) == 255 && qRed(c) > 235 && qGreen(c) > 235 && qBlue(c) > 235) {
                // The half moves from a pixel's corner to its centre. A mark covering columns 11
                // and 12 sums 11.5 and 12.5 and averages 12.0, the exact middle of a 24-pixel
                // picture; without it the result would be 11.5.
                sx += x + 0.5;
                sy += y + 0.5;
                ++n;
            }
        }
    *count = n;
    // With no white pixel there is nothing to divide by: the result is the origin, and the count
    // already stored is 0.
    return n ? QPointF(sx / n, sy / n) : QPointF();
}

// Uses the same threshold as WhiteCentre but does not look at alpha. The coordinates must lie
// inside the image.
bool WhiteAt(const QImage& image, int x, int y) {
    const QRgb c = image.pixel(x, y);
    return qRed(c) > 235 && qGreen(c) > 235 && qBlue(c) > 235;
}

}  // namespace

TEST(ImageList, picturesMatchTheirDescriptions) {
    TForm1 form;
    const struct {
        int index;
        Hue hue;
    } colours[] = {{0, Hue::Blue}, {1, Hue::Green}, {3, Hue::Red}, {6, Hue::Blue}, {7, Hue::Green}, {8, Hue::Orange}, {9, Hue::Blue}, {10, Hue::Orange}};
    for (const auto& c : colours) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(DominantHue(Picture(form, c.index)), c.hue);
    }
    int n = 0;
    // The arrows' heavy heads point their way.
    EXPECT_LT(WhiteCentre(Picture(form, 1), &n).x(), 12.0);
    // 12.0 is the middle of the 24-pixel width: the white of picture 1 must weigh to the left of
    // it, that of picture 7 to the right.
    EXPECT_GT(WhiteCentre(Picture(form, 7), &n).x(), 12.0);
    // Minus: a bar only; plus: the bar and an upright; i: a dot above a stem.
    const QImage minus = Picture(form, 0), plus = Picture(form, 9), info = Picture(form, 6);
    EXPECT_TRUE(WhiteAt(minus, 8, 12) && WhiteAt(minus, 16, 12));
    // The points above and below the bar, in its middle column. The plus must be white at these
    // same points, which is what tells the two signs apart.
    EXPECT_FALSE(WhiteAt(minus, 12, 7) || WhiteAt(minus, 12, 17));
    EXPECT_TRUE(WhiteAt(plus, 8, 12) && WhiteAt(plus, 12, 7) && WhiteAt(plus, 12, 17));
    EXPECT_TRUE(WhiteAt(info, 12, 6) && WhiteAt(info, 12, 14));
    // Row 9 is the gap between the dot at row 6 and the stem at row 14; column 7 is beside the
    // stem.
    EXPECT_FALSE(WhiteAt(info, 12, 9) || WhiteAt(info, 7, 14));
}

TEST(ImageList, thePicturesRenderedAtBuildTimeAreThoseTheSvgDraws) {
    // At the bars' size the list shows the PNGs made at build time; at any other size it
    // draws the SVG. Either way the pixels are the SVG's, normal and greyed.
    TForm1 form;
    const TImageList& list = *form.ImageList1;
    // The sides below depend on this: 24 has to be the list's own size for the ready-made pixels
    // to be used, while 16 and 32 make it draw.
    ASSERT_EQ(list.Size(), QSize(24, 24));
    for (int i = 0; i < list.Count(); ++i) {
        SCOPED_TRACE(i);
        for (auto mode : {QIcon::Normal, QIcon::Disabled})
            for (auto [side, scale] : {std::pair{24, 1.0}, std::pair{16, 1.0}, std::pair{32, 1.0}}) {
                SCOPED_TRACE(testing::Message() << mode << "," << side << "," << scale);
                // Two routes to one picture: the icon, which may pick ready-made pixels, and
                // Render. Note that their mode and scale arguments come in opposite orders.
                const QImage shown = list.Icon(i).pixmap(QSize(side, side), scale, mode).toImage();
                const QImage drawn = list.Render(i, QSize(side, side), mode, scale);
                ASSERT_FALSE(shown.isNull());
                // In premultiplied form every fully clear pixel is zero, so colour left under zero
                // alpha cannot make the images differ.
                EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                          drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied));
            }
    }
    // The pixels are there to be shown, and read only at the size they were drawn.
    for (const char* name : {"img00-minus-24.rgba", "img10-defaults-24.rgba"}) {
        const QString path = QStringLiteral(":/icons/") + QLatin1String(name);
        EXPECT_EQ(ReadRawPicture(path, QSize(24, 24)).size(), QSize(24, 24)) << name;
        // A size that does not fit the data gives a null image, not a skewed or partial one.
        EXPECT_TRUE(ReadRawPicture(path, QSize(23, 23)).isNull()) << name;
    }
    // A path with no picture behind it is answered by a null image as well.
    EXPECT_TRUE(ReadRawPicture(QStringLiteral(":/icons/none-24.rgba"), QSize(24, 24)).isNull());
}

TEST(ImageList, theBarsExtensionArrowsAreTheStylesOwn) {
    // The application's style reads them only when they are drawn; drawn, they
    // are the pictures of the style it stands on, each way round.
    auto* style = qobject_cast<QProxyStyle*>(QApplication::style());
    ASSERT_TRUE(style);
    // A second, separate instance of the base style, created by name so that the proxy's own
    // overrides play no part. The factory hands over ownership, hence the unique_ptr.
    const std::unique_ptr<QStyle> plain(QStyleFactory::create(style->baseStyle()->name()));
    ASSERT_TRUE(plain);
    for (auto arrow : {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton})
        for (auto direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            SCOPED_TRACE(testing::Message() << arrow << "," << direction);
            // Only the direction is filled in; it lets the style choose between an arrow and its
            // mirror image.
            QStyleOption option;
            option.direction = direction;
            const QIcon shown = QApplication::style()->standardIcon(arrow, &option);
            const QIcon own = plain->standardIcon(arrow, &option);
            EXPECT_FALSE(shown.isNull());
            EXPECT_EQ(shown.availableSizes(), own.availableSizes());
            // The explicit ratio of 1.0 keeps the result independent of the screen the test runs
            // on.
            const QImage image = shown.pixmap(QSize(16, 16), 1.0).toImage();
            ASSERT_FALSE(image.isNull());
            EXPECT_EQ(image, own.pixmap(QSize(16, 16), 1.0).toImage());
        }
}

TEST(ImageList, theWindowIconIsTheSvgsAtEverySize) {
    // The window hands the sizes 16 to 128 to the window manager from PNGs made at build
    // time; every other size is drawn from the SVG. All are the SVG icon's pixels.
    const QIcon svg(QStringLiteral(":/icons/mainicon.svg"));
    const QIcon shown = QApplication::windowIcon();
    EXPECT_EQ(shown.availableSizes(), svg.availableSizes());
    for (int side : {16, 32, 64, 128, 24, 48}) {
        SCOPED_TRACE(side);
        const QImage image = shown.pixmap(QSize(side, side), 1.0).toImage();
        ASSERT_EQ(image.size(), QSize(side, side));
        EXPECT_EQ(image.convertToFormat(QImage::Format_ARGB32),
                  svg.pixmap(QSize(side, side), 1.0).toImage().convertToFormat(QImage::Format_ARGB32));
    }
    // A request that is not square checks that both icons fit themselves into it in the same way.
    EXPECT_EQ(shown.actualSize(QSize(48, 30)), svg.actualSize(QSize(48, 30)));
}

TEST(ImageList, theProgramIconIsTheTextSheet) {
    // 32 by 32: the sheet spans the full width and the rows 3 to 27.
    for (const char* file : {":/icons/mainicon.svg", ":/icons/mainicon-32.png"}) {
        SCOPED_TRACE(file);
        const QImage icon = QIcon(QString::fromLatin1(file))
                                .pixmap(QSize(32, 32), 1.0)
                                .toImage()
                                .convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(icon.size(), QSize(32, 32));
        for (int y = 0; y < 32; ++y) {
            const bool sheetRow = y >= 3 && y <= 27;
            // Samples the left edge, the middle and the right edge of each row. Rows 2 and 28 must
            // already fail to be fully opaque, though partial alpha is allowed there.
            for (int x : {0, 16, 31}) EXPECT_EQ(qAlpha(icon.pixel(x, y)) == 255, sheetRow) << x << "," << y;
        }
        // qRgb sets alpha to 255, so these comparisons demand an opaque pixel as well as the
        // colour.
        EXPECT_EQ(icon.pixel(0, 3), qRgb(0, 0, 0));     // the black frame
        EXPECT_EQ(icon.pixel(5, 15), qRgb(0, 0, 255));  // the blue i
        EXPECT_EQ(icon.pixel(15, 10), qRgb(0, 0, 0));   // a text line
        EXPECT_EQ(icon.pixel(25, 11), qRgb(255, 255, 255));
    }
}

// ---- Exit ------------------------------------------------------------------

namespace {

// Counts the close requests that reach the window.
class CloseCounter : public QObject {
public:
    int closes = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Close) ++closes;
        // False passes the event on to the window. Returning true would swallow the close request,
        // and the window would stay open.
        return false;
    }
};

// run takes the form as an argument because the test builds a new one for each way.
struct ExitWay {
    const char* name;
    std::function<void(TForm1&)> run;
};

}  // namespace

TEST(Exit, endsTheProgramLikeTheCloseButton) {
    const ExitWay ways[] = {
        // What the window manager's close button asks of the window.
        {"close button", [](TForm1& f) { f.windowHandle()->close(); }},
        {"File menu", [](TForm1& f) { f.N23->trigger(); }},
        {"toolbar", [](TForm1& f) { QTest::mousePress(f.ToolButton16, Qt::LeftButton); }},
    };
    for (const ExitWay& way : ways) {
        SCOPED_TRACE(way.name);
        TForm1 form;
        CloseCounter counter;
        form.installEventFilter(&counter);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
        bool timedOut = false;
        // The zero delay puts the action into the event queue, so it runs once exec() is turning.
        // Closing the window before exec() would have no loop to end, and the test would then wait
        // for the guard.
        QTimer::singleShot(0, &form, [&] { way.run(form); });
        QTimer guard;
        guard.setSingleShot(true);
        // Ends the loop after ten seconds if the window never closes. The flag is needed because
        // exec() returns in both cases.
        QObject::connect(&guard, &QTimer::timeout, qApp, [&] {
            timedOut = true;
            QCoreApplication::quit();
        });
        guard.start(10000);
        // The message loop ends when the main window closes.
        QApplication::exec();
        EXPECT_FALSE(timedOut);
        // Exactly one close request: an exit that asks twice fails just as one that quits without
        // asking the window.
        EXPECT_EQ(counter.closes, 1);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(lastClosed.count(), 1);
        // The counter is declared after the form and so is destroyed before it; it is detached
        // while both still exist.
        form.removeEventFilter(&counter);
    }
}

// ---- About -----------------------------------------------------------------

namespace {

// Holds copies of what the box displayed, since the tests compare them after it has closed. The
// owner is kept only as a pointer to compare.
struct AboutSeen {
    bool shown = false;
    QString title;
    QWidget* owner = nullptr;
    bool modal = false;
    QString firstLine;
    QString notice;
    QString system;
    QImage icon;
};

// Must be called before the box is opened, because opening it blocks until it is answered. The
// callback writes through seen later, so that object has to outlive the box.
void AnswerAbout(AboutSeen* seen) {
    test::WhenModalAppears([seen](QWidget* box) {
        seen->shown = true;
        seen->title = box->windowTitle();
        seen->owner = box->parentWidget();
        seen->modal = box->isModal();
        // A label that is not found leaves its field empty, so the caller's comparison reports it
        // and nothing is read through a null pointer.
        if (auto* l = box->findChild<QLabel*>("AboutTitle")) seen->firstLine = l->text();
        if (auto* l = box->findChild<QLabel*>("AboutNotice")) seen->notice = l->text();
        if (auto* l = box->findChild<QLabel*>("AboutSystem")) seen->system = l->text();
        if (auto* l = box->findChild<QLabel*>("AboutIcon"))
            seen->icon = l->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        auto* buttons = box->findChild<QDialogButtonBox*>();
        // An ASSERT returns only from this lambda, not from the test; it needs a function
        // returning void, as this one does.
        ASSERT_NE(buttons, nullptr);
        // Pressing OK is what lets the call that opened the box return to the test.
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
}

}  // namespace

TEST(About, showsTheNameTheSystemTheNoticeAndTheIcon) {
    TForm1 form;
    form.show();
    AboutSeen seen;
    AnswerAbout(&seen);
    form.N37->trigger();  // returns once the box is closed
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.title, "Glintra v1.0");
    EXPECT_EQ(seen.firstLine, "Glintra v1.0");
    EXPECT_EQ(seen.owner, &form);
    EXPECT_TRUE(seen.modal);
    EXPECT_EQ(seen.system, QSysInfo::prettyProductName());
    // The version macro is joined to the text around it by the compiler, so it has to be a string
    // literal.
    EXPECT_EQ(seen.notice, Shown({"Glintra " GLINTRA_VERSION " — просмотр NFO и DIZ. © 2026 разработчики Glintra", "Glintra " GLINTRA_VERSION " — NFO and DIZ viewer. © 2026 the Glintra developers"}));
    // Made by the same steps as the captured icon, down to size and format, so that any difference
    // lies in the picture itself.
    const QImage expected = QApplication::windowIcon()
                                .pixmap(QSize(32, 32), 1.0)
                                .toImage()
                                .convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(expected.isNull());
    EXPECT_EQ(seen.icon, expected);
    // No modal box may be left behind to block the windows of later tests.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(About, theToolbarButtonOpensTheBoxWhileTheMouseButtonIsDown) {
    TForm1 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QSignalSpy about(form.N37, &QAction::triggered);
    AboutSeen seen;
    AnswerAbout(&seen);
    QTest::mousePress(form.ToolButton14, Qt::LeftButton);
    // No release has been sent yet, so the press alone must have opened the box, and it has been
    // answered by now.
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(about.count(), 1);
    QTest::mouseRelease(form.ToolButton14, Qt::LeftButton);
    // The count stays at 1: the release must not trigger the action a second time.
    EXPECT_EQ(about.count(), 1);
    // The box came up between press and release; the button must still not be left looking
    // pressed.
    EXPECT_FALSE(form.ToolButton14->isDown());
}
