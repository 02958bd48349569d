/*
 * Supplies a gamepad's state from the first line of a text file. A read takes a stamp of the file
 * and loads it again only when that stamp differs from the last one, then hands out a copy of the
 * state kept from the latest load. Loading passes the line through small parsers that return the
 * text of what is wrong, with an empty string meaning success. A failed load leaves a default
 * state and a warning, which is not repeated while its text stays the same.
 */
#include "core/PadFileSource.hpp"

#include "files/RegularFile.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <string_view>
#include <system_error>
#include <utility>

#include <fmt/format.h>

namespace dz {

namespace {

// Counting '\r' as blank lets a line ended by "\r\n" parse like one ended by "\n": the load cuts
// at '\n' and trimming drops the rest.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Cuts the text up to the next blank (or the end) off the front of `rest`.
std::string_view nextWord(std::string_view& rest)
{
    // With a blank in front the word comes back empty, so callers pass text that is already
    // trimmed. What remains is trimmed too, which lets parse() take an empty `rest` as the end of
    // the line.
    std::size_t end = 0;
    while (end < rest.size() && !isBlank(rest[end])) {
        ++end;
    }
    const auto word = rest.substr(0, end);
    rest = trimmed(rest.substr(end));
    return word;
}

// A position from -100 to 100; empty when `text` is not one.
std::string positionProblem(std::string_view text, float& value)
{
    // from_chars skips no spaces and takes no leading '+'. It stops quietly at the first character
    // that does not fit, so "12x" is refused only because `stop` is not `end`.
    const auto* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) {
        return fmt::format("'{}' is not a number", text);
    }
    // Written so that NaN fails too.
    if (!(value >= -100.f && value <= 100.f)) {
        return fmt::format("{} is outside -100 to 100", text);
    }
    return {};
}

std::string pairProblem(std::string_view field, std::string_view text, float& x, float& y)
{
    // Splits at the first comma: "10,-20" gives x 10 and y -20, while "1,2,3" hands "2,3" to the
    // second number, which refuses it. x may already be written when y fails.
    const auto comma = text.find(',');
    if (comma == std::string_view::npos) {
        return fmt::format("{} needs X,Y, not '{}'", field, text);
    }
    auto problem = positionProblem(text.substr(0, comma), x);
    if (problem.empty()) {
        problem = positionProblem(text.substr(comma + 1), y);
    }
    return problem.empty() ? problem : fmt::format("{}: {}", field, problem);
}

std::string buttonsProblem(std::string_view text, PadState& state)
{
    // For "0,3" the first round presses button 0 and leaves "3"; the second finds no comma and
    // stops. Empty text skips the loop, so "buttons=" is valid and presses nothing.
    while (!text.empty()) {
        const auto comma = text.find(',');
        const auto number = text.substr(0, comma);
        unsigned button = 0;
        const auto* end = number.data() + number.size();
        const auto [stop, error] = std::from_chars(number.data(), end, button);
        // The upper bound must be checked before `button` is used as an index below.
        if (number.empty() || error != std::errc() || stop != end || button >= PadState::ButtonCount) {
            return fmt::format("buttons: '{}' is not a button from 0 to {}", number, PadState::ButtonCount - 1);
        }
        state.buttons[button] = true;
        if (comma == std::string_view::npos) {
            break;
        }
        text.remove_prefix(comma + 1);
        // Without this check "0," would end the loop and pass as a complete list.
        if (text.empty()) {
            return "buttons: a comma with no button after it";
        }
    }
    return {};
}

// Reads one line of the file into `state`; what is wrong with it, or empty.
std::string parse(std::string_view line, PadState& state)
{
    // Fields the line does not name fall back to their defaults instead of keeping values from the
    // previous load.
    state = PadState();
    auto rest = trimmed(line);
    if (rest.empty()) {
        return "the file is empty";
    }
    const auto first = nextWord(rest);
    if (first == "disconnected") {
        return rest.empty() ? std::string() : fmt::format("nothing may follow 'disconnected', found '{}'", rest);
    }
    if (first != "connected") {
        return fmt::format("expected 'connected' or 'disconnected', found '{}'", first);
    }
    state.connected = true;
    bool named = false;
    bool stick = false;
    bool pad = false;
    bool buttons = false;
    while (!rest.empty()) {
        const auto equals = rest.find('=');
        const auto blank = rest.find_first_of(" \t");
        // A blank before the next '=' means a bare word comes first: in "foo stick=1,2" the
        // message names 'foo', not 'foo stick'.
        if (equals == std::string_view::npos || (blank != std::string_view::npos && blank < equals)) {
            return fmt::format("'{}' is not a field=value", nextWord(rest));
        }
        const auto field = rest.substr(0, equals);
        rest.remove_prefix(equals + 1);
        // Points at the flag of the field just read, so one test catches unknown fields (null) and
        // another catches repeated ones.
        bool* seen = field == "name" ? &named : field == "stick" ? &stick : field == "pad" ? &pad
                   : field == "buttons" ? &buttons : nullptr;
        if (!seen) {
            return fmt::format("unknown field '{}'", field);
        }
        if (*seen) {
            return fmt::format("'{}' is given twice", field);
        }
        *seen = true;
        // Only a quoted name can contain blanks. The next quote ends it, as there is no escape:
        // for "My Pad" the closing quote is at 7 and the six characters from 1 are taken.
        if (field == "name" && !rest.empty() && rest.front() == '"') {
            const auto close = rest.find('"', 1);
            if (close == std::string_view::npos) {
                return "the name has no closing quote";
            }
            state.name = rest.substr(1, close - 1);
            rest.remove_prefix(close + 1);
            // Otherwise a field written right against the quote would be accepted.
            if (!rest.empty() && !isBlank(rest.front())) {
                return "the name's closing quote must be followed by a space";
            }
            rest = trimmed(rest);
            continue;
        }
        const auto value = nextWord(rest);
        std::string problem;
        if (field == "name") {
            state.name = value;
        } else if (field == "stick") {
            problem = pairProblem(field, value, state.stickX, state.stickY);
        } else if (field == "pad") {
            problem = pairProblem(field, value, state.padX, state.padY);
        } else {
            problem = buttonsProblem(value, state);
        }
        if (!problem.empty()) {
            return problem;
        }
    }
    return {};
}

} // namespace

// If this is the first request for the logger, it copies the root's sinks as they are now; a sink
// added to the root later does not reach it.
PadFileSource::PadFileSource(std::string path) : path(std::move(path)), logger(log::initializeLogger("Gamepad")) {}

PadFileSource::Stamp PadFileSource::look() const
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return {};
    }
    // Device and inode reveal a file swapped for another one even when size and time agree.
    Stamp stamp;
    stamp.exists = true;
    stamp.device = static_cast<std::uint64_t>(info.st_dev);
    stamp.inode = static_cast<std::uint64_t>(info.st_ino);
    stamp.size = static_cast<std::int64_t>(info.st_size);
    stamp.modifiedSeconds = static_cast<std::int64_t>(info.st_mtim.tv_sec);
    stamp.modifiedNanoseconds = static_cast<std::int64_t>(info.st_mtim.tv_nsec);
    return stamp;
}

void PadFileSource::read(PadState& state)
{
    const Stamp now = look();
    // `loaded` forces the first load even when the file is missing and its stamp equals the
    // initial one, so that the absence is reported.
    if (!loaded || now != seen) {
        loaded = true;
        // The stamp is taken before the contents are read, so a write that lands in between shows
        // up as a change at the next call. A file that failed to load is not tried again until its
        // stamp changes.
        seen = now;
        load();
    }
    // Copies into what the caller keeps, so the name's storage is reused.
    state = current;
}

void PadFileSource::load()
{
    // Only the first line counts, and no pad needs a long one: a file that
    // grows without end (or /dev/zero) costs one short read.
    const auto contents = RegularFile::read(path, LongestLine + 1, RegularFile::ReadLimit::Cut);
    if (!contents.ok()) {
        current = PadState();
        problem(contents.kind == RegularFile::Kind::Missing
                ? fmt::format("cannot be read: {}", std::error_code(ENOENT, std::generic_category()).message())
                : contents.problem);
        return;
    }
    const std::string_view text(contents.bytes);
    const auto end = text.find('\n');
    // `end` is npos when no line end was read, and the size then stands in for it. The one byte
    // read beyond LongestLine tells a line of exactly that length from a longer one.
    if (std::min(end, text.size()) > LongestLine) {
        current = PadState();
        problem(fmt::format("the first line is longer than {} bytes", LongestLine));
        return;
    }
    // parse() fills `current` directly and may stop halfway with the pad already marked connected,
    // hence the reset before reporting.
    if (const auto wrong = parse(text.substr(0, end), current); !wrong.empty()) {
        current = PadState();
        problem(wrong);
        return;
    }
    // After a good load the same problem counts as new and is logged again.
    reported.clear();
}

void PadFileSource::problem(const std::string& text)
{
    // A problem quotes what the file says, which may be a whole long line:
    // the log gets a bounded excerpt, and a line that keeps growing past it
    // reads as the same problem, told once.
    constexpr std::size_t Longest = 160;
    std::string told = text;
    if (told.size() > Longest) {
        // told[cut] is the first byte dropped. If a two-byte character sits at 159 and 160, byte
        // 160 is a continuation byte, so the cut moves to 159 and the whole character goes.
        std::size_t cut = Longest;
        // Not in the middle of a UTF-8 character.
        while (cut > 0 && (static_cast<unsigned char>(told[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        told = told.substr(0, cut) + "…";
    }
    if (told == reported) {
        return;
    }
    reported = told;
    logger->warn("pad file '{}': {}; the pad reads as disconnected", path, told);
}

} // namespace dz
