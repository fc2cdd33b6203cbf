# Every target of ours links this: the same strict warnings everywhere. Whether a warning
# stops the build is CMAKE_COMPILE_WARNING_AS_ERROR: ON in the presets and in CI, off for a
# plain configure, so a newer compiler's new warning never breaks somebody else's build.
add_library(glintra_warnings INTERFACE)
target_compile_options(glintra_warnings INTERFACE -Wall -Wextra -Wpedantic)
# GCC 12 reports overlapping copies inside libstdc++'s own string code when optimising, e.g.
# for a literal plus a string (GCC bugs 105329 and 105651, fixed in GCC 13): a false alarm, so
# that check waits for a fixed compiler.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(glintra_warnings INTERFACE -Wno-restrict)
endif()
