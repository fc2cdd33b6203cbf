#include "platform/cell_art.h"

#include <QPainter>

namespace glintra {

bool IsCellArt(unsigned char) { return false; }

void DrawCellArt(QPainter&, const QRectF&, unsigned char, const QColor&) {}

}  // namespace glintra
