#pragma once
// The font chooser: face, style, size, effects (strike-out, underline, one of the
// 16 standard colours), script and a sample, with OK and Cancel. It holds a font
// of its own for the whole run; nothing copies the view's font into it.
#include <QDialog>
#include <array>
#include <cstdint>
#include <string>

#include "core/layout/tfont.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;

namespace glintra {

// One entry of the script list: a character set and its label.
struct FontScript {
    std::uint8_t charset;
    const char* label;  // the Russian text; the chooser shows it translated
};
const std::array<FontScript, 11>& FontScripts();

// One entry of the colour list.
struct NamedColor {
    TColor color;
    const char* label;  // the Russian text; the chooser shows it translated
};
const std::array<NamedColor, 16>& StandardColors();

// What the chooser shows when OK is pressed, and which lists the user touched.
struct FontChoice {
    std::string face;  // UTF-8, as in the face field
    int height = 0;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::uint8_t charset = OEM_CHARSET;  // the script list's entry
    bool scriptSelected = false;         // a selection in the script list, even of the same entry
    TColor color = clBlack;              // the colour list's entry
    bool colorSelected = false;          // a selection in the colour list
};

// The font a chooser that held `start` holds after OK with `choice`: face,
// height and style always (bold when the weight is above 400); the character set
// only after a selection in the script list or with a face whose name differs,
// ignoring case, from the starting one; the colour only after a selection in the
// colour list. A height beyond kMaxDrawableHeight either way is taken as that.
TFont TakeFontChoice(const TFont& start, const FontChoice& choice);

// The chooser's window, one per showing, starting from `start`.
class FontChooserWindow : public QDialog {
    Q_OBJECT
public:
    FontChooserWindow(QWidget* parent, const TFont& start);

    FontChoice Choice() const;
    // The font the sample shows: the choice as if taken.
    TFont SampleFont() const;

    void done(int result) override;

private:
    void BuildLayout();
    void FillFromStart();
    void FaceTyped(const QString& text);
    void FacePicked();
    void OfferScriptsOf(const QString& family);
    void SizeTyped(const QString& text);
    void UpdateSample();
    bool ReadSize(int& points) const;
    int ChosenHeight() const;

    TFont start_;
    QString startSizeText_;
    bool scriptSelected_ = false;
    bool colorSelected_ = false;
    bool syncing_ = false;

    QLineEdit* faceEdit_ = nullptr;
    QListWidget* faceList_ = nullptr;
    QListWidget* styleList_ = nullptr;
    QLineEdit* sizeEdit_ = nullptr;
    QListWidget* sizeList_ = nullptr;
    QCheckBox* strikeOut_ = nullptr;
    QCheckBox* underline_ = nullptr;
    QComboBox* colorList_ = nullptr;
    QComboBox* scriptList_ = nullptr;
    QWidget* sample_ = nullptr;
};

// Owned by the window it serves.
class TFontDialog : public QObject {
public:
    explicit TFontDialog(QWidget* owner);

    // The view's design font (DesignViewFont) at start.
    const TFont& Font() const { return font_; }
    TFont& Font() { return font_; }

    // Shows the chooser modally; on OK the chooser's font takes the choice and
    // the result is true. Cancel changes nothing.
    bool Execute();

private:
    QWidget* owner_;
    TFont font_;
};

}  // namespace glintra
