#!/usr/bin/env python3
"""Installs the game into a temporary prefix and starts the installed program
with no options but a temp settings file: it must find its resources in the
prefix's shared data folder and reach the intro menu.

Usage: installed.py --cmake CMAKE --build BUILD_DIR --out DIR
"""
import argparse
import os
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True  # nothing compiled lands in the source tree

from dzharness import E2EFailure, Game, expect  # noqa: E402


def intro_title(picture):
    """Pixels of the intro's yellow title in the top right corner."""
    return picture.count((700, 0, 1280, 110), lambda r, g, b: r > 220 and 180 < g < 240 and b < 60)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--cmake', required=True)
    parser.add_argument('--build', required=True)
    parser.add_argument('--out', required=True)
    options = parser.parse_args()
    prefix = os.path.join(options.out, 'prefix')
    shutil.rmtree(prefix, ignore_errors=True)
    os.makedirs(options.out, exist_ok=True)
    try:
        result = subprocess.run([options.cmake, '--install', options.build, '--prefix', prefix],
                                capture_output=True, text=True)
        expect(result.returncode == 0, 'install failed:\n' + result.stdout + result.stderr)
        for path in ['bin/dabbo-zarvello', 'share/dabbo-zarvello/Resources/images/splash.jpg',
                     'share/applications/dabbo-zarvello.desktop',
                     'share/icons/hicolor/256x256/apps/dabbo-zarvello.png']:
            expect(os.path.exists(os.path.join(prefix, path)), f'{path} was not installed')
        with Game(os.path.join(prefix, 'bin', 'dabbo-zarvello'), resources=None, workdir=options.out) as game:
            game.wait_log(r'resource folder: .*share/dabbo-zarvello/Resources', timeout=15)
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
