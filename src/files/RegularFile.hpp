#pragma once

#include <cstddef>
#include <string>

namespace dz {

// Files from outside the game (content, settings, saves, a test's pad file)
// are read through here. Only regular files are opened: a FIFO would block
// open() until something writes to it, and a device such as /dev/zero never
// ends. Links are followed; whether a link may leave a folder is for the
// caller to decide.
struct RegularFile {
    enum class Kind {
        Missing,    // nothing there, or a link that leads nowhere
        Regular,
        Folder,
        Other,      // a FIFO, a device, a socket
    };

    // What `path` names once links are followed. Looks, never opens.
    // Throws nothing, so that functions Lua calls directly may ask too.
    static Kind kindOf(const char* path) noexcept;
    static Kind kindOf(const std::string& path) noexcept { return kindOf(path.c_str()); }
    static bool isRegular(const char* path) noexcept { return kindOf(path) == Kind::Regular; }
    static bool isRegular(const std::string& path) noexcept { return kindOf(path) == Kind::Regular; }

    // Why `path` cannot be read as a file, naming it ("'…' does not exist",
    // "'…' is not a regular file"), or empty when it can.
    static std::string problemWith(const std::string& path);

    // The bytes of a file, or why there are none.
    struct Contents {
        Kind kind = Kind::Missing; // what the path named when it was looked at
        std::string bytes;
        std::string problem; // "is not a regular file", "does not exist", …; empty when the file was read
        bool cut = false;    // more bytes followed the ones read (ReadLimit::Cut)

        bool ok() const { return problem.empty(); }
        // The problem with the file named: "'{path}' is not a regular file".
        std::string about(const std::string& path) const;
    };

    enum class ReadLimit {
        Refuse, // a file longer than the limit is a problem
        Cut,    // the first `limit` bytes are read, and `cut` tells whether more followed
    };

    // Opens the file without blocking, makes sure what was opened is a
    // regular file, and reads at most `limit` bytes of it.
    static Contents read(const std::string& path, std::size_t limit, ReadLimit overLimit = ReadLimit::Refuse);

    // Enough for any document, script or settings file a person writes.
    static constexpr std::size_t DocumentLimit = std::size_t{64} << 20;
};

} // namespace dz
