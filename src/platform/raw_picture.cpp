/*
 * Moves pictures between a QImage and a headerless run of four-byte pixels. With no header to
 * consult, the reader can check a file only by its length, so a 16 by 32 file passes as 32 by 16.
 */
#include "platform/raw_picture.h"

#include <QFile>
#include <QResource>
#include <cstring>

namespace glintra {

namespace {

// Bytes in memory R, G, B, A whatever the processor's byte order.
constexpr QImage::Format kRawFormat = QImage::Format_RGBA8888_Premultiplied;

}  // namespace

QImage ReadRawPicture(const QString& path, QSize size) {
    // The cap bounds what is loaded: 4096 by 4096 at four bytes each is 64 MiB.
    if (size.isEmpty() || size.width() > 4096 || size.height() > 4096) return {};
    const qsizetype bytes = qsizetype(size.width()) * size.height() * 4;
    QByteArray data;
    if (path.startsWith(QLatin1Char(':'))) {
        data = QResource(path).uncompressedData();  // no copy when stored uncompressed
    } else {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.size() != bytes) return {};
        data = file.readAll();
    }
    // Also catches a missing resource, whose data is empty, and a short read; the memcpy below
    // relies on it.
    if (data.size() != bytes) return {};
    QImage picture(size, kRawFormat);
    if (picture.isNull()) return {};
    // Rows of four-byte pixels are never padded.
    std::memcpy(picture.bits(), data.constData(), static_cast<std::size_t>(bytes));
    return picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

bool WriteRawPicture(const QImage& picture, const QString& path) {
    const QImage raw = picture.convertToFormat(kRawFormat);
    // Checked before opening, so a null picture does not truncate an existing file.
    if (raw.isNull()) return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    for (int y = 0; y < raw.height(); ++y) {
        const auto row = qint64(raw.width()) * 4;
        if (file.write(reinterpret_cast<const char*>(raw.constScanLine(y)), row) != row) return false;
    }
    // Buffered bytes can still fail to reach the file; flushing brings that into the result.
    return file.flush();
}

}  // namespace glintra
