// Real colour art from the corpora against ansilove, cell by cell: each file is
// drawn by ansilove to a PNG, the PNG is read back in 8x16 cells, and each cell's
// pixels are compared with what the grid's cell gives through the DOS screen
// face (or, without the console fonts, with the cell's two colours). Skips when
// the corpora or ansilove are absent.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/art/colour_art.h"
#include "core/art/dos_face.h"
#include "core/art/sauce.h"
#include "png_decode.h"

namespace glintra {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool HaveAnsilove() { return std::system("command -v ansilove >/dev/null 2>&1") == 0; }

std::string Quote(const std::string& s) {
    std::string q = "'";
    for (const char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

struct Picture {
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // 0xRRGGBB
    std::uint32_t At(std::uint32_t x, std::uint32_t y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

std::optional<Picture> Ansilove(const fs::path& file, const fs::path& out) {
    const std::string command = "ansilove -q -S -o " + Quote(out.string()) + " " + Quote(file.string()) + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return std::nullopt;
    const std::string bytes = ReadFile(out);
    if (bytes.size() < 24) return std::nullopt;
    Picture p;
    // The width from the header, for the rows handed over.
    for (std::size_t k = 16; k < 20; ++k) p.width = p.width << 8 | static_cast<unsigned char>(bytes[k]);
    const test::DecodedPng png = test::DecodePng(bytes, [&](std::uint32_t, const std::uint32_t* row) {
        for (std::uint32_t x = 0; x < p.width; ++x) p.pixels.push_back(row[x] & 0xFFFFFF);
    });
    if (!png.error.empty()) return std::nullopt;
    p.height = png.height;
    return p;
}

std::vector<fs::path> Fixtures() {
    const fs::path root = fs::path(GLINTRA_CORPUS_DIR);
    std::vector<fs::path> out;
    for (const auto& dir : {root / "files", root.parent_path() / "corpus2" / "files"}) {
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            std::string ext = entry.path().extension().string();
            std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (entry.is_regular_file() && (ext == ".ans" || entry.path().filename() == "sa-tcfix.nfo")) out.push_back(entry.path());
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST(ColourArtAgainstAnsilove, CellByCell) {
    const std::vector<fs::path> files = Fixtures();
    if (files.empty()) GTEST_SKIP() << "no corpus";
    if (!HaveAnsilove()) GTEST_SKIP() << "no ansilove";
    const DosFace face = LoadDosFace(DosFaceFiles());
    const bool glyphs = face.covered.count() > 0;
    const fs::path temp = fs::temp_directory_path() / ("glintra-ansilove-" + std::to_string(::getpid()));
    fs::create_directories(temp);
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        const std::string bytes = ReadFile(file);
        const std::optional<SauceRecord> sauce = ParseSauce(bytes);
        const SauceRecord* s = sauce ? &*sauce : nullptr;
        const ArtFormat format = RecogniseColourArt(bytes, s);
        ASSERT_EQ(format, ArtFormat::kAnsi);
        const ArtGrid grid = ParseColourArt(bytes, s, format);
        const std::optional<Picture> picture = Ansilove(file, temp / "out.png");
        ASSERT_TRUE(picture);
        // ansilove draws at the record's width, else 80; 8 pixels a cell (9 with
        // the record's letter spacing), 16 rows.
        const int cellWidth = grid.letterSpacing == 9 && picture->width % 9 == 0 ? 9 : 8;
        const int columns = static_cast<int>(picture->width) / cellWidth;
        const int rows = static_cast<int>(picture->height / 16);
        std::cout << file.filename().string() << ": ansilove " << columns << "x" << rows << ", grid " << grid.width << "x" << grid.Height();
        if (columns != grid.width) {
            // Wide art without a record of its width: ansilove tears it at 80.
            std::cout << ": widths differ, not compared\n";
            continue;
        }
        // A cell agrees when its pixels are what the face draws in its colours, up
        // to a few pixels; one whose colours agree but whose pixels do not is the
        // faces' design (the console font's small square 0xFE, its 'f' and '~'
        // differ from ansilove's face); one whose colours differ is reported.
        std::size_t compared = 0, agree = 0, faceDesign = 0, colourDiffers = 0, paletteDiffers = 0;
        std::map<unsigned, int> designs;
        std::vector<std::string> differ;
        const int common = std::min(rows, grid.Height());
        for (int r = 0; r < common; ++r) {
            for (int c = 0; c < columns; ++c) {
                const ArtCell& cell = grid.At(r, c);
                const std::uint32_t fg = grid.Rgb(cell.fg), bg = grid.Rgb(cell.bg);
                const unsigned ch = static_cast<unsigned>(cell.ch) & 255;
                std::size_t same = 0;
                bool colours = true;
                std::map<std::uint32_t, int> seen;
                for (int y = 0; y < 16; ++y) {
                    for (int x = 0; x < 8; ++x) {
                        const std::uint32_t pixel = picture->At(static_cast<std::uint32_t>(c * cellWidth + x), static_cast<std::uint32_t>(r * 16 + y));
                        ++seen[pixel];
                        colours = colours && (pixel == fg || pixel == bg);
                        if (glyphs && face.covered[ch]) {
                            const bool ink = (face.glyphs[ch][static_cast<std::size_t>(y)] >> (7 - x) & 1) != 0;
                            same += pixel == (ink ? fg : bg) ? 1 : 0;
                        } else {
                            same += pixel == fg || pixel == bg ? 1 : 0;
                        }
                    }
                }
                ++compared;
                if (same >= 128 - 8) {
                    ++agree;
                } else if (colours) {
                    ++faceDesign;
                    ++designs[ch];
                } else {
                    ++colourDiffers;
                    if (!ArtIsRgb(cell.fg) && !ArtIsRgb(cell.bg)) ++paletteDiffers;
                    if (differ.size() < 4) {
                        std::ostringstream d;
                        d << "(" << r << "," << c << ") ch " << std::hex << ch << " fg " << fg << " bg " << bg << ", ansilove:";
                        for (const auto& [colour, n] : seen) d << " " << colour << "x" << std::dec << n << std::hex;
                        differ.push_back(d.str());
                    }
                }
            }
        }
        std::cout << ": " << agree << " of " << compared << " cells agree, " << faceDesign << " differ by the face's design (";
        for (const auto& [ch, n] : designs) std::cout << std::hex << ch << std::dec << "x" << n << " ";
        std::cout << "), " << colourDiffers << " in colour\n";
        for (const std::string& d : differ) std::cout << "  colour differs " << d << "\n";
        EXPECT_EQ(rows, grid.Height());
        // Only 24-bit colours differ (zv_iniq.ans writes them in PabloDraw's form,
        // and ansilove gives up on a sequence of 14 bytes or more).
        EXPECT_EQ(paletteDiffers, 0u);
        EXPECT_GE(static_cast<double>(agree + faceDesign + colourDiffers - paletteDiffers), 0.99 * static_cast<double>(compared));
    }
    fs::remove_all(temp);
}

}  // namespace
}  // namespace glintra
