#include "platform/cell_art.h"

#include <QBrush>
#include <QImage>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <array>
#include <cmath>

#include "core/text/codepages.h"

namespace glintra {

namespace {

// A rectangle in device pixels, half-open: [x0, x1) x [y0, y1).
struct Span {
    int x0, y0, x1, y1;
};

// Up to 8 strokes (the double cross) or one fill.
struct Spans {
    std::array<Span, 8> items{};
    int count = 0;
    void Add(int x0, int y0, int x1, int y1) {
        if (x1 > x0 && y1 > y0 && count < static_cast<int>(items.size())) items[count++] = {x0, y0, x1, y1};
    }
};

// The cell in device pixels and where its strokes run. A single line is `s`
// pixels wide; a double line is two such strokes with an `s`-pixel gap, laid
// so that the single line of the same direction runs through that gap.
struct Cell {
    int L, T, R, B;  // edges, right and bottom exclusive
    int s;           // stroke width
    int cx, cy;      // left column / top row of the single strokes
    int midX, midY;  // where the half blocks split

    int dl() const { return cx - s; }  // left stroke of a double vertical
    int dr() const { return cx + s; }  // right stroke of a double vertical
    int du() const { return cy - s; }  // upper stroke of a double horizontal
    int dd() const { return cy + s; }  // lower stroke of a double horizontal
};

// Stroke width from the cell height in device pixels: one pixel up to 18,
// then growing with the size so lines keep their weight as the font grows.
int StrokeWidth(double deviceHeight) { return std::max(1, static_cast<int>(std::lround(deviceHeight / 12.0))); }

// Dither dot size: one pixel at the 16-pixel cell of the classic console
// font, growing with it so the shades keep their texture when enlarged.
int DotSize(double deviceHeight) { return std::max(1, static_cast<int>(std::lround(deviceHeight / 16.0))); }

void AddBox(const Cell& c, unsigned char byte, Spans& out) {
    const int L = c.L, T = c.T, R = c.R, B = c.B, s = c.s;
    // Single strokes: vertical and horizontal.
    auto V = [&](int y0, int y1) { out.Add(c.cx, y0, c.cx + s, y1); };
    auto H = [&](int x0, int x1) { out.Add(x0, c.cy, x1, c.cy + s); };
    // Double strokes: left/right verticals, upper/lower horizontals.
    auto VL = [&](int y0, int y1) { out.Add(c.dl(), y0, c.dl() + s, y1); };
    auto VR = [&](int y0, int y1) { out.Add(c.dr(), y0, c.dr() + s, y1); };
    auto HU = [&](int x0, int x1) { out.Add(x0, c.du(), x1, c.du() + s); };
    auto HD = [&](int x0, int x1) { out.Add(x0, c.dd(), x1, c.dd() + s); };
    const int cx = c.cx, cy = c.cy, dl = c.dl(), dr = c.dr(), du = c.du(), dd = c.dd();

    switch (byte) {
    // Single lines.
    // clang-format off
    case 0xB3: V(T, B); break;                          // │
    case 0xC4: H(L, R); break;                          // ─
    case 0xB4: V(T, B), H(L, cx + s); break;            // ┤
    case 0xC3: V(T, B), H(cx, R); break;                // ├
    case 0xC2: H(L, R), V(cy, B); break;                // ┬
    case 0xC1: H(L, R), V(T, cy + s); break;            // ┴
    case 0xC5: H(L, R), V(T, B); break;                 // ┼
    case 0xBF: H(L, cx + s), V(cy, B); break;           // ┐
    case 0xC0: H(cx, R), V(T, cy + s); break;           // └
    case 0xD9: H(L, cx + s), V(T, cy + s); break;       // ┘
    case 0xDA: H(cx, R), V(cy, B); break;               // ┌
    // Double lines: an outer and an inner stroke meeting at each corner.
    case 0xBA: VL(T, B), VR(T, B); break;               // ║
    case 0xCD: HU(L, R), HD(L, R); break;               // ═
    case 0xC9: HU(dl, R), VL(du, B), HD(dr, R), VR(dd, B); break;                  // ╔
    case 0xBB: HU(L, dr + s), VR(du, B), HD(L, dl + s), VL(dd, B); break;          // ╗
    case 0xC8: HD(dl, R), VL(T, dd + s), HU(dr, R), VR(T, du + s); break;          // ╚
    case 0xBC: HD(L, dr + s), VR(T, dd + s), HU(L, dl + s), VL(T, du + s); break;  // ╝
    case 0xCC:                                                                     // ╠
        VL(T, B), VR(T, du + s), VR(dd, B), HU(dr, R), HD(dr, R);
        break;
    case 0xB9:                                                                     // ╣
        VR(T, B), VL(T, du + s), VL(dd, B), HU(L, dl + s), HD(L, dl + s);
        break;
    case 0xCB:                                                                     // ╦
        HU(L, R), HD(L, dl + s), HD(dr, R), VL(dd, B), VR(dd, B);
        break;
    case 0xCA:                                                                     // ╩
        HD(L, R), HU(L, dl + s), HU(dr, R), VL(T, du + s), VR(T, du + s);
        break;
    case 0xCE:                                                                     // ╬
        HU(L, dl + s), HU(dr, R), HD(L, dl + s), HD(dr, R);
        VL(T, du + s), VL(dd, B), VR(T, du + s), VR(dd, B);
        break;
    // Single vertical with double horizontal.
    case 0xB5: V(T, B), HU(L, cx + s), HD(L, cx + s); break;        // ╡
    case 0xC6: V(T, B), HU(cx, R), HD(cx, R); break;                // ╞
    case 0xB8: HU(L, cx + s), HD(L, cx + s), V(du, B); break;       // ╕
    case 0xD5: HU(cx, R), HD(cx, R), V(du, B); break;               // ╒
    case 0xBE: HU(L, cx + s), HD(L, cx + s), V(T, dd + s); break;   // ╛
    case 0xD4: HU(cx, R), HD(cx, R), V(T, dd + s); break;           // ╘
    case 0xCF: HU(L, R), HD(L, R), V(T, du + s); break;             // ╧
    case 0xD1: HU(L, R), HD(L, R), V(dd, B); break;                 // ╤
    case 0xD8: HU(L, R), HD(L, R), V(T, B); break;                  // ╪
    // Double vertical with single horizontal.
    case 0xB6: VL(T, B), VR(T, B), H(L, dl + s); break;             // ╢
    case 0xC7: VL(T, B), VR(T, B), H(dr, R); break;                 // ╟
    case 0xB7: H(L, dr + s), VL(cy, B), VR(cy, B); break;           // ╖
    case 0xD6: H(dl, R), VL(cy, B), VR(cy, B); break;               // ╓
    case 0xBD: H(L, dr + s), VL(T, cy + s), VR(T, cy + s); break;   // ╜
    case 0xD3: H(dl, R), VL(T, cy + s), VR(T, cy + s); break;       // ╙
    case 0xD0: H(L, R), VL(T, cy + s), VR(T, cy + s); break;        // ╨
    case 0xD2: H(L, R), VL(cy, B), VR(cy, B); break;                // ╥
    case 0xD7: H(L, R), VL(T, B), VR(T, B); break;                  // ╫
    default: break;
    }
    // clang-format on
}

// Solid geometry of every art byte but the shades.
void AddSolid(const Cell& c, unsigned char byte, Spans& out) {
    switch (byte) {
    case 0xDB: out.Add(c.L, c.T, c.R, c.B); break;     // █
    case 0xDC: out.Add(c.L, c.midY, c.R, c.B); break;  // ▄
    case 0xDD: out.Add(c.L, c.T, c.midX, c.B); break;  // ▌
    case 0xDE: out.Add(c.midX, c.T, c.R, c.B); break;  // ▐
    case 0xDF: out.Add(c.L, c.T, c.R, c.midY); break;  // ▀
    case 0xFE: {                                       // ■, a square of 5/8 of the width
        const int w = c.R - c.L, h = c.B - c.T;
        const int side = std::min(h, std::max(1, static_cast<int>(std::lround(w * 0.625))));
        const int x = c.L + (w - side) / 2, y = c.T + (h - side) / 2;
        out.Add(x, y, x + side, y + side);
        break;
    }
    default: AddBox(c, byte, out); break;
    }
}

// Whether the dither of `byte` (0xB0-0xB2) sets the dot at dot coordinates
// (u, v): the classic console patterns, 1 dot in 4, 1 in 2 and 3 in 4.
bool ShadeDot(unsigned char byte, int u, int v) {
    const bool light = (u & 3) == ((v & 1) ? 0 : 2);
    switch (byte) {
    case 0xB0: return light;
    case 0xB1: return ((u + v) & 1) != 0;
    default: return !light;
    }
}

// One period of a shade's dither, a few periods wide so fills take few spans.
QImage ShadeTile(unsigned char byte, int dot, QRgb color) {
    const int w = 4 * dot * std::max(1, 8 / dot), h = 2 * dot * std::max(1, 8 / dot);
    QImage tile(w, h, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    const QRgb premul = qPremultiply(color);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(tile.scanLine(y));
        for (int x = 0; x < w; ++x) {
            if (ShadeDot(byte, x / dot, y / dot)) line[x] = premul;
        }
    }
    return tile;
}

// The shade brush for a colour, dot size and painter matrix. Its texture is
// laid on device pixel (0, 0), whatever the painter's transform, so that
// neighbouring cells and rows continue the same pattern. Two brushes of each
// shade are kept (text and selection colour): within one paint they share size
// and matrix, so a screen builds each texture once.
const QBrush& ShadeBrush(unsigned char byte, int dot, QRgb color, const QTransform& toLogical) {
    struct Entry {
        int dot = 0;  // 0: unused
        QRgb color = 0;
        QTransform toLogical;
        QBrush brush;
        unsigned used = 0;
    };
    static std::array<std::array<Entry, 2>, 3> cache;
    static unsigned clock = 0;
    auto& slots = cache[static_cast<std::size_t>(byte - 0xB0)];
    Entry* e = nullptr;
    for (Entry& slot : slots) {
        if (slot.dot == dot && slot.color == color) e = &slot;
    }
    if (!e) {
        e = slots[0].used <= slots[1].used ? &slots[0] : &slots[1];
        e->brush = QBrush(ShadeTile(byte, dot, color));
        e->dot = dot;
        e->color = color;
        e->brush.setTransform(toLogical);
        e->toLogical = toLogical;
    } else if (e->toLogical != toLogical) {
        e->brush.setTransform(toLogical);
        e->toLogical = toLogical;
    }
    e->used = ++clock;
    return e->brush;
}

}  // namespace

bool IsCellArt(unsigned char byte) { return (byte >= 0xB0 && byte <= 0xDF) || byte == 0xFE; }

unsigned char CellArtByteOf(char16_t ch) {
    // All 49 pieces lie in U+2500..U+25A0.
    static const auto map = [] {
        std::array<unsigned char, 0xA1> m{};
        for (int b = 0; b < 256; ++b) {
            const char16_t c = tables::kCp437[static_cast<std::size_t>(b)];
            if (IsCellArt(static_cast<unsigned char>(b)) && c >= 0x2500 && c <= 0x25A0) m[c - 0x2500] = static_cast<unsigned char>(b);
        }
        return m;
    }();
    return ch >= 0x2500 && ch <= 0x25A0 ? map[ch - 0x2500] : 0;
}

namespace {

// The painter's logical -> device mapping. A painter that rotates or shears
// gets the geometry in its own units; the view never does that.
struct DeviceMap {
    explicit DeviceMap(const QPainter& painter) : m(painter.deviceTransform()) {
        aligned = m.type() <= QTransform::TxScale;
        if (aligned) sx = m.m11(), sy = m.m22(), dx = m.dx(), dy = m.dy();
    }
    int X(double x) const { return static_cast<int>(std::lround(x * sx + dx)); }
    int Y(double y) const { return static_cast<int>(std::lround(y * sy + dy)); }
    // Device -> logical for the fill; the painter rounds the mapped rectangle
    // back onto exactly these device pixels.
    QRectF Logical(const Span& r) const {
        const double x0 = (r.x0 - dx) / sx, x1 = (r.x1 - dx) / sx;
        const double y0 = (r.y0 - dy) / sy, y1 = (r.y1 - dy) / sy;
        return QRectF(QPointF(std::min(x0, x1), std::min(y0, y1)), QPointF(std::max(x0, x1), std::max(y0, y1)));
    }

    QTransform m;
    bool aligned = false;
    double sx = 1, sy = 1, dx = 0, dy = 0;
};

// Bytes drawn the same in every pixel column of their cell: a run of them is
// drawn as one cell as wide as the run, in a few fills instead of many.
bool UniformAcross(unsigned char byte) {
    return byte <= 0xB2 || byte == 0xDB || byte == 0xDC || byte == 0xDF || byte == 0xC4 || byte == 0xCD;
}

// Draws `byte` over `area` (one cell, or a run of a byte that is uniform
// across) with the stroke sizes of a cell `cellSize` high.
void DrawArea(QPainter& painter, const DeviceMap& map, const QRectF& area, double cellWidth, unsigned char byte,
              const QColor& color) {
    // Edges by rounding, so cells that share a logical edge share a device one.
    Cell c{};
    c.L = map.X(area.left());
    c.R = map.X(area.right());
    c.T = map.Y(area.top());
    c.B = map.Y(area.bottom());
    if (c.L > c.R) std::swap(c.L, c.R);
    if (c.T > c.B) std::swap(c.T, c.B);
    const int w = c.R - c.L, h = c.B - c.T;
    if (w <= 0 || h <= 0) return;
    // Sizes come from the unrounded cell so that every cell of a grid gets the
    // same stroke width, even where rounding makes rows differ by a pixel.
    const double deviceHeight = std::abs(area.height() * map.sy);
    const double deviceWidth = std::abs(cellWidth * map.sx);
    c.s = std::min({StrokeWidth(deviceHeight), std::max(1, static_cast<int>(deviceWidth / 3)),
                    std::max(1, static_cast<int>(deviceHeight / 3))});
    c.cx = c.L + (w - c.s) / 2;
    c.cy = c.T + (h - c.s) / 2;
    c.midX = std::clamp(map.X(area.center().x()), c.L, c.R);
    c.midY = std::clamp(map.Y(area.center().y()), c.T, c.B);
    if (map.sx < 0) c.midX = c.L + (c.R - c.midX);  // keep halves on their side when mirrored
    if (map.sy < 0) c.midY = c.T + (c.B - c.midY);

    if (byte <= 0xB2) {
        QTransform toLogical;  // device -> the painter's logical units, brush origin included
        if (map.aligned) {
            const QPointF o = painter.brushOrigin();
            toLogical = (QTransform::fromTranslate(o.x(), o.y()) * map.m).inverted();
        }
        painter.fillRect(map.Logical({c.L, c.T, c.R, c.B}),
                         ShadeBrush(byte, DotSize(deviceHeight), color.rgba(), toLogical));
        return;
    }
    Spans spans;
    AddSolid(c, byte, spans);
    for (int i = 0; i < spans.count; ++i) {
        // A cell too small for a double line keeps its strokes inside it.
        Span r = spans.items[static_cast<std::size_t>(i)];
        r = {std::max(r.x0, c.L), std::max(r.y0, c.T), std::min(r.x1, c.R), std::min(r.y1, c.B)};
        if (r.x1 > r.x0 && r.y1 > r.y0) painter.fillRect(map.Logical(r), color);
    }
}

}  // namespace

int ShadePeriod(double cellHeight) { return 4 * DotSize(cellHeight); }

void DrawCellArtRun(QPainter& painter, const QRectF& first, int count, unsigned char byte, const QColor& color) {
    if (!IsCellArt(byte) || count <= 0 || !first.isValid()) return;
    const DeviceMap map(painter);
    const bool antialiased = painter.testRenderHint(QPainter::Antialiasing);
    if (antialiased) painter.setRenderHint(QPainter::Antialiasing, false);
    if (UniformAcross(byte)) {
        DrawArea(painter, map, QRectF(first.x(), first.y(), first.width() * count, first.height()), first.width(),
                 byte, color);
    } else {
        for (int i = 0; i < count; ++i) {
            DrawArea(painter, map, QRectF(first.x() + first.width() * i, first.y(), first.width(), first.height()),
                     first.width(), byte, color);
        }
    }
    if (antialiased) painter.setRenderHint(QPainter::Antialiasing, true);
}

void DrawCellArt(QPainter& painter, const QRectF& cell, unsigned char byte, const QColor& color) {
    DrawCellArtRun(painter, cell, 1, byte, color);
}

}  // namespace glintra
