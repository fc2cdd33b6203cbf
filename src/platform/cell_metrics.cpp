#include "platform/cell_metrics.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <algorithm>
#include <cstdlib>

#include "core/art/dos_face.h"
#include "platform/dos_screen_face.h"
#include "platform/qt_font.h"

namespace glintra {

namespace {

constexpr quint32 kGlyphUnknown = 0xFFFFFFFFu;

// Art in many colours (24-bit) makes a picture per character and colour met,
// and a huge size makes large ones: they are dropped and made anew past this.
constexpr std::size_t kMaxDosGlyphBytes = std::size_t{64} << 20;

}  // namespace

CellMetrics::CellMetrics(const TFont& font, qreal scale, int letterSpacing, bool legacyAspect) {
    // The grid is laid out in device pixels, so that cells are whole pixels of
    // the screen also at a fractional scale; the font is sized for them.
    scale_ = std::max<qreal>(1.0 / 64, scale);
    const QFont logical = ToQFont(font);
    face_ = logical;
    if (scale_ != 1) face_.setPixelSize(std::max(1, qRound(logical.pixelSize() * scale_)));
    if (IsDosScreenFace(font.Name())) {
        dos_ = SystemDosFace();
        // The size asked for in device pixels, however the height gives it.
        const int pixels = font.Height() == 0 ? kDosFaceHeight : std::abs(font.Height());
        dosScale_ = DosFaceScale(pixels, scale_);
        letterSpacing_ = letterSpacing == 9 ? 9 : 8;
        legacyAspect_ = legacyAspect;
        FitStandIn();
    }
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
    if (dos_) {
        // The bitmap's cell; the face that stands in is centred in it.
        cellWidth_ = letterSpacing_ * dosScale_;
        cellHeight_ = DosCellHeight();
        ascent_ = metrics.ascent() + std::max(0, cellHeight_ - metrics.height()) / 2;
        underlineY_ = std::clamp(underlineY_, 1, std::max(1, cellHeight_ - ascent_ - lineWidth_));
        strikeOutY_ = std::clamp(strikeOutY_, lineWidth_, std::max(lineWidth_, ascent_));
    }
    // Glyphs are looked up per character as the text meets them.
    glyphs_.assign(0x10000, kGlyphUnknown);
    // A proportional face is drawn as a text field draws it: each character
    // its own advance, a tab to the next multiple of eight average widths; a
    // fixed-pitch face keeps the grid of cells.
    proportional_ = !dos_ && raw_.isValid() && !QFontInfo(face_).fixedPitch();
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

int CellMetrics::DosCellHeight() const {
    // The VGA's 400 lines filled a 4:3 screen, each pixel 1.35 times as tall as
    // wide: the 16 rows become the 22 nearest that (1.375), as many times over
    // as the scale, so a picture at scale 2 stays the one at scale 1 doubled.
    return dosScale_ * (legacyAspect_ ? 22 : kDosFaceHeight);
}

void CellMetrics::FitStandIn() {
    // The largest size of the face that stands in whose characters fit the cell.
    const int width = letterSpacing_ * dosScale_, height = DosCellHeight();
    int pixels = height;
    face_.setPixelSize(pixels);
    const int advance = QFontMetrics(face_).horizontalAdvance(QLatin1Char('M'));
    if (advance > width) pixels = std::max(1, pixels * width / advance);
    for (; pixels > 1; --pixels) {
        face_.setPixelSize(pixels);
        const QFontMetrics fitted(face_);
        if (fitted.horizontalAdvance(QLatin1Char('M')) <= width && fitted.height() <= height) break;
    }
    face_.setPixelSize(pixels);
}

const QImage& CellMetrics::DosGlyph(int byte, QRgb colour) const {
    const std::uint64_t key = static_cast<std::uint64_t>(byte) << 32 | colour;
    if (const auto it = dosGlyphs_.find(key); it != dosGlyphs_.end()) return it->second;
    const std::size_t bytes = static_cast<std::size_t>(cellWidth_) * static_cast<std::size_t>(cellHeight_) * 4;
    if (dosGlyphBytes_ + bytes > kMaxDosGlyphBytes) {
        dosGlyphs_.clear();
        dosGlyphBytes_ = 0;
    }
    dosGlyphBytes_ += bytes;
    QImage& image = dosGlyphs_[key];
    const auto& rows = dos_->glyphs[static_cast<std::size_t>(byte)];
    if (std::all_of(rows.begin(), rows.end(), [](std::uint8_t row) { return row == 0; })) return image;
    // Each of the glyph's pixels a square of whole pixels, no smoothing.
    const int k = dosScale_;
    image = QImage(cellWidth_, cellHeight_, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const QRgb ink = qPremultiply(qRgba(qRed(colour), qGreen(colour), qBlue(colour), 255));
    // A taller cell (the DOS aspect) repeats rows as the nearest one falls.
    for (int y = 0; y < cellHeight_; ++y) {
        const std::uint8_t source = rows[static_cast<std::size_t>(y * kDosFaceHeight / cellHeight_)];
        const unsigned bits = letterSpacing_ == 9 ? NinePixelRow(static_cast<unsigned>(byte), source) : source;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < letterSpacing_; ++x)
            if (bits >> (letterSpacing_ - 1 - x) & 1u) std::fill_n(line + x * k, k, ink);
    }
    return image;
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
