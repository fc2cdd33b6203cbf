#include <QDropEvent>

#include "main/tform1.h"

namespace glintra {

void TForm1::RegisterDropTarget() {}

void TForm1::dragEnterEvent(QDragEnterEvent* e) { QMainWindow::dragEnterEvent(e); }

void TForm1::dragMoveEvent(QDragMoveEvent* e) { QMainWindow::dragMoveEvent(e); }

void TForm1::dropEvent(QDropEvent* e) { QMainWindow::dropEvent(e); }

void TForm1::WMDropFiles(QDropEvent*) {}

}  // namespace glintra
