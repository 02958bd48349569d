"""Flows with a city script that misbehaves: the game runs on a copy of its resource folder whose city script has
something added, and is started at the loading screen, so the scripts' first callbacks run while the game is
being built, as they do for a player."""
import os
import shutil
import time

from dzharness import TILE_LINE, Game, expect, flow, hud_drawn, window_box

# What the game or the X library print when the game breaks down.
BREAKDOWN = r'X Error|BadMatch|BadAccess|ShmPutImage|XIO:|terminate called|Segmentation|Aborted|PANIC'


def resources_with_city_script(options, addition):
    """A copy of the resource folder whose city script ends with `addition`."""
    folder = os.path.join(options.out, 'Resources')
    shutil.rmtree(folder, ignore_errors=True)
    shutil.copytree(options.resources, folder)
    with open(os.path.join(folder, 'lua', 'Zarvello.lua'), 'a') as stream:
        stream.write('\n' + addition + '\n')
    return folder


def start_at_loading(options, resources):
    game = Game(options.binary, resources, args=['--screen', '30'], workdir=options.out)
    game.start()
    return game


def plays_on(game):
    """The city is on screen without a window, and the arrows still walk the player."""
    picture = game.wait_picture('city.png', hud_drawn, 'the city with its HUD was never drawn', timeout=30)
    expect(window_box(picture) is None, 'a window is on screen')
    game.key('7')  # no traffic
    start = game.tile()
    game.walk('Right', lambda tile: tile != start)


def expect_no_breakdown(game):
    line = game.find_log(BREAKDOWN)
    expect(line is None, f'the game broke down: {line}')
    expect(game.running(), 'the game ended:\n' + game.tail())


@flow
def window_while_loading(options):
    """Windows the city's onInit and first onEnter open are refused with a script error; the game loads and plays."""
    resources = resources_with_city_script(options, '\n'.join([
        'function onInit(scene) Utils.showModal(scene, "Welcome to the city!") end',
        'function onEnter(scene) Common.ask(scene, "Ready to go?") end',
    ]))
    game = start_at_loading(options, resources)
    try:
        game.wait_log(r'Game screen took \d+ milliseconds', timeout=60)
        refusal = r"scene 'Zarvello': windows cannot open while the scene loads"
        for callback in ('onInit', 'onEnter'):
            game.wait_log(rf"\[Lua\] \[error\] error running lua function '{callback}': .*{refusal}")
        game.wait_log(TILE_LINE.pattern)
        plays_on(game)
        expect_no_breakdown(game)
        game.close_window()
        code = game.wait_exit(timeout=20)
        expect(code == 0, f'exit code {code}')
        expect(game.find_log(BREAKDOWN) is None, 'the game broke down on the way out:\n' + game.tail())
    finally:
        game.stop()


@flow
def endless_callback(options):
    """A city onInit and onTileUpdate that never return are stopped after five seconds each; the game loads and
    plays on, and closing the window while onInit runs ends the game."""
    resources = resources_with_city_script(options, '\n'.join([
        'function onInit(scene) while true do end end',
        'local tiles = 0',
        'function onTileUpdate(scene, x, y)',
        '    tiles = tiles + 1',
        '    if tiles == 2 then while true do end end',
        'end',
    ]))
    game = start_at_loading(options, resources)
    try:
        took = game.wait_log(r'Game screen took \d+ milliseconds', timeout=60)
        milliseconds = int(took.split('took ')[1].split()[0])
        expect(milliseconds >= 5000, f'the endless onInit was stopped too soon: {took}')
        game.wait_log(r"\[Lua\] \[error\] error running lua function 'onInit': "
                      r".*scene 'Zarvello': callback 'onInit' took too long \(stopped after 5 s\)")
        game.wait_log(TILE_LINE.pattern)
        game.wait_picture('city.png', hud_drawn, 'the city with its HUD was never drawn', timeout=30)
        game.key('7')  # no traffic

        # The first tile walked to runs the endless onTileUpdate: the game stands still, then goes on.
        since = game.log_count()
        game.hold('Right', 0.3)
        game.wait_log(r"\[Lua\] \[error\] error running lua function 'onTileUpdate': "
                      r".*scene 'Zarvello': callback 'onTileUpdate' took too long", since=since, timeout=30)
        game.wait_still(timeout=15)
        plays_on(game)
        expect_no_breakdown(game)
    finally:
        game.stop()

    # Closing the window while the endless onInit holds the loading screen.
    game = start_at_loading(options, resources)
    try:
        game.wait_log(r"\[Scene\] \[debug\] initializing scene 'Zarvello'", timeout=60)
        time.sleep(0.5)
        closed = time.time()
        game.close_window()
        code = game.wait_exit(timeout=30)
        expect(code == 0, f'exit code {code}:\n' + game.tail())
        print(f'the game ended {time.time() - closed:.1f} s after its window was closed during the endless onInit')
        expect(game.find_log(r"callback 'onInit' took too long"), 'the endless onInit was not stopped')
        expect(game.find_log(BREAKDOWN) is None, 'the game broke down on the way out:\n' + game.tail())
    finally:
        game.stop()
