#include "platform/cell_metrics.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <algorithm>

#include "platform/qt_font.h"

namespace glintra {

namespace {

constexpr quint32 kGlyphUnknown = 0xFFFFFFFFu;

}  // namespace

CellMetrics::CellMetrics(const TFont& font, qreal scale) {
    // The grid is laid out in device pixels, so that cells are whole pixels of
    // the screen also at a fractional scale; the font is sized for them.
    scale_ = std::max<qreal>(1.0 / 64, scale);
    const QFont logical = ToQFont(font);
    face_ = logical;
    if (scale_ != 1) face_.setPixelSize(std::max(1, qRound(logical.pixelSize() * scale_)));
    raw_ = QRawFont::fromFont(face_);
    const QFontMetrics metrics(face_);
    ascent_ = metrics.ascent();
    cellHeight_ = std::max(1, font.Height() > 0 ? qRound(font.Height() * scale_) : metrics.height());
    const QFontMetricsF exact(face_);
    lineWidth_ = std::max(1, qRound(exact.lineWidth()));
    // Both lines stay inside the cell.
    underlineY_ = std::clamp(qRound(exact.underlinePos()), 1, std::max(1, cellHeight_ - ascent_ - lineWidth_));
    strikeOutY_ = std::clamp(qRound(exact.strikeOutPos()) + lineWidth_ / 2, lineWidth_, std::max(lineWidth_, ascent_));
    cellWidth_ = std::max(1, metrics.horizontalAdvance(QLatin1Char('M')));
    // Glyphs are looked up per character as the text meets them.
    glyphs_.assign(0x10000, kGlyphUnknown);
    // A proportional face is drawn as a text field draws it: each character
    // its own advance, a tab to the next multiple of eight average widths; a
    // fixed-pitch face keeps the grid of cells.
    proportional_ = raw_.isValid() && !QFontInfo(face_).fixedPitch();
    unitWidth_ = proportional_ ? 1 : cellWidth_;
    if (proportional_) {
        std::vector<QChar> all(0x10000);
        for (std::size_t c = 0; c < all.size(); ++c) all[c] = QChar(static_cast<char16_t>(c));
        all[0] = QChar(u' ');  // drawn as a blank
        std::vector<quint32> indexes(all.size());
        int count = static_cast<int>(all.size());
        if (!raw_.glyphIndexesForChars(all.data(), count, indexes.data(), &count)) count = 0;
        std::vector<QPointF> advances(static_cast<std::size_t>(count));
        raw_.advancesForGlyphIndexes(indexes.data(), advances.data(), count);
        advances_.assign(0x10000, static_cast<std::uint16_t>(cellWidth_));
        for (int c = 0; c < count; ++c)
            advances_[static_cast<std::size_t>(c)] = static_cast<std::uint16_t>(std::clamp(qRound(advances[static_cast<std::size_t>(c)].x()), 0, 0xffff));
        widths_.advance = advances_.data();
        widths_.tabStop = kTabWidth * static_cast<std::size_t>(std::max(1, metrics.averageCharWidth()));
    }
}

quint32 CellMetrics::GlyphOf(char16_t ch) const {
    quint32& glyph = glyphs_[ch];
    if (glyph == kGlyphUnknown) {
        const QChar c(ch == 0 ? u' ' : ch);
        quint32 index = 0;
        int count = 1;
        glyph = raw_.isValid() && raw_.glyphIndexesForChars(&c, 1, &index, &count) && count == 1 ? index : 0;
    }
    return glyph;
}

}  // namespace glintra
