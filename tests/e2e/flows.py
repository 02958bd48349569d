#!/usr/bin/env python3
"""End-to-end flows of the real game. Usage: flows.py FLOW --binary B --resources R --out DIR"""
import argparse
import json
import os
import subprocess
import sys
import time
import traceback

from dzharness import E2EFailure, Game, expect

FLOWS = {}


def flow(function):
    FLOWS[function.__name__] = function
    return function


@flow
def command_line(options):
    """--version and --help answer alone and write no settings file; bad sizes and folders end with code 1."""
    config = os.path.join(options.out, 'never-written.json')
    if os.path.exists(config):
        os.remove(config)
    version = subprocess.run([options.binary, '--version', '--config', config], capture_output=True, text=True)
    expect(version.returncode == 0, 'version exit code')
    lines = version.stdout.split('\n')
    expect(lines[0] == 'Dabbo Zarvello 0.1.1' and lines[1].startswith('build-date : ') and version.stdout.endswith(
        '\n\n'), 'version text: ' + repr(version.stdout))
    helptext = subprocess.run([options.binary, '-?', '-v', '-c', config], capture_output=True, text=True)
    expect(helptext.returncode == 0 and helptext.stdout.startswith('Allowed options'), 'help text')
    expect(not os.path.exists(config), 'a settings file was written')
    # The size is checked after the resource folder, so give it one that passes.
    minimal = os.path.join(options.out, 'minimal-resources')
    os.makedirs(os.path.join(minimal, 'images'), exist_ok=True)
    open(os.path.join(minimal, 'images', 'splash.jpg'), 'w').close()
    for size in ['1024X768', '479x600', '800x319', '-800x600']:
        game = Game(options.binary, minimal, args=[], size='1280x720', workdir=options.out)
        result = subprocess.run([options.binary, '-c', game.config, '-r', minimal, '-w', size],
                                capture_output=True, text=True)
        expect(result.returncode == 1, f'size {size} was accepted')
        expect("invalid screen size '%s'" % size in result.stdout, f'no critical line for {size}')
    result = subprocess.run([options.binary, '-c', game.config, '-r', options.out], capture_output=True, text=True)
    expect(result.returncode == 1 and 'invalid resource folder' in result.stdout, 'invalid folder accepted')


@flow
def unknown_screen(options):
    """--screen 7 is reported and the program ends cleanly with exit code 1."""
    game = Game(options.binary, options.resources, args=['--screen', '7'], workdir=options.out)
    try:
        game.start(wait_window=False)
        code = game.wait_exit()
        expect(code == 1, f'exit code {code}')
        expect(game.find_log(r'\[critical\] invalid screen id 7'), 'no critical line')
    finally:
        game.stop()


def near(colour, r, g, b, tolerance=40):
    return abs(colour[0] - r) <= tolerance and abs(colour[1] - g) <= tolerance and abs(colour[2] - b) <= tolerance


@flow
def front_end(options):
    """Splash, then the intro menu: Down/Up move the highlight with the selector sound, Exit Game quits cleanly."""
    with Game(options.binary, options.resources, workdir=options.out, settings={'logs.sfx.enabled': True}) as game:
        game.wait_log(r'\[Engine\] \[info\] changing to screen 20', timeout=15)
        time.sleep(0.5)  # let the intro draw a few frames
        picture = Game.image(game.screenshot('intro.png'))
        # The yellow title sits in the top right corner.
        yellow = Game.count_pixels(picture, (700, 0, 1280, 110), lambda r, g, b: r > 220 and 180 < g < 240 and b < 60)
        expect(yellow > 500, f'no yellow title in the top right corner ({yellow} pixels)')
        since = game.log_count()
        game.key('Down', 'Down', 'Down', 'Up', 'Down')
        game.wait_log(r"playing audio 'sounds/selector.wav'", since=since)
        game.key('Return')
        code = game.wait_exit(timeout=20)
        expect(code == 0, f'exit code {code}')
        expect(game.count_log(r"playing audio 'sounds/selector.wav'", since) == 4,
               'expected four selector sounds (the third Down is at the end and does nothing)')
        expect(game.find_log(r"playing audio 'sounds/dabwillkill.wav'", since), 'no farewell sound')
        expect(game.find_log(r'\[dz\] \[info\] game shut down'), 'no shut-down line')


@flow
def game_over(options):
    """The game-over screen shows its red title and leaves for the intro only when Space is released."""
    with Game(options.binary, options.resources, args=['--screen', '50'], workdir=options.out) as game:
        game.wait_log(r'changing to screen 50')
        time.sleep(0.5)
        picture = Game.image(game.screenshot('game-over.png'))
        red = Game.count_pixels(picture, (300, 30, 980, 230), lambda r, g, b: r > 200 and g < 50 and b < 50)
        expect(red > 2000, f'no red "Game Over" title ({red} pixels)')
        since = game.log_count()
        game.key('a', 'Return')
        expect(game.find_log(r'changing to screen 20', since) is None, 'a key other than Space left the screen')
        game.key('space')
        game.wait_log(r'changing to screen 20', since=since)


@flow
def settings_screen(options):
    """Clicking the music slider and OK saves the volume and goes back to the intro."""
    with Game(options.binary, options.resources, args=['--screen', '60'], workdir=options.out) as game:
        game.wait_log(r'changing to screen 60')
        time.sleep(0.5)
        game.screenshot('settings.png')
        # The music slider's track starts at x = 640 - 110 and is 200 pixels wide.
        game.click(530 + 70, 260)
        game.click(530 + 50, 565)  # OK
        game.wait_log(r'changing to screen 20')
        with open(game.config) as stream:
            saved = json.load(stream)
        expect(saved.get('audio.volume.music') == 35, f'music volume saved as {saved.get("audio.volume.music")}')
        expect(saved.get('video.fullscreen') is False, 'the full-screen flag changed')


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('flow', choices=sorted(FLOWS))
    parser.add_argument('--binary', required=True)
    parser.add_argument('--resources', required=True)
    parser.add_argument('--out', required=True)
    options = parser.parse_args()
    os.makedirs(options.out, exist_ok=True)
    try:
        FLOWS[options.flow](options)
    except E2EFailure as failure:
        print(f'FAILED {options.flow}: {failure}')
        return 1
    except Exception:
        traceback.print_exc()
        return 1
    print(f'passed {options.flow}')
    return 0


if __name__ == '__main__':
    sys.exit(main())
