/*
 * Shows the main form and prints where its central widget, status bar, toolbar and the toolbar's
 * direct children lie, for reading by eye.
 */
#include <gtest/gtest.h>

#include <QToolBar>
#include <QToolButton>
#include <QLayout>
#include <QStatusBar>
#include <QApplication>
#include <cstdio>

#include "main/tform1.h"

using namespace glintra;

TEST(Dbg, Geometry) {
    TForm1 form;
    form.show();
    // Handles the pending show and layout events before positions are read.
    QCoreApplication::processEvents();
    printf("form %dx%d memo %d,%d status %d\n", form.width(), form.height(), form.centralWidget()->x(), form.centralWidget()->y(), form.statusBar()->y());
    printf("toolbar %d,%d %dx%d\n", form.ToolBar1->x(), form.ToolBar1->y(), form.ToolBar1->width(), form.ToolBar1->height());
    for (QWidget* w : form.ToolBar1->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        auto* b = qobject_cast<QToolButton*>(w);
        // ar is 0 or 1 for a QToolButton and -1 for any other child.
        printf("%s %s %d,%d %dx%d vis=%d ar=%d\n", w->metaObject()->className(), qPrintable(w->objectName()), w->x(), w->y(), w->width(), w->height(), w->isVisible(), b ? b->autoRaise() : -1);
    }
}
