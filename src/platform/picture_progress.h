#pragma once
// The progress of a long picture (a save, a copy): a box with a Cancel button
// that comes up only when the work has run for half a second, and the events
// of the program handled every few tens of milliseconds meanwhile, so that
// Cancel, a closed window or a termination signal stop the work at once.
// While it lives, input to the program's other windows is held back: nothing
// may change the text that is being drawn.
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>

#include "core/picture/picture_plan.h"

class QProgressDialog;
class QWidget;

namespace glintra {

class PictureProgress : public QObject, public PictureSteps {
    Q_OBJECT
public:
    enum class Kind { Save,
                      Copy };
    // The box is centred on `window`; the work stops when `window`, shown
    // now, is hidden (closed).
    PictureProgress(QWidget* window, Kind kind);
    ~PictureProgress() override;

    static constexpr int kShowAfterMs = 500;
    static constexpr int kReportEveryMs = 40;

    bool Due() override;
    bool Report(std::uint64_t done, std::uint64_t total) override;
    bool Stopped() const { return stopped_; }
    // The box, once it is shown (for tests).
    QProgressDialog* Box() const { return box_.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowBox();

    QPointer<QWidget> window_;
    bool watchWindow_ = false;
    Kind kind_;
    QElapsedTimer started_;
    QElapsedTimer last_;
    std::unique_ptr<QProgressDialog> box_;
    bool stopped_ = false;
};

}  // namespace glintra
