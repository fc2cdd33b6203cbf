#pragma once
// CP437 block, shade and box-drawing characters drawn as geometry that fills
// its cell edge to edge, so that art tiles without gaps at any size.
#include <QColor>
#include <QRectF>

class QPainter;

namespace glintra {

// Whether `byte` (CP437) is drawn as cell geometry instead of a font glyph.
bool IsCellArt(unsigned char byte);

// The CP437 byte of a character drawn as cell geometry, 0 for any other: the
// same 49 pieces whatever encoding produced the character.
unsigned char CellArtByteOf(char16_t ch);

// Draws `byte` into `cell` (logical coordinates of the painter) in `color`,
// snapped to the painter's device pixels.
void DrawCellArt(QPainter& painter, const QRectF& cell, unsigned char byte, const QColor& color);

// Draws `count` cells of the same `byte` side by side, the first at `first`,
// each `first.width()` further right: the same pixels as that many DrawCellArt
// calls, but runs of blocks, shades and horizontal lines take a few fills.
void DrawCellArtRun(QPainter& painter, const QRectF& first, int count, unsigned char byte, const QColor& color);

// How many device pixels apart the shade patterns repeat across, for cells
// `cellHeight` device pixels high. The patterns are anchored to the device's
// left edge: a part of a picture drawn on its own keeps the whole picture's
// pattern when it starts a multiple of this from the picture's left edge.
int ShadePeriod(double cellHeight);

}  // namespace glintra
