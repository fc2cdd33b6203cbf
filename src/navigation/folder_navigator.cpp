#include "navigation/folder_navigator.h"

#include <QCloseEvent>
#include <QTimer>
#include <QWidget>

#include "navigation/folder_files.h"
#include "platform/tapplication.h"

namespace glintra {

namespace {

// The toolbar buttons keep their own enabled state; the menu items never change.
void SetEnabled(QWidget* button, bool enabled) {
    if (button) button->setEnabled(enabled);
}

}  // namespace

TFolderNavigator::TFolderNavigator(QWidget& window, std::unique_ptr<TFolderFiles>& list, ShowEntry show)
    : QObject(&window),
      window_(window),
      list_(list),
      show_(std::move(show)),
      rules_([this](TScanRules::Due due) { AfterScan(std::move(due)); }) {
    setObjectName(QStringLiteral("FolderNavigator"));
    window.installEventFilter(this);
}

void TFolderNavigator::SetButtons(QWidget* next, QWidget* previous) {
    nextButton_ = next;
    previousButton_ = previous;
}

bool TFolderNavigator::eventFilter(QObject* watched, QEvent* e) {
    if (watched == &window_ && e->type() == QEvent::Close && rules_.RequestClose()) {
        // The running scan stops at once; the close follows its end.
        e->ignore();
        return true;
    }
    return QObject::eventFilter(watched, e);
}

// The rebuild pumps events, so other commands can run inside it; the rules
// that keep them safe are the scan rules (core/files/scan_rules.h).
void TFolderNavigator::ListFolderOf(const std::string& path) {
    const unsigned generation = rules_.NewOpen();
    Rebuild(FolderPart(path), generation);
}

void TFolderNavigator::ListFolderOfLater(const std::string& path) {
    const unsigned generation = rules_.NewOpen();
    rules_.Wait();
    QTimer::singleShot(0, this, [this, folder = FolderPart(path), generation] {
        // A newer open that came first owns the list.
        const bool wanted = rules_.StillWanted(generation);
        rules_.EndWait(wanted);
        if (wanted) TApplication::Instance()->Guard([&] { Rebuild(folder, generation); });
    });
}

void TFolderNavigator::Rebuild(const std::string& folder, unsigned generation) {
    TScanRules::Scan scan(rules_, generation);
    const auto stillWanted = [&scan] { return scan.StillWanted(); };
    list_->Clear();
    static const std::vector<std::string> kMasks{"*.nfo", "*.diz"};
    FindFiles(folder, kMasks, *list_, stillWanted);
    if (!stillWanted()) return;
    list_->SetPosition(0);
    scan.Finished();
}

void TFolderNavigator::Next() {
    // The list is being rebuilt: step once it is whole.
    if (rules_.DeferStep(+1)) return;
    if (!list_ || list_->Count() == 0) return;
    const int position = list_->Position();
    if (position == list_->Count() - 1) {
        SetEnabled(nextButton_, false);
        SetEnabled(previousButton_, true);
        return;
    }
    SetEnabled(previousButton_, true);
    // From no position (a rebuild that failed part-way) the first entry is next.
    list_->SetPosition(position + 1);
    show_(list_->Entry(position + 1));
}

void TFolderNavigator::Previous() {
    if (rules_.DeferStep(-1)) return;
    if (!list_ || list_->Count() == 0) return;
    const int position = list_->Position();
    // Without a position there is nothing before it: treated as the first entry.
    if (position <= 0) {
        SetEnabled(nextButton_, true);
        SetEnabled(previousButton_, false);
        return;
    }
    SetEnabled(nextButton_, true);
    list_->SetPosition(position - 1);
    show_(list_->Entry(position - 1));
}

void TFolderNavigator::AfterScan(TScanRules::Due due) {
    if (due.close) {
        QMetaObject::invokeMethod(&window_, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    RunStepsLater(std::move(due.steps), due.generation);
}

void TFolderNavigator::RunStepsLater(std::vector<int> steps, unsigned generation) {
    if (steps.empty()) return;
    // Each step runs as its own command: an error ends that step only.
    QTimer::singleShot(0, this, [this, steps = std::move(steps), generation] {
        for (int step : steps) {
            // A newer open has replaced the list these steps were meant for.
            if (!rules_.IsNewest(generation)) return;
            TApplication::Instance()->Guard([&] { step > 0 ? Next() : Previous(); });
        }
    });
}

}  // namespace glintra
