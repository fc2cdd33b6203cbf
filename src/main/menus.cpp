#include <QMenuBar>
#include <QToolBar>

#include "main/tform1.h"

namespace glintra {

void TForm1::CreateMenus() { MainMenu1 = menuBar(); }

void TForm1::CreateToolBar() {
    ToolBar1 = addToolBar(QStringLiteral("ToolBar1"));
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFixedHeight(34);
}

void TForm1::N23Click() { close(); }

void TForm1::N37Click() { ShowAbout(); }

void TForm1::ShowAbout() {}

}  // namespace glintra
