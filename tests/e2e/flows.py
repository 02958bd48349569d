#!/usr/bin/env python3
"""End-to-end flows of the real game. Usage: flows.py FLOW --binary B --resources R --out DIR"""
import argparse
import os
import subprocess
import sys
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
