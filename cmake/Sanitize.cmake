# The debug build type "Sanitize": asserts on, address and undefined-behaviour sanitizers, so that a
# programmer's mistake stops the run where it happens instead of passing silently. `./test --debug`
# builds it into build-debug; CTest gives every test the options below.

# Plain variables, not cache entries: project() has already made empty cache entries for the
# flags of whatever build type was asked for. No -DNDEBUG, so asserts are on.
set(CMAKE_CXX_FLAGS_SANITIZE "-O1 -g -fno-omit-frame-pointer")
set(CMAKE_C_FLAGS_SANITIZE "${CMAKE_CXX_FLAGS_SANITIZE}")
add_compile_options($<$<CONFIG:Sanitize>:-fsanitize=address,undefined>)
add_link_options($<$<CONFIG:Sanitize>:-fsanitize=address,undefined>)

# Stop at the first finding with its stack; leaks are reported, except those of the system's display
# libraries (listed in the suppressions file), which keep allocations for the life of the process.
set(SC_SANITIZER_ENVIRONMENT
    "ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:check_initialization_order=1:detect_stack_use_after_return=1"
    "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1"
    "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/cmake/lsan-display-libraries.supp:print_suppressions=0")
if(NOT CMAKE_BUILD_TYPE STREQUAL "Sanitize")
  set(SC_SANITIZER_ENVIRONMENT "")
endif()
