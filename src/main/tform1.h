#pragma once
// The one main window. Its event handlers hold the program's behaviour; each is
// defined in the folder of the subsystem it belongs to:
//   main/        construction, layout, FormCreate, FormDestroy, menus, toolbar, Exit, About
//   navigation/  ShowFile, OpenFile, the Open command, FolderFiles, FindFiles, Next, Previous
//   appearance/  LoadSettings, SaveSettings, Font, Background, larger text, Defaults
//   shell/       the drop target
#include <QMainWindow>
#include <QPointer>
#include <memory>
#include <string>
#include <vector>

#include "core/text_encoding.h"
#include "navigation/scan_rules.h"

class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;
class QToolBar;
class QToolButton;

namespace glintra {

class TMemo;
class TStatusBar;
class TImageList;
class TOpenDialog;
class TFontDialog;
class TColorDialog;
class TFolderFiles;
class TWindowPlacement;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    TForm1();
    ~TForm1() override;

    // Components, in the order of their design.
    TMemo* Memo1 = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    TOpenDialog* OpenDialog1 = nullptr;
    QMenu* N1 = nullptr;   // "Файл"
    QMenu* N2 = nullptr;   // "Опции"
    QMenu* N3 = nullptr;   // "Справка"
    QAction* N6 = nullptr;
    QAction* N7 = nullptr;
    QAction* N8 = nullptr;
    QAction* N9 = nullptr;
    QAction* N12 = nullptr;
    TColorDialog* ColorDialog1 = nullptr;
    TFontDialog* FontDialog1 = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QToolButton* ToolButton1 = nullptr;
    QWidget* ToolButton4 = nullptr;
    QAction* N19 = nullptr;
    QAction* N20 = nullptr;
    QAction* N23 = nullptr;
    TStatusBar* StatusBar1 = nullptr;
    QToolButton* ToolButton6 = nullptr;
    QAction* N37 = nullptr;
    QWidget* ToolButton7 = nullptr;
    QToolButton* ToolButton8 = nullptr;
    QToolButton* ToolButton9 = nullptr;
    QWidget* ToolButton10 = nullptr;
    QMenu* N40 = nullptr;  // "Вид"
    QAction* N43 = nullptr;
    QAction* N44 = nullptr;
    QAction* N10 = nullptr;
    QAction* N11 = nullptr;
    QAction* N21 = nullptr;
    TImageList* ImageList1 = nullptr;
    QToolButton* ToolButton11 = nullptr;
    QToolButton* ToolButton12 = nullptr;
    QToolButton* ToolButton13 = nullptr;
    QToolButton* ToolButton14 = nullptr;
    QToolButton* ToolButton16 = nullptr;
    QWidget* ToolButton2 = nullptr;
    QWidget* ToolButton5 = nullptr;
    QWidget* ToolButton18 = nullptr;
    QWidget* ToolButton19 = nullptr;
    QWidget* ToolButton22 = nullptr;
    QWidget* ToolButton23 = nullptr;
    QWidget* ToolButton24 = nullptr;
    QWidget* ToolButton28 = nullptr;
    QWidget* ToolButton30 = nullptr;
    QWidget* ToolButton32 = nullptr;
    QWidget* ToolButton35 = nullptr;
    QWidget* ToolButton3 = nullptr;
    // The commands on the view, offered in its context menu (main/view_commands.cpp).
    QAction* WordWrapItem = nullptr;  // "Переносить длинные строки"
    QAction* CentreAsWholeItem = nullptr;  // "Центрировать текст целиком"
    QAction* SavePictureItem = nullptr;  // "Сохранить как изображение…"
    QAction* CopyPictureItem = nullptr;  // "Копировать как изображение"
    QAction* FileInformationItem = nullptr;  // "Сведения о файле…", while the file has a SAUCE record
    QActionGroup* EncodingItems = nullptr;  // the submenu "Кодировка"

    // Event handlers.
    void FormCreate();
    void Memo1DblClick();
    void N19Click();
    void N23Click();
    void N6Click();
    void N8Click();
    void N43Click();
    void N44Click();
    void N12Click();
    void FormDestroy();
    void N21Click();
    void N11Click();
    void N37Click();
    // The view's commands.
    void WordWrapClick();
    void CentreAsWholeClick();
    void SavePictureAs();  // the save dialog, then the picture
    void CopyPicture();
    void FileInformationClick();
    void EncodingClick(EncodingChoice encoding);

    // Plain operations beside the handlers.
    bool ShowFile(const std::string& path);
    void OpenFile(const std::string& path);
    void LoadSettings();
    void SaveSettings();
    // The stored encoding alone, read before the command-line file is opened
    // so that it is read through it too.
    void LoadEncodingSetting();
    void RestoreDefaults();
    void ShowAbout();

    // Whether the user used wrapping's or centring's item, or chose an
    // encoding, in this run:
    // only then does the settings file get the setting.
    bool WordWrapUsed() const { return wordWrapUsed_; }
    bool CentreAsWholeUsed() const { return centreAsWholeUsed_; }
    bool EncodingChosen() const { return encodingChosen_; }

    // The start-up step after FormCreate: shows the window (centred on its
    // first showing), makes it the active window and gives the view the
    // keyboard focus, so keys scroll the view without a click into it.
    void ShowMainWindow();

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    // Construction, one step per part of the window.
    void CreateMemo();
    void CreateStatusBar();
    void CreateMenus();     // main/menus.cpp
    void CreateToolBar();   // main/menus.cpp
    void CreateOpenDialog();  // navigation/open_file.cpp
    void CreateChoosers();    // appearance/commands.cpp
    void CreateViewCommands();  // main/view_commands.cpp
    void UpdateViewCommands();
    void RegisterDropTarget();  // shell/drop_target.cpp

    // The drop handler (shell/drop_target.cpp).
    void WMDropFiles(QDropEvent* e);

    // First placement and the window state (main/window_placement.h).
    TWindowPlacement* placement_ = nullptr;
    bool acceptsDrops_ = false;
    bool encodingChosen_ = false;  // the user chose an encoding in this run
    bool wordWrapUsed_ = false;  // the user used wrapping's item in this run
    bool centreAsWholeUsed_ = false;  // the user used centring's item in this run

    // Commands that run while a folder scan pumps events (navigation/).
    TScanRules scanRules_;
    // What follows the outermost scan: a waiting close, else the waiting steps.
    void AfterScan(TScanRules::Due due);
    void RunStepsLater(std::vector<int> steps, unsigned generation);
    // The command-line route: the file now, its folder list once the loop runs.
    void OpenCommandLineFile(const std::string& path);
    void RebuildFolderFiles(const std::string& folder, unsigned generation);

public:
    // For the subsystems: whether a command that pumps events is running.
    bool CommandRunning() const { return scanRules_.Running(); }
};

// The main window, valid from before FormCreate runs until the program ends.
extern TForm1* Form1;

// The folder list, alive from the first step of FormCreate to the first step of
// FormDestroy.
extern std::unique_ptr<TFolderFiles> FolderFiles;

// The program: start-up, message loop, shutdown. Returns the exit code.
int RunApplication(int argc, char** argv);

}  // namespace glintra
