// The program's boxes as a user meets them: the not-found notice, the error box
// and the Yes/No box show their texts as spelled, and stay on the screen.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <functional>

#include "main/tform1.h"
#include "navigation/folder_files.h"
#include "platform/confirm_box.h"
#include "core/files/app_rules.h"
#include "platform/tapplication.h"
#include "test_support.h"

using namespace glintra;

namespace {

// Brings up each of the program's message boxes, reads what is on the screen and answers it. Show
// arms a handler, runs the given opener and returns a Seen filled in while the box was up, so the
// tests judge a box that is already closed. Boxes supplies the openers through Kinds, and needs
// both the window and the global FolderFiles for them.
struct Seen {
    bool shown = false;
    QString text;        // what the box shows
    bool plain = false;  // shown as plain text, not read as formatting
    QRect frame;         // the box, frame included
    bool buttonsOnScreen = false;
};

// Runs `open`, which brings up one box; records the box and answers it.
Seen Show(const std::function<void()>& open) {
    Seen seen;
    test::WhenModalAppears([&seen](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        // Leaves shown false, which the tests check before they trust the other members.
        if (!box) return;
        seen.shown = true;
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        // What a reader sees: zero-width spaces (places to wrap) show as nothing.
        seen.text = label ? label->text().remove(QChar(0x200B)) : QString();
        // Under AutoText Qt decides by the content, so the label counts as plain only if Qt would
        // not take this text for markup.
        seen.plain = label && (label->textFormat() == Qt::PlainText || (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(label->text())));
        seen.frame = box->frameGeometry();
        const QRect screen = box->screen()->availableGeometry();
        // Starts false for a box without buttons, which the loop alone would let pass.
        seen.buttonsOnScreen = !box->buttons().isEmpty();
        for (QAbstractButton* b : box->buttons())
            seen.buttonsOnScreen &= screen.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size()));
        // Comes last, because the click closes the box and everything has to be read before that.
        // Which button it is doesn't matter to the tests.
        box->buttons().front()->click();
    });
    open();
    return seen;
}

class Boxes : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<TForm1>();
        FolderFiles = std::make_unique<TFolderFiles>();
    }
    // Undone in the reverse order of SetUp, so the folder list goes while the window still exists.
    void TearDown() override {
        FolderFiles.reset();
        form.reset();
    }
    // The three boxes, each showing `text`.
    std::vector<std::pair<const char*, std::function<void()>>> Kinds(const QString& text) {
        // The openers run after Kinds has returned, so they hold text by value. The notice relies
        // on text naming no existing file.
        return {
            {"notice", [this, text] { form->ShowFile(text.toStdString()); }},
            {"error box", [text] { TApplication::Instance()->ShowException(text.toStdString()); }},
            {"yes/no box", [this, text] { ConfirmYesNo(form.get(), text, text); }},
        };
    }
    std::unique_ptr<TForm1> form;
};

TEST_F(Boxes, showTheirTextsAsPlainText) {
    for (const QString& name : {QStringLiteral("<u>missing&amp;gone.nfo"), QStringLiteral("<b>bold</b>.nfo"),
                                QStringLiteral("a&amp;b.nfo"), QStringLiteral("<img src=\"x.png\">.nfo"),
                                QStringLiteral("<a href=\"http://example.org\">link</a>.nfo")}) {
        for (const auto& [kind, open] : Kinds(name)) {
            const Seen seen = Show(open);
            ASSERT_TRUE(seen.shown) << kind;
            // Both checks are needed: label text comes back as it was set, so markup read as
            // formatting would still contain the name, while a name escaped by the program would
            // be plain but spelled differently.
            EXPECT_TRUE(seen.plain) << kind << ": " << name.toStdString();
            EXPECT_TRUE(seen.text.contains(name)) << kind << ": " << seen.text.toStdString();
        }
    }
}

TEST_F(Boxes, noticeIsCentredOnTheScreenNotOverTheWindow) {
    form->show();
    // Puts the window in the corner and makes it active, so that a box centred over it would land
    // away from the middle of the screen.
    form->move(0, 0);
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    const Seen seen = Show([this] { form->ShowFile("no/such/file.nfo"); });
    ASSERT_TRUE(seen.shown);
    // The whole screen, panels included, unlike the available area that the boxes must fit into in
    // the next test.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const Origin origin = CentredOrigin(screen.width(), screen.height(), seen.frame.width(), seen.frame.height());
    EXPECT_EQ(seen.frame.topLeft(), QPoint(origin.left, origin.top));
}

TEST_F(Boxes, stayOnTheScreenWhateverTheirText) {
    const QString head = QStringLiteral("/head-of-the-name/");
    const QString tail = QStringLiteral("/tail-of-the-name.nfo");
    // Three ways to outgrow a screen: one run with no blank to wrap at, 100000 characters of short
    // words, and 5000 separate lines that press on the height.
    for (const QString& middle : {QString(99014, QLatin1Char('x')), QStringLiteral("word ").repeated(20000),
                                  QStringLiteral("line\n").repeated(5000)}) {
        const QString text = head + middle + tail;
        for (const auto& [kind, open] : Kinds(text)) {
            const Seen seen = Show(open);
            ASSERT_TRUE(seen.shown) << kind;
            const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
            EXPECT_TRUE(screen.contains(seen.frame)) << kind << " at " << seen.frame.x() << "," << seen.frame.y()
                                                     << " " << seen.frame.width() << "x" << seen.frame.height();
            EXPECT_TRUE(seen.buttonsOnScreen) << kind;
            // Cut in the middle: both ends of the name are still there.
            EXPECT_TRUE(seen.text.contains(head) && seen.text.contains(tail)) << kind;
            // The ellipsis stands where the middle was taken out; without it a reader couldn't
            // tell that the name is shortened.
            EXPECT_TRUE(seen.text.contains(QChar(0x2026))) << kind;
        }
    }
}

}  // namespace
