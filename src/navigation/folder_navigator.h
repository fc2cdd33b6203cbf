#pragma once
// The folder list in use: rebuilt from the folder of each opened file, stepped
// through by Next and Previous, which switch their toolbar buttons at the ends,
// and kept consistent by the scan rules while a rebuild lets window events run.
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/files/scan_rules.h"

class QWidget;

namespace glintra {

class TFolderFiles;

class TFolderNavigator : public QObject {
    Q_OBJECT
public:
    // Shows an entry of the list; false when it could not (a notice was given).
    using ShowEntry = std::function<bool(const std::string&)>;

    // Navigates `list` (created and released by its owner; no list, no steps)
    // for `window`, whose close waits for a running scan. Owned by the window.
    TFolderNavigator(QWidget& window, std::unique_ptr<TFolderFiles>& list, ShowEntry show);

    // The buttons of Next and Previous, whose enabled state the steps switch.
    void SetButtons(QWidget* next, QWidget* previous);

    // Rebuilds the list from the folder of `path`, a file just shown.
    void ListFolderOf(const std::string& path);
    // The same once the event loop runs; until then commands wait as during a scan.
    void ListFolderOfLater(const std::string& path);

    // The Next and Previous commands.
    void Next();
    void Previous();

    // Whether a command that lets events run is running.
    bool ScanRunning() const { return rules_.Running(); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Rebuild(const std::string& folder, unsigned generation);
    // What follows the outermost scan: a waiting close, else the waiting steps.
    void AfterScan(TScanRules::Due due);
    void RunStepsLater(std::vector<int> steps, unsigned generation);

    QWidget& window_;
    std::unique_ptr<TFolderFiles>& list_;
    ShowEntry show_;
    QPointer<QWidget> nextButton_;
    QPointer<QWidget> previousButton_;
    TScanRules rules_;
};

}  // namespace glintra
