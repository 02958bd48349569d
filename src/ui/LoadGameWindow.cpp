/*
 * Sets up a choice list entirely at construction: fixed width, a title picked by mode, then the
 * options.
 */
#include "ui/LoadGameWindow.hpp"

namespace dz {

LoadGameWindow::LoadGameWindow(Screen& parent, Mode mode, const std::vector<std::string>& rows)
    : OptionsWindow(parent)
    , mode(mode)
{
    setWidth(Width);
    setText(mode == Mode::Load ? LoadTitle : SaveTitle);
    for (const auto& row : rows) {
        addOption(row);
    }
}

} // namespace dz
