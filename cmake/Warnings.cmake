# Every target of ours links this: the same strict warnings everywhere.
add_library(glintra_warnings INTERFACE)
target_compile_options(glintra_warnings INTERFACE -Wall -Wextra -Wpedantic -Werror)
