#include "FuzzTarget.hpp"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <string>

#include "app/Startup.hpp"

// Loads the input as the game's settings file. Rejections with an error are
// the expected answer to bad files; a crash is a finding, and so is an
// accepted file whose values, written back, do not load to the same values.

namespace {

// One scratch file for the whole run, removed at exit.
struct ScratchFile {
    ScratchFile()
    {
        char pattern[] = "/tmp/dz-fuzz-settings-XXXXXX";
        const int fd = ::mkstemp(pattern);
        if (fd < 0) {
            std::abort();
        }
        ::close(fd);
        path = pattern;
    }
    ~ScratchFile() { std::remove(path.c_str()); }
    std::string path;
};

const std::string& scratch()
{
    static ScratchFile file;
    return file.path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string& path = scratch();
    {
        std::ofstream stream(path, std::ios::binary | std::ios::trunc);
        stream.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    auto settings = registerSettings();
    try {
        settings->load(path);
    } catch (const std::exception&) {
        return 0;
    }
    settings->save(path);
    auto reloaded = registerSettings();
    try {
        reloaded->load(path);
    } catch (const std::exception&) {
        std::abort(); // the game wrote a file it cannot read back
    }
    if (reloaded->serialize() != settings->serialize()) {
        std::abort();
    }
    return 0;
}
