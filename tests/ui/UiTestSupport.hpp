#pragma once

#include <SFML/Graphics/RenderTexture.hpp>
#include <boost/filesystem/operations.hpp>

#include "resources/ResourceManager.hpp"
#include "support/TempDir.hpp"

namespace dz::test {

// A resource folder with the widgets' fonts (taken from Debian's DejaVu
// package) and a 1280 x 720 render target to build them on.
class UiFixture {
public:
    explicit UiFixture(bool withFonts = true)
    {
        if (withFonts) {
            boost::filesystem::create_directories(dir / "fonts");
            boost::filesystem::copy_file(FontFolder + "DejaVuSansMono-Bold.ttf", dir / "fonts/mono_bold.ttf");
            boost::filesystem::copy_file(FontFolder + "DejaVuSansMono.ttf", dir / "fonts/Anonymous.ttf");
        }
        texture.create(1280, 720);
    }

    inline static const std::string FontFolder = "/usr/share/fonts/truetype/dejavu/";

    TempDir dir;
    ResourceManager resources{dir.path(), nullptr};
    sf::RenderTexture texture;
};

} // namespace dz::test
