#pragma once
// What glintra-render does once its command line is read: the text drawn as the
// view draws it, written as a picture or as a thumbnail.
#include <string>

#include "core/layout/tcolor.h"
#include "core/layout/tfont.h"
#include "core/files/view_settings.h"
#include "core/picture/thumbnail_plan.h"
#include "render/render_options.h"

namespace glintra {

// A text larger than this is read only this far for a thumbnail (cut after its
// last whole line): a thumbnail shows the top, and reading on would cost time
// and memory for nothing shown.
inline constexpr std::size_t kThumbnailTextBytes = std::size_t{4} << 20;

// The view's appearance as the viewer would start with it: the settings file in
// `settingsFolder` read (never written) by the viewer's own reader
// (ReadViewAppearance), the defaults for whatever cannot be read. Pictures
// take its background, font and centring; the encoding is the command line's.
using RenderAppearance = ViewAppearance;
RenderAppearance ReadAppearance(const std::string& settingsFolder);

// Draws options.input into options.output. Nothing but options.output is ever
// written, and nothing at all when this fails. Throws Exception with a message
// of one line. Needs the application object.
void RunRender(const RenderOptions& options, const RenderAppearance& appearance);

}  // namespace glintra
