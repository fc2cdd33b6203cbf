// The floor for the launch timing: the cheapest Qt Widgets window of Glintra's size that
// takes a file argument. It shows the file's name and size and never reads the file, so
// what Glintra needs beyond it is Glintra's own work.
#include <QApplication>
#include <QFileInfo>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QFileInfo file(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString());
    QLabel label(QStringLiteral("%1\n%2 bytes").arg(file.fileName()).arg(file.size()));
    label.setAlignment(Qt::AlignCenter);
    label.resize(724, 420);
    label.setWindowTitle(file.fileName());
    label.show();
    return app.exec();
}
