#!/usr/bin/env python3
"""A scripted tour of the game in a virtual display, for machines without a screen.

Usage: demo.py --binary B --resources R --out DIR

Plays splash, intro menu, settings, loading, the city (walking, running, the
tutorial, a building and back, the cheat menu and the inventory, the traffic
and a collision), the quit dialog and the game-over screen, with real key
presses. Every stop is a numbered screenshot in DIR; DIR/summary.txt says what
each shows and counts what the game logged, and DIR/game.log is the whole log.
"""
import argparse
import os
import re
import sys
import time
import traceback

# Tests write nothing into the source tree, compiled modules included.
sys.dont_write_bytecode = True

from city_flows import (SOUND, at_bottom, lane_spots, off_road, wait_health_colour, wait_no_window,
                        wait_window)
from dzharness import (E2EFailure, Game, RoadMask, SceneMap, expect, hud_drawn, is_red, is_white, stamp,
                       window_box)
from front_flows import INTRO, catch_loading_screen, wait_intro, wait_settings


VEHICLE = r"caching audio 'sounds/\w*(horn|siren)\w*\.wav'"  # each new vehicle makes its horn ready
MAP = (0, 100, 1280, 720)  # below the HUD and the caption
MAP_CHANGE = 100000  # pixels: another scene is on screen


class Tour:
    """Takes the numbered screenshots and keeps the lines of the summary."""

    def __init__(self, game):
        self.game = game
        self.shots = []
        self.started = time.time()

    def shot(self, name, caption, condition=None, message=None):
        number = len(self.shots) + 1
        file = f'{number:02d}-{name}.png'
        if condition:
            picture = self.game.wait_picture(file, condition, message or f'{caption}: not on screen')
        else:
            picture = self.game.picture(file, settle=0)
        self.shots.append((file, caption))
        print(f'{file}: {caption}', flush=True)
        return picture

    def keep(self, file, caption):
        """Adopts a screenshot a helper took under another name."""
        number = len(self.shots) + 1
        target = f'{number:02d}-{os.path.basename(file)}'
        os.replace(file, os.path.join(self.game.workdir, target))
        self.shots.append((target, caption))
        print(f'{target}: {caption}', flush=True)


def front(tour):
    game = tour.game
    tour.shot('splash', 'the splash screen: the studio picture and "Pendrix Studios"',
              lambda picture: picture.count((200, 560, 1080, 720), is_white) > 1500)
    game.wait_log(INTRO, timeout=20)
    wait_intro(game, 'intro-wait.png')
    tour.shot('intro', 'the intro menu over the slide show: "Play Game" highlighted')
    game.key('Down', 'Return')
    game.wait_log(r'changing to screen 60')
    wait_settings(game, 'settings-wait.png')
    tour.shot('settings', 'the settings screen: music and sound sliders, the full-screen box, OK and Cancel')
    since = game.log_count()
    game.key('Escape')
    game.wait_log(INTRO, since=since)
    wait_intro(game, 'intro-again-wait.png')
    game.key('Return', pause=0)
    game.wait_log(r'changing to screen 30', since=since, timeout=10)
    picture, _ = catch_loading_screen(game)
    tour.keep(os.path.join(game.workdir, 'loading.png'), 'the loading screen: red "Loading" and a status line')
    game.wait_log(r'\[LoadingScreen\] \[debug\] Game screen took \d+ milliseconds', since=since, timeout=60)
    game.wait_log(r"player on tile \(\d+, \d+\) of scene 'Zarvello'", since=since, timeout=30)
    tour.shot('city', 'the city at the start: the HUD bar, Dabbo by Euclid House, the welcome caption', hud_drawn)


def city(tour, resources):
    game = tour.game
    game.key('End')
    wait_window(game, 'tutorial-wait.png', 'no tutorial', at_bottom)
    tour.shot('tutorial', 'the tutorial window at the bottom (End), first message')
    game.key('space')
    tour.shot('tutorial-2', 'the tutorial\'s second message after Space',
              lambda picture: window_box(picture) is not None)
    game.key('Escape')
    wait_no_window(game, 'tutorial-gone.png', 'the tutorial stayed')

    # Euclid House is right by the start: in and out again.
    houses = SceneMap(resources, 'Zarvello')
    _, door = houses.door('EuclidHouse')
    here = game.tile()
    game.walk_to(min(door, key=lambda t: abs(t[0] - here[0]) + abs(t[1] - here[1])))
    outside = tour.shot('door', 'Dabbo on the door of Euclid House; the HUD names the zone')
    since = game.log_count()
    game.key('space')
    game.wait_log(r"entering scene 'EuclidHouse'", since=since)
    inside = tour.shot('euclid-house', 'inside Euclid House (Space on the door)',
                       lambda picture: hud_drawn(picture) and picture.differs(outside, MAP) > MAP_CHANGE)
    house = SceneMap(resources, 'EuclidHouse')
    _, ways_out = house.door('Zarvello')
    here = game.tile('EuclidHouse')
    game.walk_to(min(ways_out, key=lambda t: abs(t[0] - here[0]) + abs(t[1] - here[1])))
    since = game.log_count()
    game.key('space')
    game.wait_log(r"entering scene 'Zarvello'", since=since)
    tour.shot('back-in-the-city', 'back in the city on the same door tile',
              lambda picture: hud_drawn(picture) and picture.differs(inside, MAP) > MAP_CHANGE)

    # Running (left Shift) along the street.
    game.walk('Down', lambda tile: tile[1] >= 78)
    game.keydown('Shift_L')
    game.hold('Right', 1.2)
    game.keyup('Shift_L')
    game.wait_still()
    tour.shot('running', 'after running right with left Shift: the camera follows Dabbo')

    # The cheat menu gives every item of the city; the inventory lists them.
    game.key('9')
    wait_window(game, 'cheat-wait.png', 'no cheat menu', at_bottom)
    tour.shot('cheat-menu', 'the cheat menu (Num9) with its two cheats')
    since = game.log_count()
    game.key('Return')
    game.wait_log(SOUND.format('sounds/selector3.wav'), since=since)
    game.key('i')
    wait_window(game, 'inventory-wait.png', 'no inventory', lambda box: box[3] - box[1] > 650)
    tour.shot('inventory', 'the inventory (I) after "Obtain all items on the current map"')
    game.key('Escape')
    wait_no_window(game, 'inventory-gone.png', 'the inventory stayed')


def traffic(tour, resources):
    game = tour.game
    city_map = SceneMap(resources, 'Zarvello')
    roads = RoadMask(resources)
    horns = '|'.join(re.escape(kind['horn']) for kind in city_map.json['vehicles']['assets'])
    game.wait_log(rf"caching audio 'sounds/({horns})\.wav'", timeout=60)
    game.key('v')  # collisions off while walking to the street
    for spot in lane_spots(city_map, roads, game.tile())[:3]:
        game.walk_to(spot)
        since = game.log_count()
        game.key('v')
        try:
            game.wait_log(SOUND.format(f'sounds/({horns})\\.wav'), since=since, timeout=40)
            break
        except E2EFailure:
            game.key('v')
        # On a busy machine a car may hit in the moment before collisions go
        # off again: its warning window would then stop the next walk.
        try:
            game.wait_log(SOUND.format(f'sounds/({horns})\\.wav'), since=since, timeout=2)
        except E2EFailure:
            continue
        game.key('v')  # collisions back on, as after a hit in time
        break
    else:
        raise E2EFailure('no car hit Dabbo')
    wait_window(game, 'hit-wait.png', 'no warning after the hit', at_bottom)
    tour.shot('hit-by-a-car', 'hit by a car: the horn played, health went down, the warning window')
    game.key('space')
    wait_no_window(game, 'hit-gone.png', 'the warning stayed')
    game.key('v')
    game.walk(off_road(roads, game.tile()), lambda tile: not roads.is_road(tile), timeout=15)
    tour.shot('traffic', 'the traffic driving on (collisions switched off with V)')


def leaving(tour):
    game = tour.game
    game.key('Escape')
    wait_window(game, 'quit-wait.png', 'no quit dialog')
    tour.shot('quit-dialog', 'the quit dialog (Escape) with its three choices')
    game.key('Escape')
    wait_no_window(game, 'quit-gone.png', 'the quit dialog stayed')
    since = game.log_count()
    shown = False
    for _ in range(12):
        before = game.log_count()
        game.key('bracketleft')
        line = game.wait_log(r'\[Scene\] \[debug\] player health \d+$', since=before)
        health = int(line.rsplit(' ', 1)[1])
        if 0 < health < 40 and not shown:
            wait_health_colour(game, 'red-wait.png', 'red')
            tour.shot('low-health', f'health {health} after "[": the HUD shows it in red')
            shown = True
        if health == 0:
            break
    game.wait_log(r'changing to screen 50', since=since)
    tour.shot('game-over', 'health 0: the red "Game Over"',
              lambda picture: picture.count((300, 30, 980, 230), is_red) > 2000)
    game.key('space')
    game.wait_log(INTRO, since=since)
    wait_intro(game, 'intro-end-wait.png')
    game.key('Down', 'Down', 'Return')
    return game.wait_exit(timeout=30)


def summary(tour, code, error):
    game = tour.game
    lines = game.log_lines()
    def count(pattern):
        return sum(1 for line in lines if re.search(pattern, line))
    screens = ', '.join(re.findall(r'changing to screen (\d+)', '\n'.join(lines)))
    problems = {level: count(rf'\[{level}\]') for level in ('warning', 'error', 'critical')}
    first, last = (stamp(lines[0]), stamp(lines[-1])) if lines else (0, 0)
    report = [
        'Dabbo Zarvello demo tour',
        f'result: {"passed" if error is None else "FAILED: " + error}',
        f'exit code: {code}',
        f'played for {last - first:.1f} s (game log), tour took {time.time() - tour.started:.1f} s',
        '',
        'screenshots:',
        *(f'  {file}  {caption}' for file, caption in tour.shots),
        '',
        'from the game log:',
        f'  screens changed to: {screens}',
        f'  scenes entered: {count(r"entering scene")}',
        f'  tiles walked: {count(r"player on tile")}',
        f'  health changes: {count(r"player health")}',
        f'  vehicles made (horns made ready): {count(VEHICLE)}',
        f'  sounds played: {count(r"playing audio")}',
        '  ' + ', '.join(f'{level}: {number}' for level, number in problems.items()),
        f'  shut down cleanly: {"yes" if count(r"game shut down") else "no"}',
    ]
    with open(os.path.join(game.workdir, 'summary.txt'), 'w') as stream:
        stream.write('\n'.join(report) + '\n')
    print('\n'.join(report))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--binary', required=True)
    parser.add_argument('--resources', required=True)
    parser.add_argument('--out', required=True)
    options = parser.parse_args()
    out = os.path.abspath(options.out)
    os.makedirs(out, exist_ok=True)
    for name in os.listdir(out):
        if name.endswith('.png'):
            os.remove(os.path.join(out, name))
    game = Game(options.binary, options.resources, workdir=out, settings={'logs.sfx.enabled': True})
    tour = Tour(game)
    code, error = None, None
    try:
        game.start()
        front(tour)
        city(tour, options.resources)
        traffic(tour, options.resources)
        code = leaving(tour)
        expect(code == 0, f'exit code {code}')
    except Exception as failure:  # the summary says what went wrong; the screenshots so far stay
        error = str(failure).split('\n')[0]
        traceback.print_exc()
    finally:
        game.stop()
    for name in os.listdir(out):
        if name.endswith('-wait.png') or name.endswith('-gone.png'):
            os.remove(os.path.join(out, name))
    summary(tour, code, error)
    print(f'\nscreenshots and summary in {out}')
    return 0 if error is None else 1


if __name__ == '__main__':
    sys.exit(main())
