/*
 * Builds the main window and carries it through start-up, showing and shutdown. The constructor
 * sets up the frame and then makes the parts one by one, in an order that matters because later
 * parts use earlier ones. The view's commands live in a TViewCommands object, to which the click
 * handlers and the "used" questions here pass straight on. FormCreate opens a file named on the
 * command line and loads the settings, ShowMainWindow puts the window on screen, and FormDestroy
 * saves the settings.
 */
#include "main/tform1.h"

#include <QEvent>

#include "main/view_commands.h"
#include "main/window_placement.h"
#include "platform/qt_font.h"
#include "platform/tapplication.h"
#include "platform/tmemo.h"
#include "platform/tstatusbar.h"

namespace glintra {

TForm1* Form1 = nullptr;

namespace {
constexpr int kDesignWidth = 732;
constexpr int kDesignHeight = 480;
}  // namespace

TForm1::TForm1()
    : QMainWindow(nullptr) {
    Form1 = this;  // valid throughout FormCreate
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Glintra v1.0"));
    // A sizeable frame with system menu, minimise and close, and no maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    QFont windowFont(StandInFamily(QString::fromLatin1(WindowFaceName())));
    // Sized in pixels, not points, so the text height does not depend on the screen's logical dots
    // per inch.
    windowFont.setPixelSize(11);
    setFont(windowFont);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ToQColor(clBtnFace));
    setPalette(pal);
    setAutoFillBackground(true);
    resize(kDesignWidth, kDesignHeight);
    setMinimumSize(kDesignWidth, kDesignHeight);
    placement_ = new TWindowPlacement(*this, QSize(kDesignWidth, kDesignHeight));

    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
    CreateMemo();
    // Dereferences Memo1, so it must stay after CreateMemo.
    CreateViewCommands();
    CreateOpenDialog();
    CreateChoosers();
    CreateNavigator();
}

TForm1::~TForm1() {
    // Cleared only while it still points here, so an older window's end cannot unset a newer one's
    // pointer.
    if (Form1 == this) Form1 = nullptr;
}

void TForm1::CreateMemo() {
    Memo1 = new TMemo(this);
    setCentralWidget(Memo1);
    // Qt does not support exceptions passing through its signal delivery, so the handler runs
    // inside Guard.
    connect(Memo1, &TMemo::DblClick, this,
            [this] { TApplication::Instance()->Guard([this] { Memo1DblClick(); }); });
    Memo1->setFocus();
}

void TForm1::CreateViewCommands() {
    viewCommands_ = new TViewCommands(*this, *Memo1);
    // These are second pointers to actions the window already owns through Qt's parent links;
    // nothing here deletes them.
    WordWrapItem = viewCommands_->WordWrapItem();
    CentreAsWholeItem = viewCommands_->CentreAsWholeItem();
    ShowColoursItem = viewCommands_->ShowColoursItem();
    SavePictureItem = viewCommands_->SavePictureItem();
    CopyPictureItem = viewCommands_->CopyPictureItem();
    FileInformationItem = viewCommands_->FileInformationItem();
    EncodingItems = viewCommands_->EncodingItems();
}

void TForm1::WordWrapClick() { viewCommands_->WordWrapClick(); }

void TForm1::CentreAsWholeClick() { viewCommands_->CentreAsWholeClick(); }

void TForm1::ShowColoursClick() { viewCommands_->ShowColoursClick(); }

void TForm1::SavePictureAs() { viewCommands_->SavePictureAs(); }

void TForm1::CopyPicture() { viewCommands_->CopyPicture(); }

void TForm1::FileInformationClick() { viewCommands_->FileInformationClick(); }

void TForm1::EncodingClick(EncodingChoice encoding) { viewCommands_->EncodingClick(encoding); }

bool TForm1::WordWrapUsed() const { return viewCommands_->Made().wordWrap; }

bool TForm1::CentreAsWholeUsed() const { return viewCommands_->Made().centreAsWhole; }

bool TForm1::ShowColoursUsed() const { return viewCommands_->Made().showColours; }

bool TForm1::EncodingChosen() const { return viewCommands_->Made().encoding; }

void TForm1::CreateStatusBar() {
    // Made apart and then given to the window: made inside it, the bar would
    // first measure itself in the window's font, which nothing else draws at
    // start-up, and load that font for nothing.
    StatusBar1 = new TStatusBar(nullptr);
    StatusBar1->SetPanelText(tr(" Дважды кликните по полю, чтобы открыть файл"));
    // Until this call the bar has no parent; from here the window owns it.
    setStatusBar(StatusBar1);
}

void TForm1::FormCreate() {
    TApplication* app = TApplication::Instance();
    CreateFolderFiles();
    const auto& args = app->RawArguments();
    LoadEncodingSetting();
    // Only the first argument counts: given a.nfo and b.nfo, a.nfo is opened.
    if (!args.empty()) {
        // An error here is reported and start-up goes on.
        app->Guard([&] { OpenCommandLineFile(args.front()); });
    }
    // Reached even when the file failed to open, since Guard has dealt with the error.
    RegisterDropTarget();
    LoadSettings();
}

void TForm1::FormDestroy() {
    ReleaseFolderFiles();
    SaveSettings();
}

void TForm1::ShowMainWindow() {
    show();
    // CreateMemo asked for the focus while the window was still hidden; asking again after show()
    // settles it on the view.
    Memo1->setFocus();
    activateWindow();
}

// Returning true ends a StatusTip event here; passed on, QMainWindow would write the hint over the
// status bar's text.
bool TForm1::event(QEvent* e) {
    // Hints of menu items and buttons never appear in the status line.
    if (e->type() == QEvent::StatusTip) return true;
    return QMainWindow::event(e);
}

}  // namespace glintra
