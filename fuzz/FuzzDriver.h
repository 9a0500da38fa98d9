#pragma once

#include <cstddef>
#include <cstdint>

/// The entry every target defines, with libFuzzer's signature so the same file can be built with
/// -fsanitize=fuzzer. Returns 0; a fault in the code under test ends the process.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
