#pragma once
// The one main window. Its event handlers hold the program's behaviour; each is
// defined in the folder of the subsystem it belongs to:
//   main/        construction, layout, FormCreate, FormDestroy, menus, toolbar, Exit, About,
//                the view's commands (TViewCommands, main/view_commands.h)
//   navigation/  ShowFile, OpenFile, the Open command, FolderFiles, FindFiles, Next, Previous
//                (the folder navigator holds their state)
//   appearance/  LoadSettings, SaveSettings, Font, Background, larger text, Defaults
//                (TAppearance, appearance/appearance.h, holds them; the window
//                placement, main/window_placement.h, holds the window state)
//   shell/       the drop target
#include <QMainWindow>
#include <memory>
#include <string>

#include "core/text/text_encoding.h"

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
class TFolderNavigator;
class TWindowPlacement;
class TAppearance;
class TViewCommands;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    TForm1();
    ~TForm1() override;

    // Components, in the order of their design. Menu items and menus show
    // their caption; a button runs the command of the menu item named, whose
    // hint is its tooltip; a separator is as wide as it says.
    TMemo* Memo1 = nullptr;                // the text view
    QMenuBar* MainMenu1 = nullptr;         // the menu bar
    TOpenDialog* OpenDialog1 = nullptr;    // the file chooser of Open
    QMenu* N1 = nullptr;                   // "Файл"
    QMenu* N2 = nullptr;                   // "Опции"
    QMenu* N3 = nullptr;                   // "Справка"
    QAction* N6 = nullptr;                 // "Шрифт"
    QAction* N7 = nullptr;                 // "-"
    QAction* N8 = nullptr;                 // "Фон"
    QAction* N9 = nullptr;                 // "-"
    QAction* N12 = nullptr;                // "По умолчанию"
    TColorDialog* ColorDialog1 = nullptr;  // the colour chooser of Background
    TFontDialog* FontDialog1 = nullptr;    // the font chooser of Font
    QToolBar* ToolBar1 = nullptr;          // the toolbar
    QToolButton* ToolButton1 = nullptr;    // N19 "Открыть"
    QWidget* ToolButton4 = nullptr;        // separator, 8
    QAction* N19 = nullptr;                // "Открыть"
    QAction* N20 = nullptr;                // "-"
    QAction* N23 = nullptr;                // "Выход"
    TStatusBar* StatusBar1 = nullptr;      // the status line
    QToolButton* ToolButton6 = nullptr;    // N43 "Увеличить шрифт"
    QAction* N37 = nullptr;                // "О программе"
    QWidget* ToolButton7 = nullptr;        // separator, 8
    QToolButton* ToolButton8 = nullptr;    // N44 "Уменьшить шрифт"
    QToolButton* ToolButton9 = nullptr;    // N21 "Предыдущий файл"
    QWidget* ToolButton10 = nullptr;       // separator, 8
    QMenu* N40 = nullptr;                  // "Вид"
    QAction* N43 = nullptr;                // "Увеличить шрифт"
    QAction* N44 = nullptr;                // "Уменьшить шрифт"
    QAction* N10 = nullptr;                // "-"
    QAction* N11 = nullptr;                // "Следующий файл"
    QAction* N21 = nullptr;                // "Предыдущий файл"
    TImageList* ImageList1 = nullptr;      // the pictures of the menus and the toolbar
    QToolButton* ToolButton11 = nullptr;   // N11 "Следующий файл"
    QToolButton* ToolButton12 = nullptr;   // N6 "Шрифт"
    QToolButton* ToolButton13 = nullptr;   // N8 "Фон"
    QToolButton* ToolButton14 = nullptr;   // N37 "О программе"
    QToolButton* ToolButton16 = nullptr;   // N23 "Выход"
    QWidget* ToolButton2 = nullptr;        // separator, 31
    QWidget* ToolButton5 = nullptr;        // separator, 31
    QWidget* ToolButton18 = nullptr;       // separator, 31
    QWidget* ToolButton19 = nullptr;       // separator, 31
    QWidget* ToolButton22 = nullptr;       // separator, 8
    QWidget* ToolButton23 = nullptr;       // separator, 8
    QWidget* ToolButton24 = nullptr;       // separator, 8
    QWidget* ToolButton28 = nullptr;       // separator, 8
    QWidget* ToolButton30 = nullptr;       // separator, 8
    QWidget* ToolButton32 = nullptr;       // separator, 8
    QWidget* ToolButton35 = nullptr;       // separator, 8
    QWidget* ToolButton3 = nullptr;        // separator, 33
    // The commands on the view, offered in its context menu (main/view_commands.h).
    QAction* WordWrapItem = nullptr;         // "Переносить длинные строки"
    QAction* CentreAsWholeItem = nullptr;    // "Центрировать текст целиком"
    QAction* ShowColoursItem = nullptr;      // "Показывать цвета", while the file shown is colour art
    QAction* SavePictureItem = nullptr;      // "Сохранить как изображение…"
    QAction* CopyPictureItem = nullptr;      // "Копировать как изображение"
    QAction* FileInformationItem = nullptr;  // "Сведения о файле…", while the file has a SAUCE record
    QActionGroup* EncodingItems = nullptr;   // the submenu "Кодировка"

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
    // The view's commands (main/view_commands.h).
    void WordWrapClick();
    void CentreAsWholeClick();
    void ShowColoursClick();
    void SavePictureAs();  // the save dialog, then the picture
    void CopyPicture();
    void FileInformationClick();
    void EncodingClick(EncodingChoice encoding);

    // Plain operations beside the handlers; the settings are TAppearance's.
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
    bool WordWrapUsed() const;
    bool CentreAsWholeUsed() const;
    bool ShowColoursUsed() const;
    bool EncodingChosen() const;

    // The start-up step after FormCreate: shows the window (centred on its
    // first showing), makes it the active window and gives the view the
    // keyboard focus, so keys scroll the view without a click into it.
    void ShowMainWindow();
    // Gives the folder list back without the shutdown steps, for an end during
    // start-up, which leaves the settings file alone.
    void ReleaseFolderFiles();

protected:
    bool event(QEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    // Construction, one step per part of the window.
    void CreateMemo();
    void CreateStatusBar();
    void CreateMenus();       // main/menus.cpp
    void CreateToolBar();     // main/menus.cpp
    void CreateOpenDialog();  // navigation/open_file.cpp
    void CreateChoosers();    // appearance/form_handlers.cpp
    void CreateViewCommands();
    void RegisterDropTarget();  // shell/drop_target.cpp

    // The drop handler (shell/drop_target.cpp).
    void WMDropFiles(QDropEvent* e);

    // First placement and the window state (main/window_placement.h).
    TWindowPlacement* placement_ = nullptr;
    // The view's appearance: settings, choosers, Font, Background, Defaults.
    TAppearance* appearance_ = nullptr;
    // The commands of the view's context menu and what the user did with them.
    TViewCommands* viewCommands_ = nullptr;
    bool acceptsDrops_ = false;

    // The folder list's life, and the navigator that rebuilds it and steps
    // through it (navigation/next_previous.cpp).
    void CreateNavigator();
    void CreateFolderFiles();
    TFolderNavigator* navigator_ = nullptr;
    // The command-line route: the file now, its folder list once the loop runs
    // (navigation/open_file.cpp).
    void OpenCommandLineFile(const std::string& path);
};

// The main window, valid from before FormCreate runs until the program ends.
extern TForm1* Form1;

// The folder list, alive from the first step of FormCreate to the first step of
// FormDestroy (navigation/folder_files.h).
extern std::unique_ptr<TFolderFiles> FolderFiles;

// The program: start-up, message loop, shutdown. Returns the exit code.
int RunApplication(int argc, char** argv);

}  // namespace glintra
