"""End-to-end flows for content authors: the resource checker and developer mode's reload."""
import os
import shutil
import subprocess
import time

from dzharness import CAPTION, Game, expect, flow, hud_drawn, is_yellow

# The bottom of a 1280 x 720 window, where developer mode shows script errors.
ERROR_BAND = (0, 688, 1280, 720)


def is_error_red(r, g, b):
    return r > 200 and g < 110 and b < 110


def resource_copy(options):
    folder = os.path.join(options.out, 'Resources')
    shutil.rmtree(folder, ignore_errors=True)
    shutil.copytree(options.resources, folder)
    return folder


@flow
def authoring_loop(options):
    """A broken city script: --check names its file and line and exits 1; the game in developer mode shows the
    error in red at the bottom; the author fixes the file, presses F6 and the fixed script runs where the player
    stands."""
    folder = resource_copy(options)
    script = os.path.join(folder, 'lua', 'Zarvello.lua')
    with open(script) as stream:
        original = stream.read()
    broken_line = original.count('\n') + 2
    with open(script, 'w') as stream:
        stream.write(original + '\nLog.info("half a thought"\n')

    config = os.path.join(options.out, 'check-config.json')
    checked = subprocess.run([options.binary, '--config', config, '--check', '--resources', folder],
                             capture_output=True, text=True, timeout=60)
    expect(checked.returncode == 1, f'--check on a broken script exited {checked.returncode}:\n{checked.stdout}')
    expect(f'lua/Zarvello.lua:{broken_line + 1}: ' in checked.stdout or f'lua/Zarvello.lua:{broken_line}: '
           in checked.stdout, f'--check did not name the file and line:\n{checked.stdout}')
    expect(checked.stdout.rstrip().endswith('1 problem in 1 file'), f'no summary line:\n{checked.stdout}')
    expect(not os.path.exists(config), '--check wrote a settings file')

    game = Game(options.binary, folder, args=['--screen', '40', '--dev'], workdir=options.out, loglevel='debug')
    game.start()
    try:
        game.wait_log(r"entering scene 'Zarvello'", timeout=30)
        game.wait_picture('broken.png', lambda picture: hud_drawn(picture) and
                          picture.count(ERROR_BAND, is_error_red) > 150,
                          'developer mode showed no red error line at the bottom', timeout=20)

        with open(script, 'w') as stream:
            stream.write(original + '\nLog.info("fixed by the author")\n'
                         'local enterAsBefore = onEnter\n'
                         'function onEnter(scene)\n'
                         '    if enterAsBefore then enterAsBefore(scene) end\n'
                         '    scene:getDescriptionWindow():setText("FIXED")\n'
                         'end\n')
        tile = game.tile()
        since = game.log_count()
        game.key('F6')
        game.wait_log(r'fixed by the author', since=since, timeout=10)
        expect(game.find_log(r'could not load scene lua file', since) is None, 'the fixed script did not load')
        fixed = game.wait_picture('fixed.png', lambda picture: picture.count(CAPTION, is_yellow) > 100,
                                  'the fixed onEnter showed no caption')
        expect(game.tile() == tile, f'reloading moved the player from {tile} to {game.tile()}')
        # The old error goes after a few seconds and no new one comes.
        time.sleep(7)
        calm = game.picture('calm.png')
        expect(calm.count(ERROR_BAND, is_error_red) < fixed.count(ERROR_BAND, is_error_red) or
               calm.count(ERROR_BAND, is_error_red) < 50, 'the red line stayed after the fix')
    finally:
        game.stop()
