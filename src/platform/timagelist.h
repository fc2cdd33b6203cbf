#pragma once
// A list of same-sized pictures, drawn from SVG so that they stay crisp at any
// device pixel ratio. The menu bar and the toolbar share one list and its
// indexes. A picture's greyed (disabled) look is derived from its normal look.
#include <QIcon>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace glintra {

// One picture of a list: its SVG, and its pixels at the list's size drawn at build time
// when there are some.
class ListPicture;

class TImageList : public QObject {
    Q_OBJECT
public:
    // `files` are SVG resources, one per index; `size` is the pictures' size.
    TImageList(const QStringList& files, QSize size, QObject* parent = nullptr);
    ~TImageList() override;

    int Count() const { return static_cast<int>(pictures_.size()); }
    QSize Size() const { return size_; }

    // The picture at `index` as an icon: normal, and greyed for QIcon::Disabled.
    // An index outside the list gives a null icon (no picture).
    QIcon Icon(int index) const;

    // The picture rendered from its SVG at `size` device-independent pixels and `scale`.
    QImage Render(int index, QSize size, QIcon::Mode mode = QIcon::Normal,
                  qreal scale = 1.0) const;

    // The name of the pixels of `file` rendered at `size` at build time (see
    // raw_picture.h), beside the SVG in the resources ("img00-minus-24.rgba"). Where they
    // are found, the list shows them at that size and reads the SVG only for other sizes
    // and pixel ratios.
    static QString RenderedName(const QString& file, QSize size);

private:
    QSize size_;
    unsigned id_ = 0;
    std::vector<std::shared_ptr<ListPicture>> pictures_;
};

// The greyed look of a disabled picture: grey tones lifted towards the button
// face and half faded, the shape and its transparency kept.
QImage GreyedPicture(const QImage& normal);

}  // namespace glintra
