# SC_LIBFUZZER=ON builds the fuzz targets for libFuzzer instead of our own mutation driver: every
# library gets clang's coverage instrumentation and the address and undefined-behaviour
# sanitizers, so that libFuzzer's mutations are steered by what the readers actually do. It needs
# clang (scripts/fuzz.sh --libfuzzer configures build-fuzz with it); the usual builds leave it off.
option(SC_LIBFUZZER "Build the fuzz targets with libFuzzer (clang only)" OFF)
if(SC_LIBFUZZER)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "SC_LIBFUZZER needs clang: configure with CC=clang CXX=clang++ "
                        "(scripts/fuzz.sh --libfuzzer does)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=address,undefined)
endif()
