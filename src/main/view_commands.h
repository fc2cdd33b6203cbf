#pragma once
// The commands on the view, in its context menu: wrapping long lines, centring
// the text as a whole, the picture of the text saved or copied, the file's
// SAUCE record, the encoding files are read through. They keep what the user
// did with them in this run, which decides what the settings file gets.
#include <QObject>

#include "core/text/text_encoding.h"

class QAction;
class QActionGroup;
class QWidget;

namespace glintra {

class TMemo;

// Which of the view's settings the user touched in this run: only those are
// written to the settings file, so a run that never did leaves it as it was.
struct ViewChoicesMade {
    bool encoding = false;       // an encoding was chosen
    bool wordWrap = false;       // wrapping's item was used
    bool centreAsWhole = false;  // centring's item was used
    bool showColours = false;    // Show Colours was used
};

class TViewCommands : public QObject {
    Q_OBJECT
public:
    // Makes the commands on `view` in `window` and hands them to the view's
    // context menu. Owned by the window, as are the commands.
    TViewCommands(QWidget& window, TMemo& view);

    QAction* WordWrapItem() const { return wordWrapItem_; }                // "Переносить длинные строки"
    QAction* CentreAsWholeItem() const { return centreAsWholeItem_; }      // "Центрировать текст целиком"
    QAction* ShowColoursItem() const { return showColoursItem_; }          // "Показывать цвета", while colour art is shown
    QAction* SavePictureItem() const { return savePictureItem_; }          // "Сохранить как изображение…"
    QAction* CopyPictureItem() const { return copyPictureItem_; }          // "Копировать как изображение"
    QAction* FileInformationItem() const { return fileInformationItem_; }  // "Сведения о файле…"
    QActionGroup* EncodingItems() const { return encodingItems_; }         // the submenu "Кодировка"

    void WordWrapClick();
    void CentreAsWholeClick();
    void ShowColoursClick();
    void SavePictureAs();  // the save dialog, then the picture
    void CopyPicture();
    void FileInformationClick();
    void EncodingClick(EncodingChoice encoding);

    const ViewChoicesMade& Made() const { return made_; }

private:
    // Before the menu opens: marks, enabled states and the name of what
    // Automatic picked.
    void Update();

    QWidget& window_;
    TMemo& view_;
    QAction* wordWrapItem_ = nullptr;
    QAction* centreAsWholeItem_ = nullptr;
    QAction* showColoursItem_ = nullptr;
    QAction* savePictureItem_ = nullptr;
    QAction* copyPictureItem_ = nullptr;
    QAction* fileInformationItem_ = nullptr;
    QActionGroup* encodingItems_ = nullptr;
    ViewChoicesMade made_;
};

}  // namespace glintra
