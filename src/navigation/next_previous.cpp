#include <QTimer>
#include <QToolButton>

#include "main/tform1.h"
#include "navigation/folder_files.h"
#include "platform/tapplication.h"

namespace glintra {

namespace {

// The toolbar buttons keep their own enabled state; the menu items never change.
void SetButtonEnabled(QToolButton* button, bool enabled) {
    if (button) button->setEnabled(enabled);
}

}  // namespace

void TForm1::N11Click() {
    // The list is being rebuilt: step once it is whole.
    if (scanRules_.DeferStep(+1)) return;
    if (!FolderFiles || FolderFiles->Count() == 0) return;
    const int position = FolderFiles->Position();
    if (position == FolderFiles->Count() - 1) {
        SetButtonEnabled(ToolButton11, false);
        SetButtonEnabled(ToolButton9, true);
        return;
    }
    SetButtonEnabled(ToolButton9, true);
    // From no position (a rebuild that failed part-way) the first entry is next.
    FolderFiles->SetPosition(position + 1);
    ShowFile(FolderFiles->Entry(position + 1));
}

void TForm1::N21Click() {
    if (scanRules_.DeferStep(-1)) return;
    if (!FolderFiles || FolderFiles->Count() == 0) return;
    const int position = FolderFiles->Position();
    // Without a position there is nothing before it: treated as the first entry.
    if (position <= 0) {
        SetButtonEnabled(ToolButton11, true);
        SetButtonEnabled(ToolButton9, false);
        return;
    }
    SetButtonEnabled(ToolButton11, true);
    FolderFiles->SetPosition(position - 1);
    ShowFile(FolderFiles->Entry(position - 1));
}

void TForm1::RunStepsLater(std::vector<int> steps, unsigned generation) {
    if (steps.empty()) return;
    // Each step runs as its own command: an error ends that step only.
    QTimer::singleShot(0, this, [this, steps = std::move(steps), generation] {
        for (int step : steps) {
            // A newer open has replaced the list these steps were meant for.
            if (!scanRules_.IsNewest(generation)) return;
            TApplication::Instance()->Guard([&] { step > 0 ? N11Click() : N21Click(); });
        }
    });
}

}  // namespace glintra
