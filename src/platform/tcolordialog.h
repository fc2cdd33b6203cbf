#pragma once
// The colour chooser: a colour of its own (black at start) and 16 custom colours
// "ColorA" to "ColorP" kept as hexadecimal text for the whole run. Built on Qt's
// own colour dialog, whose custom colours are filled from that list at every
// showing and read back only on OK; Qt never gets to keep them in a file.
#include <QObject>
#include <array>
#include <string>

#include "core/layout/tcolor.h"

namespace glintra {

struct CustomColor {
    std::string name;   // "ColorA" ... "ColorP"
    std::string value;  // hexadecimal text of a 32-bit colour, "FFFFFFFF" at start
};
using TCustomColors = std::array<CustomColor, 16>;

// The entry's text read as hexadecimal; an empty (or unreadable) text is -1.
TColor CustomColorValue(const std::string& text);
// Hexadecimal text of at least six digits, upper case.
std::string CustomColorText(TColor color);

// Owned by the window it serves.
class TColorDialog : public QObject {
public:
    explicit TColorDialog(QWidget* owner);

    TColor Color() const { return color_; }
    void SetColor(TColor color) { color_ = color; }

    TCustomColors& CustomColors() { return customColors_; }
    const TCustomColors& CustomColors() const { return customColors_; }

    // Shows the chooser modally; on OK the colour and the custom colours take the
    // choice and the result is true. Cancel drops whatever was edited.
    bool Execute();

private:
    QWidget* owner_;
    TColor color_ = clBlack;
    TCustomColors customColors_;
};

}  // namespace glintra
