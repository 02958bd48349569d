// A small program that does nothing but save the game's settings file, over
// and over, alternating between two documents (see settingsSaverDocument).
// The settings tests kill it at random moments to show that the file on
// disk is always one whole document. Usage: dz_settings_saver FILE
// It prints "saving" once the first save is done.

#include <cstdio>
#include <iostream>

#include "app/Startup.hpp"
#include "settings/SettingsSaverDocuments.hpp"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: dz_settings_saver FILE\n";
        return 2;
    }
    const std::string file = argv[1];
    auto settings = registerSettings();
    for (unsigned long round = 0;; ++round) {
        dz::test::applySaverDocument(*settings, round % 2);
        settings->save(file);
        if (round == 0) {
            std::cout << "saving" << std::endl;
        }
    }
}
