#include "core/view_settings.h"

namespace glintra {

void SetDrawableSize(TFont& font, int points) {
    // |height| = |points * P / 72| rounded with halves away from zero.
    const long long scaled = static_cast<long long>(points) * TFont::PixelsPerInch();
    const long long bound = kMaxDrawableHeight * 72LL + 36;
    if (scaled >= bound) {
        font.SetHeight(-kMaxDrawableHeight);
    } else if (scaled <= -bound) {
        font.SetHeight(kMaxDrawableHeight);
    } else {
        font.SetSize(points);
    }
}

}  // namespace glintra
