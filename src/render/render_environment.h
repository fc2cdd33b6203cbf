#pragma once
// The renderer runs where there is no display, no session bus and no home
// folder (a file manager's thumbnail sandbox, a build server): what Qt and
// fontconfig are told before the application object is made.
namespace glintra {

// Qt's offscreen platform and no theme, style or accessibility plugins that
// could reach for a desktop; Qt's own warnings are not printed (the one line
// on standard error is the renderer's). Where fontconfig's configuration
// cannot be read (a sandbox that shows only /usr), the fonts are taken from
// the system's font folders directly. Call before the application object.
void PrepareRenderEnvironment();

}  // namespace glintra
