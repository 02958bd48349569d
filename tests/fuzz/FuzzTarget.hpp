#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Every fuzz target defines this entry point; libFuzzer calls it with its
// inputs, and the standalone driver with the seed corpus and mutations of it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

inline std::string_view asText(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}
