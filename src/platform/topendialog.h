#pragma once
// The file-open chooser: Qt's own (non-native) file dialog with the settings of
// a classic open dialog. Paths are bytes; Qt sees them only while it asks.
#include <QObject>
#include <QString>
#include <string>

class QWidget;

namespace glintra {

enum TOpenOption : unsigned {
    ofHideReadOnly = 1u << 0,   // no read-only check box (Qt's dialog has none)
    ofPathMustExist = 1u << 1,  // a typed folder must exist
    ofFileMustExist = 1u << 2,  // only an existing file can be confirmed
    ofEnableSizing = 1u << 3,   // the dialog can be resized
};

class TOpenDialog : public QObject {
public:
    explicit TOpenDialog(QWidget* owner);

    // "Description|pattern;pattern|Description|pattern": pairs of a shown name
    // and its patterns. "*.*" matches every name, as it always has on the
    // platforms this format comes from; matching ignores case.
    QString Filter;
    int FilterIndex = 1;     // 1-based; the choice selected at the next use
    std::string DefaultExt;  // without the full stop; added to a typed name without one
    std::string InitialDir;  // empty: the dialog chooses
    std::string FileName;    // after a confirmed use: the chosen full path
    QString Title;           // empty: the dialog's own title
    unsigned Options = 0;    // TOpenOption bits

    // Shows the dialog modally to the whole program. On OK sets FileName and
    // FilterIndex and returns true; on Cancel changes nothing and returns false.
    bool Execute();

private:
    QWidget* owner_;
};

// A filter string split into Qt's "Description (pattern pattern)" form.
QStringList QtNameFilters(const QString& filter);

}  // namespace glintra
