#include "platform/tmemo.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "platform/core/codepages.h"
#include "platform/core/file_loader.h"
#include "platform/qt_font.h"

namespace glintra {

TMemo::TMemo(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName(QStringLiteral("Memo1"));
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
    font_.SetName("MSI Console");
    font_.SetHeight(-12);
    font_.SetCharset(OEM_CHARSET);
    font_.SetColor(clLime);
    font_.SetStyle(0);
    UpdateMetrics();
}

TMemo::~TMemo() = default;

void TMemo::LoadFromFile(const std::string& path) {
    setUpdatesEnabled(false);
    struct Resume {
        TMemo* memo;
        ~Resume() {
            memo->setUpdatesEnabled(true);
            memo->viewport()->update();
        }
    } resume{this};
    SetText(LoadTextFile(path));
}

void TMemo::SetText(TextBuffer text) {
    if (text.SameText(text_)) return;
    text_ = std::move(text);
    verticalScrollBar()->setValue(0);
    UpdateScrollBars();
    viewport()->update();
}

void TMemo::SetColor(TColor color) {
    color_ = color;
    viewport()->update();
}

void TMemo::SetFont(const TFont& font) {
    font_.Assign(font);
    UpdateMetrics();
    UpdateScrollBars();
    viewport()->update();
}

void TMemo::UpdateMetrics() {
    const QFontMetrics metrics(ToQFont(font_));
    lineHeight_ = std::max(1, metrics.height());
    charWidth_ = std::max(1, metrics.horizontalAdvance(QLatin1Char('M')));
}

void TMemo::UpdateScrollBars() {
    const int visible = std::max(1, viewport()->height() / lineHeight_);
    const auto lines = static_cast<qint64>(text_.LineCount());
    verticalScrollBar()->setRange(0, static_cast<int>(std::max<qint64>(0, lines - visible)));
    verticalScrollBar()->setPageStep(visible);
    verticalScrollBar()->setSingleStep(1);
}

void TMemo::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void TMemo::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), ToQColor(color_));
    painter.setFont(ToQFont(font_));
    painter.setPen(ToQColor(font_.Color()));
    const CodePageTable& table = CodePageForCharset(font_.Charset());
    const int first = verticalScrollBar()->value();
    const int rows = viewport()->height() / lineHeight_ + 1;
    const QFontMetrics metrics(painter.font());
    for (int row = 0; row < rows; ++row) {
        const auto index = static_cast<std::size_t>(first + row);
        if (index >= text_.LineCount()) break;
        const std::u16string decoded = Decode(text_.Line(index), table);
        const QString line = QString::fromUtf16(decoded.data(), static_cast<qsizetype>(decoded.size()));
        const int width = metrics.horizontalAdvance(line);
        const int x = std::max(0, (viewport()->width() - width) / 2);
        painter.drawText(x, row * lineHeight_ + metrics.ascent(), line);
    }
}

void TMemo::mouseDoubleClickEvent(QMouseEvent* event) {
    QAbstractScrollArea::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) Q_EMIT DblClick();
}

}  // namespace glintra
