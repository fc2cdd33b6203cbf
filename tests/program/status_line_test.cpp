// The status line on the real window at scale 1, 1.5 and 2: an underscore in
// a file name is drawn, the bar is as tall as its font needs, and the one
// panel runs to the size grip.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QProcess>
#include <QSizeGrip>

#include "main/tform1.h"
#include "platform/tstatusbar.h"

using namespace glintra;

namespace {

QImage PanelDrawn(TStatusBar* bar, const QString& text) {
    bar->SetPanelText(text);
    return bar->Panel()->grab().toImage();
}

}  // namespace

// Runs at whatever scale the process has; the test below runs it at each scale.
TEST(StatusLine, underscoreIsDrawnAndThePanelMeetsTheGrip) {
    TForm1 form;
    form.show();
    QApplication::processEvents();
    const double scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
        ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
        : 1.0;
    ASSERT_DOUBLE_EQ(form.devicePixelRatio(), scale);
    TStatusBar* bar = form.StatusBar1;

    // The system's font, not the window's, and room for all of its line.
    EXPECT_EQ(bar->Panel()->font().family(), QApplication::font("QStatusBar").family());
    EXPECT_EQ(bar->Panel()->font().pointSizeF(), QApplication::font("QStatusBar").pointSizeF());
    EXPECT_GE(bar->Panel()->contentsRect().height(), QFontMetrics(bar->Panel()->font()).height());

    // A text with an underscore at its end differs from the text without it
    // only by the underscore's ink: nothing after it moves.
    for (const QString& text : {QStringLiteral(" /corpus/FILE_ID.DIZ_"), QStringLiteral(" _")}) {
        const bool drawn = PanelDrawn(bar, text) != PanelDrawn(bar, text.chopped(1));
        EXPECT_TRUE(drawn) << text.toStdString();
    }

    const QSizeGrip* grip = bar->findChild<QSizeGrip*>();
    ASSERT_NE(grip, nullptr);
    for (int width : {732, 1000}) {
        form.resize(width, 480);
        QApplication::processEvents();
        const QRect panel = bar->Panel()->geometry();
        EXPECT_EQ(panel.left(), 0) << width;
        EXPECT_EQ(panel.right() + 1, grip->geometry().left()) << width;
        EXPECT_EQ(panel.bottom(), bar->height() - 1) << width;
    }
    // A maximised window has no grip: the panel takes the whole width.
    form.showMaximized();
    QApplication::processEvents();
    ASSERT_TRUE(grip->isHidden());
    EXPECT_EQ(bar->Panel()->width(), bar->width());
}

TEST(StatusLine, atScalesOneOneAndAHalfAndTwo) {
    for (const char* scale : {"1", "1.5", "2"}) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(scale));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=StatusLine.underscoreIsDrawnAndThePanelMeetsTheGrip")});
        ASSERT_TRUE(child.waitForFinished(60000)) << scale;
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << scale;
        EXPECT_EQ(child.exitCode(), 0) << scale << "\n"
                                       << child.readAll().toStdString();
    }
}
