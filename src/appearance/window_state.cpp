#include <QEvent>

#include "main/tform1.h"

namespace glintra {

void TForm1::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
}

void TForm1::ApplyWindowState(Qt::WindowState) {}

}  // namespace glintra
