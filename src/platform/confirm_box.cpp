#include "platform/confirm_box.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>

#include "platform/chooser_placement.h"
#include "platform/message_boxes.h"

namespace glintra {

namespace {

// QMessageBox would make No its escape button; this box answers only by its
// buttons.
class YesNoBox : public TMessageBox {
public:
    YesNoBox(QWidget* parent, const QString& text, const QString& caption)
        : TMessageBox(QMessageBox::NoIcon, caption, text, QMessageBox::Yes | QMessageBox::No, parent) {
        // A title bar without a close button (QMessageBox always asks for one).
        setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        setObjectName(QStringLiteral("ConfirmBox"));
        setDefaultButton(QMessageBox::Yes);
    }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (e->matches(QKeySequence::Cancel)) {
            e->accept();
            return;
        }
        QMessageBox::keyPressEvent(e);
    }
    void closeEvent(QCloseEvent* e) override { e->ignore(); }
};

}  // namespace

bool ConfirmYesNo(QWidget* mainWindow, const QString& text, const QString& caption) {
    YesNoBox box(mainWindow, text, caption);
    ExecOnMainMonitor(box, mainWindow);
    return box.clickedButton() == box.button(QMessageBox::Yes);
}

}  // namespace glintra
