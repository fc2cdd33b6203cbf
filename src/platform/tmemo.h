#pragma once
// The read-only text view: a custom-painted scroll area that keeps the bytes of
// the text and an index of its lines, and draws only the lines on screen, each
// centred, through the code page of its font's character set.
#include <QAbstractScrollArea>
#include <string>

#include "platform/core/tcolor.h"
#include "platform/core/text_buffer.h"
#include "platform/core/tfont.h"

namespace glintra {

class TMemo : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TMemo(QWidget* parent = nullptr);
    ~TMemo() override;

    // The view's file-loading operation: replaces the whole text with the
    // file's, or throws EFOpenError / EOutOfMemo and leaves the view as it was.
    void LoadFromFile(const std::string& path);

    const TextBuffer& Text() const { return text_; }
    // Replaces the text; an unchanged text keeps caret, selection and scroll.
    void SetText(TextBuffer text);

    TColor Color() const { return color_; }
    void SetColor(TColor color);

    const TFont& Font() const { return font_; }
    void SetFont(const TFont& font);

Q_SIGNALS:
    // A left double-click, raised after the view's own response (word selected).
    void DblClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void UpdateMetrics();
    void UpdateScrollBars();

    TextBuffer text_;
    TColor color_ = clBlack;
    TFont font_;
    int lineHeight_ = 12;
    int charWidth_ = 8;
};

}  // namespace glintra
