#include "platform/message_boxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>

#include "platform/tapplication.h"

namespace glintra {

void CentreOnScreen(QWidget* dialog) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->geometry();
    const QSize size = dialog->frameGeometry().size();
    const int left = std::max(0, (area.width() - size.width()) / 2);
    const int top = std::max(0, (area.height() - size.height()) / 2);
    dialog->move(area.left() + left, area.top() + top);
}

void ShowMessage(const QString& text) {
    QPointer<QWidget> active = QApplication::activeWindow();
    QPointer<QWidget> focus = QApplication::focusWidget();
    QMessageBox box(QMessageBox::NoIcon, TApplication::Instance()->Title(), text, QMessageBox::Ok, active);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setWindowModality(Qt::ApplicationModal);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
    if (active && active->isVisible()) active->activateWindow();
    if (focus && focus->isVisible()) focus->setFocus();
}

}  // namespace glintra
