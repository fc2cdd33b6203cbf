#pragma once
#include <QMessageBox>
#include <QString>

class QWidget;

namespace glintra {

// The message box every box of the program is built on. Its texts are plain
// text, shown as they are spelled: a file name such as "<b>x&amp;y.nfo" is never
// read as formatting. It never grows beyond the screen: a text too long for it
// is cut in its middle, where "…" stands for what was left out.
class TMessageBox : public QMessageBox {
public:
    TMessageBox(Icon icon, const QString& caption, const QString& text, StandardButtons buttons,
                QWidget* parent);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FitToScreen();
    QString fullText_;
};

}  // namespace glintra
