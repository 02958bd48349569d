#include "core/LineStreamBuffer.hpp"

#include <algorithm>
#include <utility>

namespace dz {

namespace {

// The line without its line end; empty lines are not worth a log record.
void keep(std::vector<std::string>& lines, std::string line)
{
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    if (!line.empty()) {
        lines.push_back(std::move(line));
    }
}

} // namespace

LineStreamBuffer::LineStreamBuffer(Writer writer, std::size_t longestLine)
    : writer(std::move(writer)), longestLine(std::max<std::size_t>(1, longestLine))
{
    // No put area: every character comes through overflow or xsputn, which
    // take the lock, so the stream itself never buffers for a thread.
    setp(nullptr, nullptr);
}

LineStreamBuffer::~LineStreamBuffer()
{
    std::vector<std::string> lines;
    {
        const std::lock_guard lock(mutex);
        for (auto& [thread, line] : open) {
            keep(lines, std::move(line));
        }
        open.clear();
    }
    write(lines);
}

LineStreamBuffer::int_type LineStreamBuffer::overflow(int_type character)
{
    if (traits_type::eq_int_type(character, traits_type::eof())) {
        return traits_type::not_eof(character);
    }
    const char text = traits_type::to_char_type(character);
    write(gather(std::string_view(&text, 1)));
    return character;
}

std::streamsize LineStreamBuffer::xsputn(const char* text, std::streamsize count)
{
    if (count <= 0) {
        return 0;
    }
    write(gather(std::string_view(text, static_cast<std::size_t>(count))));
    return count;
}

int LineStreamBuffer::sync()
{
    write(endOpenLine());
    return 0;
}

std::vector<std::string> LineStreamBuffer::gather(std::string_view text)
{
    std::vector<std::string> lines;
    const std::lock_guard lock(mutex);
    auto& line = open[std::this_thread::get_id()];
    while (!text.empty()) {
        const auto end = text.find('\n');
        const auto piece = text.substr(0, end);
        const auto room = longestLine - line.size();
        if (piece.size() >= room && !(piece.size() == room && end != std::string_view::npos)) {
            // Too long for one line: what fits goes as a line of its own.
            line.append(piece.substr(0, room));
            keep(lines, std::exchange(line, {}));
            text.remove_prefix(room);
            continue;
        }
        line.append(piece);
        if (end == std::string_view::npos) {
            break;
        }
        keep(lines, std::exchange(line, {}));
        text.remove_prefix(end + 1);
    }
    if (line.empty()) {
        // Threads come and go (the loading helpers do); only open lines stay.
        open.erase(std::this_thread::get_id());
    }
    return lines;
}

std::vector<std::string> LineStreamBuffer::endOpenLine()
{
    std::vector<std::string> lines;
    const std::lock_guard lock(mutex);
    const auto found = open.find(std::this_thread::get_id());
    if (found != open.end()) {
        keep(lines, std::move(found->second));
        open.erase(found);
    }
    return lines;
}

void LineStreamBuffer::write(const std::vector<std::string>& lines) const
{
    // Outside the lock: the writer may take a while (a log file) and other
    // threads go on gathering meanwhile. One thread's lines keep their order.
    for (const auto& line : lines) {
        writer(line);
    }
}

} // namespace dz
