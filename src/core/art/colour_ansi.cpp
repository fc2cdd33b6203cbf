// The screen machine of ANSI art and its text kin: ANSI.SYS escapes and what art
// editors added to them, PCBoard's @X codes and Avatar/0's ^V codes, all drawing
// on one bounded screen.
#include <algorithm>
#include <cstring>

#include "core/text/codepages.h"
#include "core/art/colour_art.h"

namespace glintra {

namespace {

enum class Dialect { kAnsi,
                     kPcBoard,
                     kAvatar };

constexpr char kEsc = '\x1B';
constexpr char kEof = '\x1A';
constexpr std::size_t kMaxParams = 16;
constexpr int kMaxParam = 65535;
// How far the width's estimate reads a sequence, and music (ESC [ M ... ^N) may
// run before its end.
constexpr std::size_t kMaxSequence = 256;
constexpr std::size_t kMaxString = 4096;

class Screen {
public:
    Screen(int width, std::size_t artBytes, bool ice) : width_(width), ice_(ice) {
        const std::size_t byCells = kArtMaxCells / static_cast<std::size_t>(width);
        // Every row below the first screen costs the file at least one byte.
        rowCap_ = static_cast<int>(std::min<std::size_t>(byCells, artBytes + kArtScreenRows));
        Update();
    }

    // Before each byte: a character written in the last column moved the cursor
    // past it, and the next byte of any kind starts on the next row.
    void Wrap() {
        if (col_ >= width_) {
            col_ = 0;
            Down(1);
        }
    }

    // Room for `rows` rows at once, so that the grid is not moved as it grows.
    void Reserve(std::size_t rows) { cells_.reserve(std::min<std::size_t>(rows, static_cast<std::size_t>(rowCap_)) * static_cast<std::size_t>(width_)); }

    void Put(char32_t ch) {
        if (row_ >= height_ && !Grow(row_)) {
            truncated_ = true;
            ++col_;
            return;
        }
        ArtCell& cell = cells_[static_cast<std::size_t>(row_) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(col_)];
        cell = pen_;
        cell.ch = ch;
        maxCol_ = std::max(maxCol_, col_);
        ++col_;
    }

    // A line feed, a wrap or Avatar's down: the file paid a byte for the row.
    void Down(int n) {
        if (row_ + n >= rowCap_) truncated_ = true;
        row_ = std::min(row_ + n, rowCap_ - 1);
        reach_ = std::max(reach_, row_);
    }
    // Moves by escape: never more than a screen below what the file has reached.
    void MoveTo(long row, long col) {
        const long maxRow = std::min<long>(std::max(reach_, height_) + kArtScreenRows - 1, rowCap_ - 1);
        row_ = static_cast<int>(std::clamp<long>(row, 0, maxRow));
        col_ = static_cast<int>(std::clamp<long>(col, 0, width_ - 1));
    }
    int RowAt() const { return row_; }
    int ColAt() const { return col_; }
    void CarriageReturn() { col_ = 0; }
    void Tab() { col_ = std::min((col_ / 8 + 1) * 8, width_ - 1); }
    void Backspace() {
        if (col_ > 0) --col_;
    }
    void Save() {
        savedRow_ = row_;
        savedCol_ = col_;
    }
    void Restore() { MoveTo(savedRow_, savedCol_); }

    // Erasing fills with blanks in the pen's background, as ANSI.SYS does.
    void EraseLine(int mode) {
        int from = 0, to = width_;
        if (mode == 0) from = std::min(col_, width_);
        if (mode == 1) to = std::min(col_ + 1, width_);
        Fill(row_, from, to);
    }
    void EraseScreen(int mode) {
        if (mode == 2) {
            // Clears and homes: an ANSImation's next screen starts afresh, so the
            // grid ends with its last one.
            cells_.clear();
            height_ = 0;
            reach_ = 0;
            row_ = col_ = 0;
            maxCol_ = -1;
            return;
        }
        if (mode == 0) {
            EraseLine(0);
            for (int r = row_ + 1; r < height_; ++r) Fill(r, 0, width_);
        } else if (mode == 1) {
            for (int r = 0; r < row_ && r < height_; ++r) Fill(r, 0, width_);
            EraseLine(1);
        }
    }

    // The pen: what SGR, @X and ^V set.
    struct Pen {
        ArtColour fg = 7, bg = 0;
        bool bold = false, faint = false, blink = false, underline = false, inverse = false, conceal = false;
    };
    Pen& pen() { return state_; }
    void Update() {
        ArtColour fg = state_.fg, bg = state_.bg;
        if (!ArtIsRgb(fg) && state_.bold && fg < 8) fg += 8;
        if (!ArtIsRgb(bg) && state_.blink && ice_ && bg < 8) bg += 8;
        if (state_.inverse) {
            if (!ArtIsRgb(fg) && !ArtIsRgb(bg) && !ice_) {
                // A dark screen has no bright backgrounds: the brightness stays in front.
                const ArtColour back = fg & 7;
                fg = (bg & 7) | (fg & 8);
                bg = back;
            } else {
                std::swap(fg, bg);
            }
        }
        if (state_.conceal) fg = bg;
        std::uint8_t a = 0;
        if (state_.bold) a |= kArtBold;
        if (state_.faint) a |= kArtFaint;
        if (state_.blink && !ice_) a |= kArtBlink;
        if (state_.underline) a |= kArtUnderline;
        if (state_.inverse) a |= kArtInverse;
        if (state_.conceal) a |= kArtConceal;
        pen_.fg = fg;
        pen_.bg = bg;
        pen_.attributes = a;
    }
    // A DOS attribute byte: foreground in the low nibble, background in bits 4-6,
    // bit 7 blink (a bright background with iCE colours).
    void SetAttribute(unsigned a) {
        state_ = Pen{};
        state_.fg = a & 15;
        state_.bg = (a >> 4) & 7;
        state_.blink = (a & 0x80) != 0;
        Update();
    }

    ArtGrid Finish(bool shrink, bool unicode) {
        ArtGrid grid;
        grid.iceColours = ice_;
        grid.unicode = unicode;
        grid.truncated = truncated_;
        grid.width = width_;
        // A width the content does not fill (a record claiming 977 columns for
        // lines of 80) is narrowed to what the content uses, never below 80.
        const int used = std::max(kArtDefaultColumns, maxCol_ + 1);
        if (shrink && used < width_) {
            std::vector<ArtCell> narrow(static_cast<std::size_t>(height_) * static_cast<std::size_t>(used));
            for (int r = 0; r < height_; ++r)
                std::copy_n(cells_.begin() + static_cast<std::ptrdiff_t>(r) * width_, used, narrow.begin() + static_cast<std::ptrdiff_t>(r) * used);
            cells_.swap(narrow);
            grid.width = used;
        }
        grid.cells = std::move(cells_);
        return grid;
    }

private:
    bool Grow(int row) {
        if (row >= rowCap_) return false;
        cells_.resize(static_cast<std::size_t>(row + 1) * static_cast<std::size_t>(width_));
        height_ = row + 1;
        return true;
    }
    void Fill(int row, int from, int to) {
        if (row >= height_ && (pen_.bg == 0 || !Grow(row))) return;
        ArtCell blank;
        blank.bg = pen_.bg;
        std::fill(cells_.begin() + static_cast<std::ptrdiff_t>(row) * width_ + from, cells_.begin() + static_cast<std::ptrdiff_t>(row) * width_ + to, blank);
    }

    std::vector<ArtCell> cells_;
    int width_;
    bool ice_;
    int rowCap_ = 0;
    int height_ = 0;
    int reach_ = 0;
    int row_ = 0, col_ = 0;
    int savedRow_ = 0, savedCol_ = 0;
    int maxCol_ = -1;
    bool truncated_ = false;
    Pen state_;
    ArtCell pen_;
};

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
int HexValue(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

// The parameters of a CSI sequence: -1 where a parameter is left out.
struct Params {
    int value[kMaxParams] = {};
    std::size_t count = 0;
    int Get(std::size_t k, int otherwise) const { return k < count && value[k] >= 0 ? value[k] : otherwise; }
};

// SGR numbers its colours red, green, blue; the VGA's attribute bits blue, green, red.
constexpr ArtColour kAnsiToVga[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void Sgr(Screen& screen, const Params& p) {
    Screen::Pen& pen = screen.pen();
    if (p.count == 0) pen = Screen::Pen{};
    for (std::size_t k = 0; k < p.count; ++k) {
        const int v = p.value[k] < 0 ? 0 : p.value[k];
        if (v >= 30 && v <= 37) {
            pen.fg = kAnsiToVga[v - 30];
        } else if (v >= 40 && v <= 47) {
            pen.bg = kAnsiToVga[v - 40];
        } else if (v >= 90 && v <= 97) {
            pen.fg = kAnsiToVga[v - 90] + 8;
        } else if (v >= 100 && v <= 107) {
            pen.bg = kAnsiToVga[v - 100] + 8;
        } else if (v == 38 || v == 48) {
            // 38;5;n and 38;2;r;g;b, and the same for the background.
            ArtColour c = 0;
            bool ok = false;
            if (p.Get(k + 1, -1) == 5 && k + 2 < p.count) {
                const int n = std::clamp(p.Get(k + 2, 0), 0, 255);
                c = n < 16 ? kAnsiToVga[n & 7] + static_cast<ArtColour>(n & 8) : (kArtRgb | XtermColour(n));
                ok = true;
                k += 2;
            } else if (p.Get(k + 1, -1) == 2 && k + 4 < p.count) {
                c = ArtRgbColour(static_cast<std::uint32_t>(std::min(p.Get(k + 2, 0), 255)), static_cast<std::uint32_t>(std::min(p.Get(k + 3, 0), 255)),
                                 static_cast<std::uint32_t>(std::min(p.Get(k + 4, 0), 255)));
                ok = true;
                k += 4;
            } else {
                break;  // a colour form not understood: the rest of the list is its arguments
            }
            if (ok) (v == 38 ? pen.fg : pen.bg) = c;
        } else {
            switch (v) {
            case 0: pen = Screen::Pen{}; break;
            case 1: pen.bold = true; break;
            case 2: pen.faint = true; break;
            case 4: pen.underline = true; break;
            case 5:
            case 6: pen.blink = true; break;
            case 7: pen.inverse = true; break;
            case 8: pen.conceal = true; break;
            case 21:
            case 22: pen.bold = pen.faint = false; break;
            case 24: pen.underline = false; break;
            case 25: pen.blink = false; break;
            case 27: pen.inverse = false; break;
            case 28: pen.conceal = false; break;
            case 39: pen.fg = 7; break;
            case 49: pen.bg = 0; break;
            default: break;  // unknown and malformed values (3724) change nothing
            }
        }
    }
    screen.Update();
}

void Csi(Screen& screen, const Params& p, char final) {
    const int n = std::max(1, p.Get(0, 1));
    const long row = screen.RowAt(), col = screen.ColAt();
    switch (final) {
    case 'm': Sgr(screen, p); break;
    case 'A': screen.MoveTo(row - n, col); break;
    case 'B': screen.MoveTo(row + n, col); break;
    case 'C': screen.MoveTo(row, col + n); break;
    case 'D': screen.MoveTo(row, col - n); break;
    case 'E': screen.MoveTo(row + n, 0); break;
    case 'F': screen.MoveTo(row - n, 0); break;
    case 'G': screen.MoveTo(row, n - 1); break;
    case 'd': screen.MoveTo(n - 1, col); break;
    case 'H':
    case 'f': screen.MoveTo(std::max(1, p.Get(0, 1)) - 1L, std::max(1, p.Get(1, 1)) - 1L); break;
    case 's': screen.Save(); break;
    case 'u': screen.Restore(); break;
    case 'J': screen.EraseScreen(p.Get(0, 0)); break;
    case 'K': screen.EraseLine(p.Get(0, 0)); break;
    case 't':
        // PabloDraw's 24-bit colour: ESC[0;r;g;bt the background, ESC[1;r;g;bt the foreground.
        if (p.count == 4 && (p.Get(0, 0) == 0 || p.Get(0, 0) == 1)) {
            const ArtColour c = ArtRgbColour(static_cast<std::uint32_t>(std::min(p.Get(1, 0), 255)), static_cast<std::uint32_t>(std::min(p.Get(2, 0), 255)),
                                             static_cast<std::uint32_t>(std::min(p.Get(3, 0), 255)));
            (p.Get(0, 0) == 1 ? screen.pen().fg : screen.pen().bg) = c;
            screen.Update();
        }
        break;
    default: break;  // modes, scrolling regions and the rest do not draw
    }
}

// The length of a valid UTF-8 sequence at `i`, or 0.
std::size_t Utf8Length(std::string_view b, std::size_t i, char32_t& out) {
    const auto c = static_cast<unsigned char>(b[i]);
    std::size_t n = 0;
    char32_t v = 0;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        v = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        v = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        v = c & 0x07;
    } else {
        return 0;
    }
    if (i + n > b.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        const auto d = static_cast<unsigned char>(b[i + k]);
        if ((d & 0xC0) != 0x80) return 0;
        v = v << 6 | (d & 0x3F);
    }
    if ((n == 3 && (v < 0x800 || (v >= 0xD800 && v < 0xE000))) || (n == 4 && (v < 0x10000 || v > 0x10FFFF))) return 0;
    out = v;
    return n;
}

// Whether the art is UTF-8 text: valid throughout and with characters beyond ASCII.
bool IsUtf8Art(std::string_view b) {
    bool wide = false;
    for (std::size_t i = 0; i < b.size();) {
        if (static_cast<unsigned char>(b[i]) < 0x80) {
            ++i;
            continue;
        }
        char32_t c = 0;
        const std::size_t n = Utf8Length(b, i, c);
        if (n == 0) return false;
        wide = true;
        i += n;
    }
    return wide;
}

// The width an ANSI file without a record of it was drawn at: 80, unless its lines
// (ended by line feeds, cursor forwards counted) are wider throughout, as wide art
// saved without SAUCE is. A file that relies on wrapping at 80 has few line ends
// and long lines of every length, and stays at 80; so does one that places its
// cursor absolutely.
int InferWidth(std::string_view b) {
    std::vector<int> lengths;
    long line = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
        const char c = b[i];
        if (c == '\n') {
            lengths.push_back(static_cast<int>(std::min<long>(line, kArtMaxColumns + 1)));
            line = 0;
        } else if (c == kEof) {
            break;
        } else if (c == kEsc && i + 1 < b.size() && b[i + 1] == '[') {
            std::size_t j = i + 2;
            long value = 0;
            bool any = false;
            while (j < b.size() && j - i < kMaxSequence && ((b[j] >= '0' && b[j] <= '9') || b[j] == ';')) {
                if (b[j] == ';') value = -1000000;
                if (b[j] >= '0' && b[j] <= '9' && value >= 0) value = std::min<long>(value * 10 + (b[j] - '0'), kMaxParam);
                any = true;
                ++j;
            }
            if (j >= b.size()) break;
            if (b[j] == 'H' || b[j] == 'f' || b[j] == 'G') return kArtDefaultColumns;
            if (b[j] == 'C') line += any && value > 0 ? value : 1;
            if (b[j] == 'D') line = std::max(0L, line - (any && value > 0 ? value : 1));
            i = j;
        } else if (c != '\r') {
            ++line;
        }
    }
    int widest = 0, nonEmpty = 0;
    for (const int l : lengths) {
        widest = std::max(widest, l);
        if (l > 0) ++nonEmpty;
    }
    if (widest <= kArtDefaultColumns || widest > kArtMaxColumns) return kArtDefaultColumns;
    // Wide art: a quarter of its lines and more over 80, and most of those near the widest.
    int over = 0, near = 0;
    for (const int l : lengths) {
        if (l > kArtDefaultColumns) ++over;
        if (l * 8 >= widest * 7) ++near;
    }
    if (over >= 2 && over * 4 >= nonEmpty && near * 2 >= over) return widest;
    return kArtDefaultColumns;
}

ArtGrid Run(std::string_view b, const ArtOptions& options, Dialect dialect) {
    const bool recorded = options.width > 0;
    const int width = recorded ? std::min(options.width, kArtMaxColumns) : (dialect == Dialect::kAnsi ? InferWidth(b) : kArtDefaultColumns);
    const bool unicode = dialect == Dialect::kAnsi && IsUtf8Art(b);
    Screen screen(width, b.size(), options.iceColours);
    // Room for as many rows as line ends and a screen, so that a large picture
    // is never moved as it grows: each move copied the grid into fresh pages,
    // most of a 4 MiB file's reading. Rows never drawn (an ANSImation that
    // redraws one screen many times) are address space only, never touched.
    screen.Reserve(static_cast<std::size_t>(std::count(b.begin(), b.end(), '\n')) + 1 + kArtScreenRows);
    if (dialect == Dialect::kAvatar) screen.SetAttribute(3);
    const CodePageTable& cp437 = tables::kCp437;
    const std::size_t size = b.size();
    std::size_t i = 0;
    while (i < size) {
        screen.Wrap();
        const auto c = static_cast<unsigned char>(b[i]);
        // Most bytes are characters: draw a run of them without the switch.
        if (c >= 0x20 && c != '@' && (c < 0x80 || !unicode)) {
            screen.Put(c);
            ++i;
            continue;
        }
        switch (c) {
        case '\n':
            screen.Down(1);
            screen.CarriageReturn();
            ++i;
            continue;
        case '\r':
            screen.CarriageReturn();
            ++i;
            continue;
        case '\t':
            screen.Tab();
            ++i;
            continue;
        case '\b':
            screen.Backspace();
            ++i;
            continue;
        case 0x1A: return screen.Finish(recorded, unicode);  // DOS's end of file
        case 0:
            // VGA text mode drew a zero as a blank cell.
            screen.Put(U' ');
            ++i;
            continue;
        default: break;
        }
        if (c == 0x1B) {
            if (i + 1 >= size) break;
            const char next = b[i + 1];
            if (next == '[') {
                std::size_t j = i + 2;
                const bool priv = j < size && (b[j] == '?' || b[j] == '<' || b[j] == '=' || b[j] == '>');
                Params p;
                int value = -1;
                // However long, a sequence is read to its end (values saturate), so
                // none of its bytes is ever drawn.
                while (j < size && static_cast<unsigned char>(b[j]) >= 0x30 && static_cast<unsigned char>(b[j]) <= 0x3F) {
                    const char d = b[j];
                    if (d >= '0' && d <= '9') {
                        value = value < 0 ? d - '0' : std::min(value * 10 + (d - '0'), kMaxParam);
                    } else if (d == ';' || d == ':') {
                        if (p.count < kMaxParams) p.value[p.count++] = value;
                        value = -1;
                    }
                    ++j;
                }
                const bool anyParam = j > i + 2;
                if (anyParam && p.count < kMaxParams) p.value[p.count++] = value;
                while (j < size && static_cast<unsigned char>(b[j]) >= 0x20 && static_cast<unsigned char>(b[j]) <= 0x2F) ++j;
                if (j >= size) break;  // unterminated at the end: nothing more to draw
                const auto final = static_cast<unsigned char>(b[j]);
                if (final < 0x40 || final > 0x7E) {
                    // Broken off by a control or high byte: skipped up to where it
                    // broke, and that byte read as itself.
                    i = j;
                    continue;
                }
                i = j + 1;
                if (final == 'M' && !anyParam) {
                    // ANSI music runs to a ^N; without one it is taken as delete-line.
                    const std::string_view rest = b.substr(i, kMaxString);
                    const std::size_t end = rest.find('\x0E');
                    if (end != std::string_view::npos) i += end + 1;
                    continue;
                }
                if (!priv) Csi(screen, p, static_cast<char>(final));
                continue;
            }
            if (next == '7' || next == '8') {
                if (next == '7')
                    screen.Save();
                else
                    screen.Restore();
                i += 2;
                continue;
            }
            if (next == ']' || next == 'P' || next == 'X' || next == '^' || next == '_') {
                // OSC and its kin: a string to BEL or ESC \, never drawn. A control
                // byte (a line end) ends an unterminated one, and is read as itself.
                std::size_t j = i + 2;
                while (j < size && static_cast<unsigned char>(b[j]) >= 0x20) ++j;
                if (j < size && b[j] == '\x07') {
                    ++j;
                } else if (j + 1 < size && b[j] == kEsc && b[j + 1] == '\\') {
                    j += 2;
                }
                i = j;
                continue;
            }
            // Two- and three-byte escapes (ESC ( B and the like): skipped whole.
            std::size_t j = i + 1;
            while (j < size && static_cast<unsigned char>(b[j]) >= 0x20 && static_cast<unsigned char>(b[j]) <= 0x2F) ++j;
            if (j < size && static_cast<unsigned char>(b[j]) >= 0x30 && static_cast<unsigned char>(b[j]) <= 0x7E) ++j;
            i = j;
            continue;
        }
        if (c == '@') {
            if (dialect == Dialect::kPcBoard && i + 3 < size && (b[i + 1] == 'X' || b[i + 1] == 'x') && IsHexDigit(b[i + 2]) && IsHexDigit(b[i + 3])) {
                screen.SetAttribute(static_cast<unsigned>(HexValue(b[i + 2]) << 4 | HexValue(b[i + 3])));
                i += 4;
                continue;
            }
            if (dialect == Dialect::kPcBoard && b.substr(i, 5) == "@CLS@") {
                screen.EraseScreen(2);
                i += 5;
                continue;
            }
            screen.Put(U'@');
            ++i;
            continue;
        }
        if (dialect == Dialect::kAvatar) {
            if (c == 0x0C) {
                screen.EraseScreen(2);
                screen.SetAttribute(3);
                ++i;
                continue;
            }
            if (c == 0x19) {
                // ^Y c n: the character c n times.
                if (i + 2 >= size) break;
                const auto ch = static_cast<unsigned char>(b[i + 1]);
                for (int k = static_cast<unsigned char>(b[i + 2]); k > 0; --k) {
                    screen.Wrap();
                    screen.Put(ch);
                }
                i += 3;
                continue;
            }
            if (c == 0x16) {
                if (i + 1 >= size) break;
                const auto cmd = static_cast<unsigned char>(b[i + 1]);
                const long row = screen.RowAt(), col = screen.ColAt();
                i += 2;
                switch (cmd) {
                case 1:
                    if (i < size) screen.SetAttribute(static_cast<unsigned char>(b[i++]));
                    break;
                case 2:
                    screen.pen().blink = true;
                    screen.Update();
                    break;
                case 3: screen.MoveTo(row - 1, col); break;
                case 4: screen.Down(1); break;
                case 5: screen.MoveTo(row, col - 1); break;
                case 6: screen.MoveTo(row, col + 1); break;
                case 7: screen.EraseLine(0); break;
                case 8:
                    if (i + 1 < size) {
                        screen.MoveTo(static_cast<unsigned char>(b[i]) - 1L, static_cast<unsigned char>(b[i + 1]) - 1L);
                        i += 2;
                    }
                    break;
                default: break;
                }
                continue;
            }
        }
        if (unicode && c >= 0x80) {
            char32_t cp = 0;
            const std::size_t n = Utf8Length(b, i, cp);
            screen.Put(n > 0 ? cp : cp437[c]);
            i += n > 0 ? n : 1;
            continue;
        }
        // The other control bytes are CP437's pictures (smileys, arrows, notes).
        screen.Put(unicode ? static_cast<char32_t>(cp437[c]) : c);
        ++i;
    }
    return screen.Finish(recorded, unicode);
}

}  // namespace

ArtGrid ParseAnsi(std::string_view art, const ArtOptions& options) {
    ArtGrid g = Run(art, options, Dialect::kAnsi);
    g.format = ArtFormat::kAnsi;
    return g;
}

ArtGrid ParsePcBoard(std::string_view art, const ArtOptions& options) {
    ArtGrid g = Run(art, options, Dialect::kPcBoard);
    g.format = ArtFormat::kPcBoard;
    return g;
}

ArtGrid ParseAvatar(std::string_view art, const ArtOptions& options) {
    ArtGrid g = Run(art, options, Dialect::kAvatar);
    g.format = ArtFormat::kAvatar;
    return g;
}

}  // namespace glintra
