#pragma once
// The one-panel status line: the panel spans the whole bar at every width, with
// the size grip at its right end. Hints never appear in it.
#include <QStatusBar>
#include <QString>

class QLabel;

namespace glintra {

class TStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit TStatusBar(QWidget* parent = nullptr);

    QString PanelText() const;
    // Setting the text the panel already has does nothing.
    void SetPanelText(const QString& text);
    QLabel* Panel() const { return panel_; }

protected:
    bool event(QEvent* e) override;

private:
    QLabel* panel_;
};

}  // namespace glintra
