#pragma once
// The one application object the view benchmarks of this binary share, on the offscreen
// platform unless another is asked for.
#include <QApplication>

namespace glintra::bench {

inline QApplication& BenchApp() {
    static int argc = 1;
    static char name[] = "glintra_bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return *app;
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

}  // namespace glintra::bench
