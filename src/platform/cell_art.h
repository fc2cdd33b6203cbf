#pragma once
// CP437 block, shade and box-drawing characters drawn as geometry that fills
// its cell edge to edge, so that art tiles without gaps at any size.
#include <QColor>
#include <QRectF>

class QPainter;

namespace glintra {

// Whether `byte` (CP437) is drawn as cell geometry instead of a font glyph.
bool IsCellArt(unsigned char byte);

// Draws `byte` into `cell` (logical coordinates of the painter) in `color`,
// snapped to the painter's device pixels.
void DrawCellArt(QPainter& painter, const QRectF& cell, unsigned char byte, const QColor& color);

}  // namespace glintra
