// The sizes of the pictures of the shared corpus of real NFO, DIZ and ANSI
// files at scale 1: each file the program writes is read back, and its pixels
// are written again in each other way (the plain PNG the program wrote before:
// truecolour, no filter, zlib level 1; indexed with each row filter, level and
// strategy; truecolour at level 9; indexed and compressed whole by libdeflate). One row per way: the median, least and
// largest size over the old one's, and the time of its encoding over the old
// one's. The last row: the program's own files (their texts included).
//   glintra_picture_sizes [CORPUS_FOLDER]   (default: ../shared/corpus beside the sources)
//   GLINTRA_SIZES_LIST=1 also lists each picture: its size, colours and bytes.
#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/picture/png_writer.h"
#include "core/text/text_buffer.h"
#include "platform/text_picture.h"
#include "platform/tmemo.h"
#include "png_decode.h"

using namespace glintra;

namespace {

struct Picture {
    std::string name;
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    std::vector<std::uint32_t> palette;  // empty when there are more than 256 colours
    std::size_t written = 0;             // the program's own file
};

struct Way {
    const char* name;
    bool indexed;
    PngOptions options;
};

std::string Encode(const Picture& p, const PngOptions& options) {
    std::string out;
    PngRowWriter png([&](const unsigned char* d, std::size_t n) { out.append(reinterpret_cast<const char*>(d), n); }, p.width, p.height,
                     options);
    for (std::uint32_t y = 0; y < p.height; ++y) png.WriteRow(p.pixels.data() + static_cast<std::size_t>(y) * p.width);
    png.Finish();
    return out;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString corpus = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(GLINTRA_SOURCE_DIR "/../shared/corpus");
    QTemporaryDir dir;
    TMemo memo;
    std::vector<Picture> pictures;
    QStringList files;
    QDirIterator it(corpus, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) files << it.next();
    files.sort();
    for (const QString& file : files) {
        const QString suffix = QFileInfo(file).suffix().toLower();
        if (suffix != QLatin1String("nfo") && suffix != QLatin1String("diz") && suffix != QLatin1String("ans")) continue;
        Picture p;
        p.name = QFileInfo(file).fileName().toStdString();
        try {
            memo.LoadFromFile(QFile::encodeName(file).toStdString());
            if (memo.Text().CharCount() == 0) continue;
            const std::string out = dir.path().toStdString() + "/p.png";
            if (!memo.SavePicture(out, 1)) continue;
            QFile written(QString::fromStdString(out));
            if (!written.open(QIODevice::ReadOnly)) continue;
            const std::string png = written.readAll().toStdString();
            p.written = png.size();
            const test::DecodedPng size = test::DecodePng(png);
            p.width = size.width;
            p.height = size.height;
            p.pixels.reserve(static_cast<std::size_t>(p.width) * p.height);
            test::DecodePng(png, [&](std::uint32_t, const std::uint32_t* row) { p.pixels.insert(p.pixels.end(), row, row + p.width); });
        } catch (const std::exception& e) {
            std::printf("skipped %s: %s\n", p.name.c_str(), e.what());
            continue;
        }
        std::unordered_map<std::uint32_t, int> seen;
        for (const std::uint32_t v : p.pixels) {
            if (seen.size() > 256) break;
            seen.emplace(v & 0xFFFFFFu, 0);
        }
        if (seen.size() <= 256)
            for (const auto& [c, _] : seen) p.palette.push_back(c);
        std::sort(p.palette.begin(), p.palette.end());
        pictures.push_back(std::move(p));
    }
    if (qEnvironmentVariableIsSet("GLINTRA_SIZES_LIST"))
        for (const Picture& p : pictures)
            std::printf("%-40s %7u x %-7u %3zu colours %9zu bytes\n", p.name.c_str(), p.width, p.height, p.palette.size(), p.written);
    std::printf("%zu pictures of the corpus at scale 1, %zu with at most 256 colours\n", pictures.size(),
                static_cast<std::size_t>(std::count_if(pictures.begin(), pictures.end(), [](const Picture& p) { return !p.palette.empty(); })));

    PngOptions before;
    before.level = 1;
    std::vector<Way> ways;
    ways.push_back({"before: RGB, no filter, level 1", false, before});
    // Indexed: the filters at level 9; no filter at the levels; a longer
    // search than level 9's (deflateTune); RGB at level 9.
    for (int filter : {0, 1, 2, 3, 4}) {
        PngOptions o;
        o.filter = filter;
        ways.push_back({nullptr, true, o});
    }
    for (int level : {1, 6, 7, 8}) {
        PngOptions o;
        o.level = level;
        ways.push_back({nullptr, true, o});
    }
    for (int strategy : {Z_FILTERED, Z_RLE}) {
        PngOptions o;
        o.strategy = strategy;
        ways.push_back({nullptr, true, o});
    }
    const int tunes[][4] = {{8, 32, 258, 256}, {32, 128, 258, 512}, {16, 258, 258, 1024}, {258, 258, 258, 8192}};
    for (const auto& t : tunes) {
        PngOptions o;
        o.good = t[0];
        o.lazy = t[1];
        o.nice = t[2];
        o.chain = t[3];
        ways.push_back({nullptr, true, o});
    }
    for (int filter : {0, 4}) {
        PngOptions o;
        o.filter = filter;
        ways.push_back({nullptr, false, o});
    }
    // Indexed, every picture held whole and compressed by libdeflate.
    static const char* const wholeNames[] = {"indexed, whole, libdeflate level 6", "indexed, whole, libdeflate level 8",
                                             "indexed, whole, libdeflate level 9", "indexed, whole, libdeflate level 10",
                                             "indexed, whole, libdeflate level 11", "indexed, whole, libdeflate level 12"};
    int named = 0;
    for (int level : {6, 8, 9, 10, 11, 12}) {
        PngOptions o;
        o.whole = {{SIZE_MAX, level}};
        ways.push_back({wholeNames[named++], true, o});
    }
    ways.push_back({"indexed, the program's way", true, TextPicture::Compression()});
    std::vector<std::size_t> base;
    double baseTime = 0;
    std::printf("%-44s %8s %8s %8s %8s\n", "way", "median", "min", "max", "time");
    std::vector<double> written(pictures.size());
    for (std::size_t w = 0; w < ways.size(); ++w) {
        const Way& way = ways[w];
        std::vector<double> ratios;
        QElapsedTimer clock;
        clock.start();
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            const Picture& p = pictures[i];
            PngOptions o = way.options;
            if (way.indexed) o.palette = p.palette;  // empty (truecolour) past 256 colours
            const std::string png = Encode(p, o);
            if (w == 0) {
                base.push_back(png.size());
                written[i] = static_cast<double>(p.written) / static_cast<double>(png.size());
            }
            ratios.push_back(static_cast<double>(png.size()) / static_cast<double>(base[i]));
        }
        const double time = static_cast<double>(clock.nsecsElapsed());
        if (w == 0) baseTime = time;
        char name[64];
        if (way.name)
            std::snprintf(name, sizeof name, "%s", way.name);
        else
            std::snprintf(name, sizeof name, "%s, filter %d, level %d, tune %d/%d/%d/%d, %s", way.indexed ? "indexed" : "RGB",
                          way.options.filter, way.options.level, way.options.good, way.options.lazy, way.options.nice, way.options.chain,
                          way.options.strategy == Z_RLE ? "rle" : way.options.strategy == Z_FILTERED ? "filtered"
                                                                                                     : "default");
        std::printf("%-44s %8.3f %8.3f %8.3f %8.2f\n", name, Median(ratios), *std::min_element(ratios.begin(), ratios.end()),
                    *std::max_element(ratios.begin(), ratios.end()), time / baseTime);
    }
    std::printf("%-44s %8.3f %8.3f %8.3f\n", "the program's own files (texts included)", Median(written), *std::min_element(written.begin(), written.end()),
                *std::max_element(written.begin(), written.end()));
    return 0;
}
