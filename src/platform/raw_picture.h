// Pictures drawn at build time and compiled into the program as plain pixels: RGBA bytes,
// premultiplied, row after row, the size named by whoever reads them. A PNG would need its
// reader, and Qt's image reader looks through every image format plugin before the first
// picture it reads: some milliseconds of start-up the window would spend before it is shown.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace glintra {

// The picture of that size in the file (a resource, usually); a null image when the file
// is missing or is not a picture of exactly that size.
QImage ReadRawPicture(const QString& path, QSize size);

// Writes the picture so; false when the file cannot be written.
bool WriteRawPicture(const QImage& picture, const QString& path);

}  // namespace glintra
