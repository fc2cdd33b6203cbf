#pragma once
// The chooser of a picture's file: Qt's own (non-native) save dialog, offered
// beside the shown file under its name with ".png" added, the scale chosen
// with the type of file. Paths are bytes; Qt sees them only while it asks.
#include <QObject>
#include <string>

class QWidget;

namespace glintra {

class TSavePictureDialog : public QObject {
    Q_OBJECT
public:
    explicit TSavePictureDialog(QWidget* owner);

    std::string ShownPath;  // the file the picture is of; empty: a text of no file
    std::string FileName;   // after a confirmed use: the chosen full path
    int Scale = 1;          // after a confirmed use: 1, or 2 for twice the size

    // Shows the dialog modally to the whole program, on the owner's monitor.
    // On OK sets FileName and Scale and returns true; on Cancel changes
    // nothing and returns false.
    bool Execute();

private:
    QWidget* owner_;
};

}  // namespace glintra
