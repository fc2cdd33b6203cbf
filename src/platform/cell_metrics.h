#pragma once
// How a font draws on the grid of cells at one scale: the face sized for the
// device pixels, its glyphs, the cell's size, the widths of a proportional
// face's characters and where the decoration lines go. Made once for a font
// and a scale; the view keeps one for its screen, and a picture or a
// thumbnail makes its own for its scale, so neither disturbs the other.
#include <QFont>
#include <QImage>
#include <QRawFont>
#include <QRgb>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/layout/memo_layout.h"
#include "core/layout/tfont.h"

namespace glintra {
struct DosFace;
}

namespace glintra {

class CellMetrics {
public:
    // `font` drawn at `scale` device pixels per pixel (at least 1/64). The DOS
    // screen face draws cells `letterSpacing` (8 or 9) of its pixels wide, and
    // with `legacyAspect` 1.35 times as tall, as a DOS screen showed them.
    CellMetrics(const TFont& font, qreal scale, int letterSpacing = 8, bool legacyAspect = false);
    // The widths point into the object itself.
    CellMetrics(const CellMetrics&) = delete;
    CellMetrics& operator=(const CellMetrics&) = delete;

    qreal Scale() const { return scale_; }
    const QFont& Face() const { return face_; }
    const QRawFont& Raw() const { return raw_; }
    // The glyph of a character (a zero character draws as a blank), looked
    // up when first met; 0 for none.
    quint32 GlyphOf(char16_t ch) const;

    // The DOS screen face, when the font names it and it can be drawn: its
    // characters are bitmaps at a whole-number scale, the rest are drawn in
    // the face that stands in (Face(), Raw()), fitted into its cells.
    const DosFace* Dos() const { return dos_; }
    int DosScale() const { return dosScale_; }
    int LetterSpacing() const { return letterSpacing_; }
    bool LegacyAspect() const { return legacyAspect_; }
    // The cell-sized picture of CP437 `byte` in `colour` on a clear ground;
    // a null image for a blank glyph. Made when first asked.
    const QImage& DosGlyph(int byte, QRgb colour) const;

    // The cell: as wide as the face's "M" and as tall as the font's height.
    int CellWidth() const { return cellWidth_; }
    int CellHeight() const { return cellHeight_; }
    int Ascent() const { return ascent_; }
    // Pixels a column takes: a cell for a fixed-pitch face; for a
    // proportional one the columns are pixels, from each character's advance.
    bool Proportional() const { return proportional_; }
    int UnitWidth() const { return unitWidth_; }
    // The widths lines are laid out with: nullptr for a cell each.
    const UnitWidths* Widths() const { return proportional_ ? &widths_ : nullptr; }

    // Decoration lines: the top of the underline below the baseline, the top
    // of the strike-out above it, and their thickness.
    bool Underline() const { return face_.underline(); }
    bool StrikeOut() const { return face_.strikeOut(); }
    int UnderlineY() const { return underlineY_; }
    int StrikeOutY() const { return strikeOutY_; }
    int LineWidth() const { return lineWidth_; }

private:
    int DosCellHeight() const;
    void FitStandIn();

    qreal scale_ = 1;
    const DosFace* dos_ = nullptr;
    int dosScale_ = 1;
    int letterSpacing_ = 8;
    bool legacyAspect_ = false;
    mutable std::unordered_map<std::uint64_t, QImage> dosGlyphs_;  // by byte and colour
    mutable std::size_t dosGlyphBytes_ = 0;
    QFont face_;
    QRawFont raw_;
    mutable std::vector<quint32> glyphs_;  // per character, filled as met
    int cellWidth_ = 8;
    int cellHeight_ = 12;
    int ascent_ = 10;
    bool proportional_ = false;
    int unitWidth_ = 8;
    std::vector<std::uint16_t> advances_;
    UnitWidths widths_;
    int underlineY_ = 1;
    int strikeOutY_ = 4;
    int lineWidth_ = 1;
};

}  // namespace glintra
