#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <streambuf>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

namespace dz {

// A stream buffer any number of threads may write to at once, through one
// shared stream, that hands whole lines to a writer: each thread's text is
// gathered on its own until it ends a line, so lines from different threads
// never mix. Text a thread flushes without a line end is handed over as a
// line of its own; so is one that grows past `longestLine` characters (in
// pieces of that length), and whatever a thread left open when the buffer
// goes. Line ends ("\n" or "\r\n") are not passed on; empty lines are
// dropped. The writer may be called from any writing thread, one line at a
// time per thread, and must be safe to call from several at once.
class LineStreamBuffer : public std::streambuf {
public:
    using Writer = std::function<void(const std::string& line)>;

    static constexpr std::size_t DefaultLongestLine = 4096;

    explicit LineStreamBuffer(Writer writer, std::size_t longestLine = DefaultLongestLine);
    ~LineStreamBuffer() override;
    LineStreamBuffer(const LineStreamBuffer&) = delete;
    LineStreamBuffer& operator=(const LineStreamBuffer&) = delete;

protected:
    int_type overflow(int_type character) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

private:
    // Adds `text` to the calling thread's open line; the lines it completes.
    std::vector<std::string> gather(std::string_view text);
    // The calling thread's open line, now ended.
    std::vector<std::string> endOpenLine();
    void write(const std::vector<std::string>& lines) const;

    Writer writer;
    const std::size_t longestLine;
    std::mutex mutex;
    std::unordered_map<std::thread::id, std::string> open; // guarded by mutex
};

} // namespace dz
