#pragma once
// A part of a text for the clipboard, made into UTF-8 only when a program asks
// for it (a paste), not when it is copied: a copy of a huge selection answers
// at once and holds no converted copy, and the bytes a paste is given are
// released once it has them.
#include <QMimeData>
#include <QStringList>

#include "core/text/codepages.h"
#include "core/text/text_buffer.h"
#include "core/text/text_copy.h"

namespace glintra {

class TClipboardText : public QMimeData {
public:
    // `text` is shared with the view (its bytes are not copied); `fontTable`
    // is the view font's page, which a single-byte text may read through.
    // The rows of colour art (`artRows`) are given without their trailing
    // blanks, as copying them gives.
    TClipboardText(const TextBuffer& text, TextRange range, const CodePageTable& fontTable, bool artRows = false);

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;

protected:
    // The UTF-8 (as bytes, or as a string when a string is asked for). Where
    // the conversion fails (no memory for a huge selection) the paste gets
    // nothing: this runs inside Qt's clipboard handler, where an error would
    // end the program.
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    TextBuffer text_;
    TextRange range_;
    const CodePageTable* fontTable_;
    bool artRows_;
};

}  // namespace glintra
