#pragma once
// Rendering and pixel checks shared by the cell art tests.
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRect>
#include <QString>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/cell_art.h"
#include "core/text/codepages.h"
#include "core/layout/tfont.h"
#include "platform/qt_font.h"

namespace glintra::test {

// The font sizes and device pixel ratios art must look right at.
inline const std::vector<int> kArtPoints = {9, 12, 14, 24};
inline const std::vector<double> kArtRatios = {1.0, 1.25, 1.5, 2.0};

// A cell size in logical pixels and the ratio it is drawn at.
struct CellGrid {
    double width = 8;
    double height = 16;
    double dpr = 1;
};

// An image of art drawn cell by cell, with the logical-to-device arithmetic of
// the painter, to find cells and classify pixels in device pixels.
struct ArtImage {
    QImage image;
    CellGrid grid;
    QPointF origin;  // logical offset of cell (0, 0)
    QRgb background = 0;
    QRgb foreground = 0;

    int DeviceX(double logicalX) const;
    int DeviceY(double logicalY) const;
    // Device pixels of the cells [col0, col1) x [row0, row1).
    QRect Cells(int col0, int row0, int col1, int row1) const;
    QRect Cell(int col, int row) const { return Cells(col, row, col + 1, row + 1); }
    bool Fg(int x, int y) const;
    // Pixels that are neither background nor exactly the text colour (blur).
    int StrayPixels() const;
    int FgCount(const QRect& r) const;
};

// The view's cell for the OEM view font at `points`: advance by line pitch,
// each a whole number of device pixels, given in logical pixels.
inline CellGrid GridForFont(int points, double dpr, bool wholeLogicalPixels = false) {
    TFont font;
    font.SetName("MSI Console");
    font.SetCharset(OEM_CHARSET);
    font.SetSize(points);
    const QFontMetricsF metrics(ToQFont(font));
    if (wholeLogicalPixels) {
        // A view may keep its cell in whole logical pixels instead, so that at a
        // fractional ratio cells are 1 device pixel wider here and there.
        return {std::max(1.0, std::round(metrics.horizontalAdvance(QLatin1Char('M')))),
                std::max(1.0, std::round(metrics.height())), dpr};
    }
    const double w = std::max(1.0, std::round(metrics.horizontalAdvance(QLatin1Char('M')) * dpr));
    const double h = std::max(1.0, std::round(metrics.height() * dpr));
    return {w / dpr, h / dpr, dpr};
}

// UTF-8 text of CP437 characters -> the CP437 bytes.
inline std::string Oem(const std::string& utf8) {
    std::string bytes;
    for (const QChar ch : QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()))) {
        bool found = ch.unicode() >= 0x20 && ch.unicode() < 0x7F;  // ASCII as it is
        if (found) bytes.push_back(static_cast<char>(ch.unicode()));
        for (int b = 0x80; b < 256 && !found; ++b) {
            if (tables::kCp437[static_cast<std::size_t>(b)] == ch.unicode()) {
                bytes.push_back(static_cast<char>(b));
                found = true;
            }
        }
        if (!found) throw std::invalid_argument("not a CP437 character");
    }
    return bytes;
}

inline int ArtImage::DeviceX(double x) const { return static_cast<int>(std::lround(x * grid.dpr + origin.x() * grid.dpr)); }
inline int ArtImage::DeviceY(double y) const { return static_cast<int>(std::lround(y * grid.dpr + origin.y() * grid.dpr)); }

inline QRect ArtImage::Cells(int col0, int row0, int col1, int row1) const {
    const int l = DeviceX(col0 * grid.width), r = DeviceX(col1 * grid.width);
    const int t = DeviceY(row0 * grid.height), b = DeviceY(row1 * grid.height);
    return QRect(l, t, r - l, b - t);
}

inline bool ArtImage::Fg(int x, int y) const { return image.pixel(x, y) == foreground; }

inline int ArtImage::StrayPixels() const {
    int stray = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (p != foreground && p != background) ++stray;
        }
    }
    return stray;
}

inline int ArtImage::FgCount(const QRect& r) const {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) n += Fg(x, y) ? 1 : 0;
    }
    return n;
}

// Draws each art byte of `rows` with DrawCellArt through a painter translated
// by `origin` on an image of ratio `grid.dpr`.
inline ArtImage RenderArt(const std::vector<std::string>& rows, const CellGrid& grid,
                          QPointF origin = QPointF(3.3, 2.7)) {
    std::size_t cols = 0;
    for (const auto& row : rows) cols = std::max(cols, row.size());
    ArtImage art;
    art.grid = grid;
    art.origin = origin;
    const QColor fg(0, 255, 0), bg(0, 0, 0);
    art.foreground = fg.rgb();
    art.background = bg.rgb();
    // Room for a background margin on every side.
    const double logicalW = origin.x() * 2 + static_cast<double>(cols) * grid.width;
    const double logicalH = origin.y() * 2 + static_cast<double>(rows.size()) * grid.height;
    art.image = QImage(static_cast<int>(std::ceil(logicalW * grid.dpr)) + 2,
                       static_cast<int>(std::ceil(logicalH * grid.dpr)) + 2, QImage::Format_RGB32);
    art.image.setDevicePixelRatio(grid.dpr);
    art.image.fill(bg);
    QPainter painter(&art.image);
    painter.translate(origin);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const auto byte = static_cast<unsigned char>(rows[r][c]);
            if (!IsCellArt(byte)) continue;
            const QRectF cell(static_cast<double>(c) * grid.width, static_cast<double>(r) * grid.height, grid.width,
                              grid.height);
            DrawCellArt(painter, cell, byte, fg);
        }
    }
    return art;
}

// Connected regions of foreground (4-connected) or background (8-connected)
// pixels in the whole image: a frame is closed when no background region leaks
// through a diagonal either.
inline int CountRegions(const ArtImage& art, bool foreground) {
    const int w = art.image.width(), h = art.image.height();
    std::vector<char> seen(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    std::vector<std::pair<int, int>> stack;
    int regions = 0;
    for (int y0 = 0; y0 < h; ++y0) {
        for (int x0 = 0; x0 < w; ++x0) {
            auto idx = [w](int x, int y) { return static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x); };
            if (seen[idx(x0, y0)] || art.Fg(x0, y0) != foreground) continue;
            ++regions;
            stack.assign(1, {x0, y0});
            seen[idx(x0, y0)] = 1;
            while (!stack.empty()) {
                const auto [x, y] = stack.back();
                stack.pop_back();
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        if (dx == 0 && dy == 0) continue;
                        if (foreground && dx != 0 && dy != 0) continue;
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        if (seen[idx(nx, ny)] || art.Fg(nx, ny) != foreground) continue;
                        seen[idx(nx, ny)] = 1;
                        stack.push_back({nx, ny});
                    }
                }
            }
        }
    }
    return regions;
}

// Smallest p > 0 with pixel(x) == pixel(x + p) over the whole area, or 0.
inline int Period(const ArtImage& art, const QRect& area, bool horizontal, int maxPeriod) {
    for (int p = 1; p <= maxPeriod; ++p) {
        bool periodic = true;
        for (int y = area.top(); y <= area.bottom() && periodic; ++y) {
            for (int x = area.left(); x <= area.right() && periodic; ++x) {
                const int nx = horizontal ? x + p : x, ny = horizontal ? y : y + p;
                if (!area.contains(nx, ny)) continue;
                periodic = art.Fg(x, y) == art.Fg(nx, ny);
            }
        }
        if (periodic) return p;
    }
    return 0;
}

}  // namespace glintra::test
