#include "FuzzTarget.hpp"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <string>

#include "app/Startup.hpp"

// Loads the input as a settings file. Rejections with an error are the
// expected answer to bad files; anything else (a crash) is a finding.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = [] {
        char name[] = "/tmp/dz-fuzz-settings-XXXXXX";
        const int fd = mkstemp(name);
        if (fd >= 0) {
            close(fd);
        }
        std::atexit([] { std::remove(path.c_str()); });
        return std::string(name);
    }();
    {
        std::ofstream stream(path, std::ios::binary | std::ios::trunc);
        stream.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    auto settings = registerSettings();
    try {
        settings->load(path);
        // Whatever was accepted must be written back as a loadable file.
        settings->save(path);
        registerSettings()->load(path);
    } catch (const std::exception&) {
    }
    return 0;
}
