#pragma once
// The one-panel status line: in the system's font, as tall as that font needs
// at every scale, the panel spanning the whole bar up to the size grip at
// every width. Hints never appear in it.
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
    bool eventFilter(QObject* watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void FitHeightToFont();
    void LayOutPanel();

    QLabel* panel_;
};

}  // namespace glintra
