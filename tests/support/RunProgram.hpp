#pragma once

#include <cstdio>
#include <string>
#include <utility>

namespace dz::test {

// Runs a shell command and answers what it wrote on standard output and its
// exit status as pclose gives it (-1 when it could not be started).
inline std::pair<std::string, int> runProgram(const std::string& command)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return {output, -1};
    }
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) {
        output += buffer;
    }
    return {output, pclose(pipe)};
}

} // namespace dz::test
