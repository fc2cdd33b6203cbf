#include "main/tform1.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include "navigation/folder_files.h"
#include "platform/qt_font.h"
#include "core/app_rules.h"
#include "platform/tapplication.h"
#include "platform/tmemo.h"
#include "platform/tstatusbar.h"

namespace glintra {

TForm1* Form1 = nullptr;
std::unique_ptr<TFolderFiles> FolderFiles;

namespace {
constexpr int kDesignWidth = 732;
constexpr int kDesignHeight = 480;
// The first showing follows the window manager's frame this often, for at
// most this many looks; a fit counts as done once it has held this many.
constexpr int kFramePollMs = 25;
constexpr int kFramePollLooks = 400;
constexpr int kFitHeldLooks = 20;
}  // namespace

TForm1::TForm1()
    : QMainWindow(nullptr), scanRules_([this](TScanRules::Due due) { AfterScan(std::move(due)); }) {
    Form1 = this;  // valid throughout FormCreate
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Glintra v1.0"));
    // A sizeable frame with system menu, minimise and close, and no maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    QFont windowFont(QStringLiteral("MS Sans Serif"));
    windowFont.setPixelSize(11);
    setFont(windowFont);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ToQColor(clBtnFace));
    setPalette(pal);
    setAutoFillBackground(true);
    resize(kDesignWidth, kDesignHeight);
    setMinimumSize(kDesignWidth, kDesignHeight);

    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
    CreateMemo();
    CreateViewCommands();
    CreateOpenDialog();
    CreateChoosers();
}

TForm1::~TForm1() {
    if (Form1 == this) Form1 = nullptr;
}

void TForm1::CreateMemo() {
    Memo1 = new TMemo(this);
    setCentralWidget(Memo1);
    connect(Memo1, &TMemo::DblClick, this,
            [this] { TApplication::Instance()->Guard([this] { Memo1DblClick(); }); });
    Memo1->setFocus();
}

void TForm1::CreateStatusBar() {
    StatusBar1 = new TStatusBar(this);
    StatusBar1->SetPanelText(tr(" Дважды кликните по полю, чтобы открыть файл"));
    setStatusBar(StatusBar1);
}

void TForm1::FormCreate() {
    TApplication* app = TApplication::Instance();
    FolderFiles = std::make_unique<TFolderFiles>();
    const auto& args = app->RawArguments();
    LoadEncodingSetting();
    if (!args.empty()) {
        // An error here is reported and start-up goes on.
        app->Guard([&] { OpenCommandLineFile(args.front()); });
    }
    RegisterDropTarget();
    LoadSettings();
}

void TForm1::FormDestroy() {
    FolderFiles.reset();
    SaveSettings();
}

void TForm1::ShowMainWindow() {
    show();
    Memo1->setFocus();
    activateWindow();
}

void TForm1::CentreOnPrimaryScreen() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->geometry();
    const QSize outer = frameGeometry().size();
    const Origin origin = CentredOrigin(area.width(), area.height(), outer.width(), outer.height());
    move(area.left() + origin.left, area.top() + origin.top);
}

bool TForm1::FitFrameToDesignSize() {
    // The design size is the outer size, frame included; the frame is known
    // only once the window manager has framed the window.
    // A maximised or minimised window is the window manager's to place.
    if (windowState() != Qt::WindowNoState) return true;
    const QSize frame = frameGeometry().size() - geometry().size();
    if (frame == appliedFrame_) {
        if (frame.isNull()) return false;  // not framed yet
        // A window manager that still held the first size hints when the fit
        // came can put the window back at its first client size a little
        // later: fit it again then. Any other size is the fit, or the user's;
        // the fit counts as done once it has held for a while.
        if (geometry().size() != QSize(kDesignWidth, kDesignHeight)) return ++fitHeldTicks_ >= kFitHeldLooks;
    }
    appliedFrame_ = frame;
    fitHeldTicks_ = 0;
    const QSize client(kDesignWidth - frame.width(), kDesignHeight - frame.height());
    setMinimumSize(client);
    resize(client);
    CentreOnPrimaryScreen();
    return false;
}

void TForm1::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (centred_) return;
    centred_ = true;
    CentreOnPrimaryScreen();
    // Window managers report the frame a little after mapping: follow it for
    // the first showing until the frame has come (a few seconds at most, on a
    // busy machine), and once only, never against the user.
    auto* poll = new QTimer(this);
    poll->setInterval(kFramePollMs);
    connect(poll, &QTimer::timeout, this, [this, poll, ticks = 0]() mutable {
        if (FitFrameToDesignSize() || ++ticks >= kFramePollLooks) {
            poll->stop();
            poll->deleteLater();
        }
    });
    poll->start();
}

bool TForm1::event(QEvent* e) {
    // Hints of menu items and buttons never appear in the status line.
    if (e->type() == QEvent::StatusTip) return true;
    return QMainWindow::event(e);
}

void TForm1::closeEvent(QCloseEvent* e) {
    if (scanRules_.RequestClose()) {
        // The running scan stops at once; the close follows its end.
        e->ignore();
        return;
    }
    e->accept();
}

}  // namespace glintra
