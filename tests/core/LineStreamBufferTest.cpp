/*
 * Checks a stream buffer that gathers text separately for each writing thread and passes whole
 * lines to a callback. Written supplies that callback and collects the lines under a lock. A line
 * is handed over at its end, on a flush, when it reaches the length limit, or when the buffer is
 * destroyed. Several tests therefore put the buffer in an inner block and look at the result after
 * it. Any Written object has to be declared before the buffer that calls into it.
 */
#include "core/LineStreamBuffer.hpp"

#include <algorithm>
#include <cstddef>
#include <latch>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Lines as the buffer hands them over; the writer may be called from any thread.
class Written {
public:
    dz::LineStreamBuffer::Writer writer()
    {
        // Captures this, so the Written object must not be moved or destroyed while a buffer still
        // holds the writer.
        return [this](const std::string& line) {
            const std::lock_guard lock(mutex);
            lines.push_back(line);
        };
    }
    std::vector<std::string> all()
    {
        const std::lock_guard lock(mutex);
        // Returns a copy made under the lock, so the caller can go through it without holding
        // anything.
        return lines;
    }

private:
    std::mutex mutex;
    std::vector<std::string> lines;
};

std::string failureLine(std::size_t thread, std::size_t index)
{
    return "Failed to load image \"res/maps/Scene" + std::to_string(thread) + "-" + std::to_string(index)
        + ".png\". Reason: Unable to open file";
}

TEST(LineStreamBuffer, ManyThreadsWritingThroughOneStreamHandOverWholeLines)
{
    constexpr std::size_t Threads = 8;
    constexpr std::size_t LinesEach = 300;
    Written written;
    {
        dz::LineStreamBuffer buffer(written.writer());
        // One stream for all, as SFML's error stream is.
        std::ostream stream(&buffer);
        // Holds every thread back until all eight have arrived; without it the first might finish
        // before the last begins, and the writes would hardly overlap.
        std::latch start(Threads);
        std::vector<std::thread> threads;
        for (std::size_t thread = 0; thread < Threads; ++thread) {
            threads.emplace_back([&stream, &start, thread] {
                const std::string name = "res/maps/Scene" + std::to_string(thread);
                start.arrive_and_wait();
                for (std::size_t index = 0; index < LinesEach; ++index) {
                    // In pieces, the way SFML writes its reports.
                    stream << "Failed to load image \"" << name << "-" << std::to_string(index) << ".png"
                           << "\". Reason: " << "Unable to open file" << std::endl;
                }
            });
        }
        for (auto& thread : threads) {
            // The threads use the stream and the latch by reference, so they have to end before
            // this block does.
            thread.join();
        }
        EXPECT_TRUE(stream.good());
    }
    const auto lines = written.all();
    ASSERT_EQ(lines.size(), Threads * LinesEach);
    // Every line whole, and each thread's lines in the order it wrote them.
    std::vector<std::size_t> next(Threads, 0);
    for (const auto& line : lines) {
        bool matched = false;
        for (std::size_t thread = 0; thread < Threads && !matched; ++thread) {
            if (next[thread] < LinesEach && line == failureLine(thread, next[thread])) {
                ++next[thread];
                matched = true;
            }
        }
        ASSERT_TRUE(matched) << "a broken or misplaced line: " << line;
    }
}

TEST(LineStreamBuffer, AnotherThreadsLineDoesNotBreakIntoAnOpenOne)
{
    Written written;
    dz::LineStreamBuffer buffer(written.writer());
    std::ostream stream(&buffer);
    stream << "Failed to load image \"Africa.png\". ";
    // Joined at once, so the other thread's line is complete while this thread's is still open. It
    // is therefore handed over first, and the two halves of the open line still come together
    // afterwards.
    std::thread([&stream] { stream << "Failed to load image \"Desert.png\". Reason: gone\n"; }).join();
    stream << "Reason: Unable to open file\n";
    EXPECT_EQ(written.all(), (std::vector<std::string>{"Failed to load image \"Desert.png\". Reason: gone",
                                 "Failed to load image \"Africa.png\". Reason: Unable to open file"}));
}

TEST(LineStreamBuffer, TextWithoutALineEndIsHandedOverWhenFlushedOrWhenTheBufferGoes)
{
    Written written;
    {
        dz::LineStreamBuffer buffer(written.writer());
        std::ostream stream(&buffer);
        stream << "flushed without a line end" << std::flush;
        EXPECT_EQ(written.all(), std::vector<std::string>{"flushed without a line end"});
        // Gives three lines, not four or five: the empty one is dropped, the carriage return is
        // cut off, and the flush in std::endl finds nothing left after the line end.
        stream << "first\n\nsecond\r\nthird" << std::endl;
        // The end of a thread does not hand its text over. The buffer itself keeps it, which is
        // why the count below is still 4.
        std::thread([&stream] { stream << "left open by a thread that ended"; }).join();
        stream << "left open here";
        EXPECT_EQ(written.all().size(), 4u) << "an open line was handed over early";
    }
    auto lines = written.all();
    ASSERT_EQ(lines.size(), 6u);
    // The lines left open go in no particular order.
    std::sort(lines.begin() + 4, lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"flushed without a line end", "first", "second", "third",
                         "left open by a thread that ended", "left open here"}))
        << "empty lines are dropped, line ends are not passed on, open lines go with the buffer";
}

TEST(LineStreamBuffer, ALineLongerThanTheLimitIsHandedOverInPieces)
{
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    // With a limit of 8, nine letters give 8 and 1, and seventeen give 8, 8 and 1. A line end
    // right after a full piece adds no empty line, and sixteen letters without a line end leave
    // nothing over for the destructor.
    const std::vector<Case> cases{
        {"abcdefgh\n", {"abcdefgh"}},
        {"abcdefghi\n", {"abcdefgh", "i"}},
        {"abcdefghijklmnopq\n", {"abcdefgh", "ijklmnop", "q"}},
        {"abcdefghijklmnop", {"abcdefgh", "ijklmnop"}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.text);
        Written written;
        {
            dz::LineStreamBuffer buffer(written.writer(), 8);
            std::ostream stream(&buffer);
            // One character at a time and all at once take different paths.
            for (const char character : each.text.substr(0, 3)) {
                stream.put(character);
            }
            stream << each.text.substr(3);
        }
        // Compared after the block, since text without a line end may be handed over as late as
        // the buffer's destruction.
        EXPECT_EQ(written.all(), each.lines);
    }
}

} // namespace
