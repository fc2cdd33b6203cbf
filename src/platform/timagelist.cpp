#include "platform/timagelist.h"

#include <QFile>
#include <QFileInfo>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QSvgRenderer>
#include <algorithm>
#include <atomic>

#include "core/text/errors.h"
#include "platform/raw_picture.h"

namespace glintra {

namespace {

QImage RenderSvg(QSvgRenderer& renderer, QSize size, qreal scale) {
    const QSize device = (QSizeF(size) * scale).toSize().expandedTo(QSize(1, 1));
    QImage image(device, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(device)));
    painter.end();
    image.setDevicePixelRatio(scale);
    return image;
}

}  // namespace

// The SVG is parsed when it is first drawn at a size or pixel ratio that has no
// picture drawn at build time, so that a window showing its bars at their size
// never parses one.
class ListPicture {
public:
    ListPicture(QString file, QString rendered, QSize size)
        : file_(std::move(file)), rendered_(std::move(rendered)), size_(size) {}

    QSvgRenderer& Svg() {
        if (!svg_) svg_ = std::make_unique<QSvgRenderer>(file_);
        return *svg_;
    }
    bool HasRendered() const { return !rendered_.isEmpty(); }
    QImage Rendered() {
        if (renderedImage_.isNull() && HasRendered()) renderedImage_ = ReadRawPicture(rendered_, size_);
        return renderedImage_;
    }

private:
    QString file_;
    QString rendered_;
    QSize size_;
    std::unique_ptr<QSvgRenderer> svg_;
    QImage renderedImage_;
};

namespace {

// Draws one picture of the list at whatever size and pixel ratio is asked for;
// Qt asks for the disabled look when a button or menu item is disabled.
class PictureEngine : public QIconEngine {
public:
    PictureEngine(std::shared_ptr<ListPicture> picture, QString key, QSize natural)
        : picture_(std::move(picture)), key_(std::move(key)), natural_(natural) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, scaledPixmap(rect.size(), mode, state, scale));
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        // Square pictures: fit the largest square into the size asked for.
        const int side = std::min(size.width(), size.height());
        return QSize(side, side);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        const QSize fitted = actualSize(size, mode, state);
        if (fitted.isEmpty()) return {};
        const bool greyed = mode == QIcon::Disabled;
        const QString cacheKey = QStringLiteral("glintra-picture:%1:%2:%3:%4")
                                     .arg(key_)
                                     .arg(fitted.width())
                                     .arg(scale)
                                     .arg(greyed ? 1 : 0);
        QPixmap pm;
        if (QPixmapCache::find(cacheKey, &pm)) return pm;
        QImage image;
        if (fitted == natural_ && scale == 1.0 && picture_->HasRendered()) image = picture_->Rendered();
        if (image.isNull()) image = RenderSvg(picture_->Svg(), fitted, scale);
        if (greyed) image = GreyedPicture(image);
        pm = QPixmap::fromImage(image);
        pm.setDevicePixelRatio(scale);
        QPixmapCache::insert(cacheKey, pm);
        return pm;
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {natural_}; }
    QString key() const override { return QStringLiteral("glintra-picture"); }
    QIconEngine* clone() const override { return new PictureEngine(picture_, key_, natural_); }
    // The list checked every picture when it was made.
    bool isNull() override { return !picture_; }

private:
    std::shared_ptr<ListPicture> picture_;
    QString key_;
    QSize natural_;
};

}  // namespace

QImage GreyedPicture(const QImage& normal) {
    QImage image = normal.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x];
            const int alpha = qAlpha(c);
            if (alpha == 0) continue;
            // Lift the grey towards a light face so dark outlines stay readable
            // but nothing keeps its full contrast.
            const int grey = 72 + qGray(c) * 150 / 255;
            line[x] = qRgba(grey, grey, grey, alpha * 7 / 10);
        }
    }
    image.setDevicePixelRatio(normal.devicePixelRatio());
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QString TImageList::RenderedName(const QString& file, QSize size) {
    return QFileInfo(file).completeBaseName() + QStringLiteral("-%1.rgba").arg(size.width());
}

TImageList::TImageList(const QStringList& files, QSize size, QObject* parent)
    : QObject(parent), size_(size) {
    static std::atomic<unsigned> lists{0};
    id_ = ++lists;  // keeps the pictures of different lists apart in the pixmap cache
    pictures_.reserve(static_cast<std::size_t>(files.size()));
    for (const QString& file : files) {
        QString rendered;
        if (size.width() == size.height()) {
            rendered = QFileInfo(file).path() + QLatin1Char('/') + RenderedName(file, size);
            if (!QFile::exists(rendered)) rendered.clear();
        }
        auto picture = std::make_shared<ListPicture>(file, rendered, size);
        // The pictures are compiled into the program: a missing one is a build fault. One
        // rendered at build time was checked then.
        if (!picture->HasRendered() && !picture->Svg().isValid())
            throw Exception("Cannot load picture " + file.toStdString());
        pictures_.push_back(std::move(picture));
    }
}

TImageList::~TImageList() = default;

QIcon TImageList::Icon(int index) const {
    if (index < 0 || index >= Count()) return {};
    return QIcon(new PictureEngine(pictures_[static_cast<std::size_t>(index)],
                                   QString::number(id_) + QLatin1Char('/') + QString::number(index),
                                   size_));
}

QImage TImageList::Render(int index, QSize size, QIcon::Mode mode, qreal scale) const {
    if (index < 0 || index >= Count()) return {};
    QImage image = RenderSvg(pictures_[static_cast<std::size_t>(index)]->Svg(), size, scale);
    return mode == QIcon::Disabled ? GreyedPicture(image) : image;
}

}  // namespace glintra
