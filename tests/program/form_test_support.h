#pragma once
// The main window's helper objects, as tests of the whole program reach them:
// children of the window, found by their class.
#include <gtest/gtest.h>

#include "main/tform1.h"
#include "main/window_placement.h"
#include "navigation/folder_navigator.h"

namespace glintra::test {

inline TWindowPlacement& Placement(const TForm1& form) {
    auto* placement = form.findChild<TWindowPlacement*>();
    EXPECT_NE(placement, nullptr);
    return *placement;
}

inline TFolderNavigator& Navigator(const TForm1& form) {
    auto* navigator = form.findChild<TFolderNavigator*>();
    EXPECT_NE(navigator, nullptr);
    return *navigator;
}

// Whether a command that lets events run (a folder scan) is running.
inline bool ScanRunning(const TForm1& form) { return Navigator(form).ScanRunning(); }

}  // namespace glintra::test
