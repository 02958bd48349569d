/*
 * Turns size text into a checked WindowSize and compares sizes side by side, with equal sides
 * counting as fitting.
 */
#include "app/WindowSize.hpp"

#include <boost/spirit/home/x3.hpp>

namespace dz {

std::optional<WindowSize> parseWindowSize(std::string_view text)
{
    namespace x3 = boost::spirit::x3;
    int width = 0;
    int height = 0;
    auto first = text.begin();
    const auto readWidth = [&width](auto& context) { width = x3::_attr(context); };
    const auto readHeight = [&height](auto& context) { height = x3::_attr(context); };
    const bool matched = x3::phrase_parse(first, text.end(),
        x3::int_[readWidth] >> x3::lit('x') >> x3::int_[readHeight], x3::ascii::space);
    // The match is tested first because the actions store numbers as they are read: "1024x" leaves
    // width 1024 and height 0. A sign is accepted by the parser, so "-800x600" matches and fails
    // on the minimum.
    if (!matched || width < MinWindowWidth || height < MinWindowHeight
        || !fitsWithin({width, height}, {MaxWindowSide, MaxWindowSide})) {
        return std::nullopt;
    }
    return WindowSize{width, height};
}

bool fitsWithin(WindowSize size, WindowSize largest)
{
    return size.width <= largest.width && size.height <= largest.height;
}

} // namespace dz
