// The content generator: paints the game's pictures and synthesises its
// sounds and music into a resource folder.
//
//   dz-content --out DIR [--family NAME]...   make the assets (all families by default)
//   dz-content --out DIR --missing            make only assets whose file is missing;
//                                             silent when none is
//   dz-content --list                         print "family name" for every asset
//   dz-content --icon FILE                    paint the application icon (256 x 256 PNG)
//   dz-content --icons DIR                    the icon at every size of the icon theme,
//                                             and as SVG, in the theme's folders below DIR
//   dz-content --window-icon FILE             the window's own icon (64 x 64 PNG)
//
// Output depends on nothing but this program: no clock, no environment.

#include <exception>
#include <filesystem>
#include <stdexcept>
#include <iostream>
#include <string>
#include <vector>

#include "AppIcon.hpp"
#include "GameCatalog.hpp"
#include "kit/AssetCatalog.hpp"

int main(int argc, char** argv)
{
    try {
        const std::vector<std::string> arguments(argv + 1, argv + argc);
        std::string folder;
        std::vector<std::string> families;
        std::string icon;
        std::string iconTheme;
        std::string windowIcon;
        bool list = false;
        bool onlyMissing = false;
        for (std::size_t i = 0; i < arguments.size(); ++i) {
            const auto& argument = arguments[i];
            if (argument == "--list") {
                list = true;
            } else if (argument == "--missing") {
                onlyMissing = true;
            } else if (argument == "--icon" && i + 1 < arguments.size()) {
                icon = arguments[++i];
            } else if (argument == "--icons" && i + 1 < arguments.size()) {
                iconTheme = arguments[++i];
            } else if (argument == "--window-icon" && i + 1 < arguments.size()) {
                windowIcon = arguments[++i];
            } else if ((argument == "--out" || argument == "--family") && i + 1 < arguments.size()) {
                (argument == "--out" ? folder : families.emplace_back()) = arguments[++i];
            } else {
                std::cerr << "usage: dz-content --out DIR [--family NAME]... [--missing] | --list | --icon FILE"
                             " | --icons DIR | --window-icon FILE\n";
                return 2;
            }
        }
        if (!iconTheme.empty()) {
            dz::content::writeAppIcons(iconTheme);
            return 0;
        }
        if (!windowIcon.empty()) {
            const auto image = dz::content::appIconImage(64);
            dz::content::writeIfChanged(windowIcon, [&image](const std::filesystem::path& file) {
                if (!image.saveToFile(file.string())) {
                    throw std::runtime_error("could not write " + file.string());
                }
            });
            return 0;
        }
        if (!icon.empty()) {
            const auto image = dz::content::paintAppIcon().toImage(dz::content::AppIconScale);
            dz::content::writeIfChanged(icon, [&image](const std::filesystem::path& file) {
                if (!image.saveToFile(file.string())) {
                    throw std::runtime_error("could not write " + file.string());
                }
            });
            return 0;
        }
        const auto catalog = dz::content::gameCatalog();
        if (list) {
            for (const auto& asset : catalog.assets()) {
                std::cout << asset.family << ' ' << asset.name << '\n';
            }
            return 0;
        }
        if (folder.empty()) {
            std::cerr << "dz-content: --out is required\n";
            return 2;
        }
        const auto outcome = catalog.build(folder, families, onlyMissing);
        if (onlyMissing && outcome.written == 0) {
            return 0;
        }
        std::cout << "dz-content: " << outcome.written << " written, " << outcome.unchanged << " unchanged\n";
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "dz-content: " << error.what() << '\n';
        return 1;
    }
}
