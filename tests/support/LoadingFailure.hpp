#pragma once

#include <string>

#include "support/LogCapture.hpp"

namespace dz::test {

// Why the loading screen gave up, as its error line on the "LoadingScreen"
// logger tells it (the whole message, even over several lines); empty while
// it has not given up.
inline std::string loadingFailure(const LogCapture& log)
{
    static const std::string mark = "[error] could not build the game: ";
    const std::string text = log.text();
    const auto start = text.find(mark);
    if (start == std::string::npos) {
        return {};
    }
    const auto begin = start + mark.size();
    // The next record starts on a new line with its level mark.
    const auto end = text.find("\n[", begin);
    auto failure = text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    if (!failure.empty() && failure.back() == '\n') {
        failure.pop_back();
    }
    return failure;
}

} // namespace dz::test
