#!/usr/bin/env python3
"""Installs the game into a temporary prefix and starts the installed program
with no options but a temp settings file: it must find its resources in the
prefix's shared data folder and reach the intro menu.

With --cpack it builds the Debian package instead, unpacks it into a
temporary root (dpkg-deb -x: no system change, no container) and starts the
game from the root's /usr/games. The root's /usr/share/fonts stands for the
font packages the game depends on. The window must carry the class of the
desktop entry's StartupWMClass and an icon.

Usage: installed.py --cmake CMAKE --build BUILD_DIR --out DIR [--cpack CPACK]
"""
import argparse
import os
import shutil
import re
import subprocess
import sys

sys.dont_write_bytecode = True  # nothing compiled lands in the source tree

from dzharness import E2EFailure, Game, expect  # noqa: E402


def intro_title(picture):
    """Pixels of the intro's yellow title in the top right corner."""
    return picture.count((700, 0, 1280, 110), lambda r, g, b: r > 220 and 180 < g < 240 and b < 60)


def window_property(game, name):
    result = subprocess.run(['xprop', '-id', str(game.window), name], env=game.env, capture_output=True, text=True)
    expect(result.returncode == 0, f'xprop {name}: {result.stderr.strip()}')
    return result.stdout.strip()


def packaged(options):
    """The .deb unpacked into a temporary root, started from there."""
    out = os.path.abspath(options.out)
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    try:
        result = subprocess.run([options.cpack, '--config', os.path.join(options.build, 'CPackConfig.cmake'),
                                 '-B', os.path.join(out, 'package')], capture_output=True, text=True)
        expect(result.returncode == 0, 'cpack failed:\n' + result.stdout + result.stderr)
        debs = [name for name in os.listdir(os.path.join(out, 'package')) if name.endswith('.deb')]
        expect(len(debs) == 1, f'cpack made {debs}')
        root = os.path.join(out, 'root')
        result = subprocess.run(['dpkg-deb', '-x', os.path.join(out, 'package', debs[0]), root],
                                capture_output=True, text=True)
        expect(result.returncode == 0, 'dpkg-deb -x failed:\n' + result.stderr)
        os.symlink('/usr/share/fonts', os.path.join(root, 'usr', 'share', 'fonts'))
        binary = os.path.join(root, 'usr', 'games', 'dabbo-zarvello')
        with Game(binary, resources=None, workdir=os.path.join(out, 'run')) as game:
            game.wait_log(r'resource folder: .*/root/usr/games/\.\./share/games/dabbo-zarvello$', timeout=15)
            game.wait_log(r'changing to screen 20', timeout=20)
            game.wait_picture('packaged-intro.png', lambda picture: intro_title(picture) > 500,
                              'the packaged game does not show the intro title')
            window_class = window_property(game, 'WM_CLASS')
            expect(re.search(r'= "dabbo-zarvello", "dabbo-zarvello"$', window_class),
                   f'the window class is not dabbo-zarvello: {window_class}')
            icon = window_property(game, '_NET_WM_ICON')
            # xprop draws the icon: "_NET_WM_ICON(CARDINAL) = \tIcon (64 x 64):" and the picture.
            expect(re.match(r'_NET_WM_ICON\(CARDINAL\) =\s+Icon \(64 x 64\)', icon),
                   f'the window has no icon: {icon[:80]}')
            log = os.path.join(out, 'run', 'logs', 'dabbo-zarvello.log')
            expect(os.path.exists(log), 'no run log beside the settings file')
    except E2EFailure as failure:
        print(f'FAILED installed package: {failure}')
        return 1
    print('passed installed package')
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--cmake', required=True)
    parser.add_argument('--build', required=True)
    parser.add_argument('--out', required=True)
    parser.add_argument('--cpack')
    options = parser.parse_args()
    if options.cpack:
        return packaged(options)
    prefix = os.path.join(options.out, 'prefix')
    shutil.rmtree(prefix, ignore_errors=True)
    os.makedirs(options.out, exist_ok=True)
    try:
        result = subprocess.run([options.cmake, '--install', options.build, '--prefix', prefix],
                                capture_output=True, text=True)
        expect(result.returncode == 0, 'install failed:\n' + result.stdout + result.stderr)
        for path in ['games/dabbo-zarvello', 'share/games/dabbo-zarvello/images/splash.jpg',
                     'share/games/dabbo-zarvello/fonts/ui.ttf',
                     'share/applications/io.github.pendrixstudios.DabboZarvello.desktop',
                     'share/metainfo/io.github.pendrixstudios.DabboZarvello.metainfo.xml',
                     'share/man/man6/dabbo-zarvello.6.gz',
                     'share/icons/hicolor/48x48/apps/dabbo-zarvello.png',
                     'share/icons/hicolor/256x256/apps/dabbo-zarvello.png',
                     'share/icons/hicolor/scalable/apps/dabbo-zarvello.svg']:
            expect(os.path.exists(os.path.join(prefix, path)), f'{path} was not installed')
        with Game(os.path.join(prefix, 'games', 'dabbo-zarvello'), resources=None, workdir=options.out) as game:
            game.wait_log(r'resource folder: .*share/games/dabbo-zarvello', timeout=15)
            game.wait_log(r'changing to screen 20', timeout=20)
            game.wait_picture('installed-intro.png', lambda picture: intro_title(picture) > 500,
                              'the installed game does not show the intro title')
    except E2EFailure as failure:
        print(f'FAILED installed: {failure}')
        return 1
    print('passed installed')
    return 0


if __name__ == '__main__':
    sys.exit(main())
