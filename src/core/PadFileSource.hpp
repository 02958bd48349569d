#pragma once

#include "core/GamepadSource.hpp"
#include "core/Logging.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

namespace dz {

// A pad whose state is written in a text file, so that tests can play the
// real game with a pad where there is none (under Xvfb, say).
//
// The file holds one line (only the first counts), one of
//   disconnected
//   connected name="Test Pad" stick=0,100 pad=0,0 buttons=0,7
// After `connected` come fields separated by spaces, in any order, each at
// most once, all of them optional:
//   name=   the pad's name; in double quotes it may hold spaces (but no
//           quote), without them it ends at the next space
//   stick=  the left stick as X,Y
//   pad=    the d-pad as X,Y
//   buttons= the buttons held, as SFML numbers them (0 to 31), separated by
//           commas; nothing after the = holds none
// Positions are numbers from -100 to 100, negative X left and negative Y up;
// what is left out is 0, no name, no button.
//
// The file is read again whenever its size, modification time or identity
// changes, found with one stat() per read. A rewrite that keeps the size
// within the file system's clock tick can go unseen, and a reader can catch
// a file half written: write the new line to another file in the same
// folder and rename it over this one.
//
// A missing, unreadable or malformed file, or one that is not a regular file
// (a FIFO, a device), reads as a disconnected pad; each problem is logged
// once, as a warning, when it appears, quoting at most a short excerpt of
// the line. Only the first LongestLine bytes are read.
class PadFileSource : public GamepadSource {
public:
    explicit PadFileSource(std::string path);

    void read(PadState& state) override;

    static constexpr std::size_t LongestLine = 4096;

private:
    // What stat() says about the file, enough to notice a change.
    struct Stamp {
        bool exists = false;
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t size = 0;
        std::int64_t modifiedSeconds = 0;
        std::int64_t modifiedNanoseconds = 0;

        bool operator==(const Stamp&) const = default;
    };

    Stamp look() const;
    void load();
    void problem(const std::string& text);

    std::string path;
    bool loaded = false;
    Stamp seen;
    // The pad as the file last said it.
    PadState current;
    // The last problem logged; empty once the file reads well again.
    std::string reported;
    log::Logger logger;
};

} // namespace dz
