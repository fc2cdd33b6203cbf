#pragma once
// How the form follows and changes its window state (appearance/window_state.cpp).
namespace glintra {

// How many show-maximised or show-normal commands the form has sent to its
// window so far (for tests).
int WindowStateCommandsSent();

// Whether a command lends the window a maximise function while the window
// manager acts on it (on by default; tests turn it off to see a refusal).
void SetLendMaximizeFunction(bool on);

}  // namespace glintra
