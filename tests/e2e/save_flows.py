"""Flows around the saved game: leaving and continuing it from the intro menu, F5 and F9 during play, a save
that cannot be used and a script's text that cannot be saved. The game keeps its save beside its settings file, so
every flow's save lives in the flow's own folder; a flow that continues a game starts the second game with the same
folder."""
import copy
import glob
import json
import os
import re
import time

from authoring_flows import resource_copy
from city_flows import SOUND, at_bottom, health_colour, lane_spots, wait_health_colour, wait_no_window, wait_window
from dzharness import (CAPTION, HUD_CASH, HUD_HEALTH, E2EFailure, Game, RoadMask, SceneMap, city_game, expect, flow,
                       hud_drawn, is_cyan, is_red, is_yellow, window_box)
from front_flows import INTRO, region, wait_intro

SAVED = r"\[Engine\] \[info\] game saved to '{}'"
PICKUP = SOUND.format('sounds/pickup.wav')
CONTINUE = 'changing to screen 31'  # the loading screen that builds the saved game
NEW_GAME = 'changing to screen 30'


def saved_line(game, path=None):
    return SAVED.format(re.escape(path or game.save))


def read_save(game, path=None):
    with open(path or game.save) as stream:
        return json.load(stream)


def at_intro(options, keep_save=False):
    """A game started at the intro menu, in the flow's folder, with the title drawn."""
    game = Game(options.binary, options.resources, workdir=options.out, settings={'logs.sfx.enabled': True},
                keep_save=keep_save)
    game.start()
    try:
        game.wait_log(INTRO, timeout=20)
        wait_intro(game, 'intro.png')
    except BaseException:
        game.stop()
        raise
    return game


def wait_built(game, since, scene, name):
    """Waits until the loading screen has built the game, the scene was entered and the HUD is drawn."""
    game.wait_log(r'\[LoadingScreen\] \[debug\] Game screen took \d+ milliseconds', since=since, timeout=60)
    game.wait_log(rf"\[Scene\] \[debug\] entering scene '{scene}'", since=since)
    game.wait_log(rf"player on tile \(\d+, \d+\) of scene '{scene}'", since=since)
    return game.wait_picture(name, hud_drawn, f'{scene} with its HUD was never drawn', timeout=30)


def text_inside(picture, box):
    """No text runs over the right side of a window's cyan frame."""
    frame = (box[2] - 4, box[1] + 10, box[2], box[3] - 10)
    return picture.count(frame, lambda r, g, b: not is_cyan(r, g, b)) == 0


def ask_to_continue(game, name):
    """Play Game with a save beside the settings: the question window opens and no screen is changed yet."""
    since = game.log_count()
    game.key('Return')
    picture, box = wait_window(game, name, 'Play Game with a saved game did not ask to continue it')
    expect(game.find_log('changing to screen', since) is None, 'Play Game left the intro before the answer')
    expect(text_inside(picture, box), f'the question runs out of its window (see {picture.path})')
    return picture, box


def hud(picture):
    """The pixels of the HUD's health and cash lines."""
    return region(picture, HUD_HEALTH) + region(picture, HUD_CASH)


def creep(game, key, done, beyond, timeout=60):
    """Creeps with an arrow key (right Shift: a pixel a step), pressing A on the way, until done() holds or the
    player's tile satisfies beyond(tile)."""
    game.keydown('Shift_R')
    game.keydown(key)
    try:
        end = time.time() + timeout
        while not done() and not beyond(game.tile()) and time.time() < end:
            game.key('a', pause=0.2)
    finally:
        game.keyup(key)
        game.keyup('Shift_R')
    return done()


def pick_up(game, item):
    """Walks to two tiles above a placed item and creeps down onto it until the pickup sound plays."""
    game.walk_to((item[0], item[1] - 2))
    since = game.log_count()
    picked = creep(game, 'Down', lambda: game.find_log(PICKUP, since), lambda tile: tile[1] > item[1] + 1)
    expect(picked, f'nothing picked up at {item}; the player is on {game.tile()}')
    game.wait_still()


def go_through(game, options, here, there):
    """Walks to the door of `here` that leads to `there`, presses Space and waits until `there` is entered."""
    _, tiles = SceneMap(options.resources, here).door(there)
    x, y = game.tile()
    game.walk_to(min(tiles, key=lambda tile: abs(tile[0] - x) + abs(tile[1] - y)))
    since = game.log_count()
    game.key('space')
    game.wait_log(rf"\[Scene\] \[debug\] entering scene '{there}'", since=since)
    game.wait_log(saved_line(game), since=since)  # every scene change saves


@flow
def save_continue(options):
    """A game left by closing the window in the hospital, with cash, less health and the police badge, goes on
    from Play Game → Continue in the hospital on the same tile, with the same HUD and the badge in the inventory.
    The police station pays for that badge once, and not again after F5 and F9."""
    game = at_intro(options)
    try:
        # Without a save, Play Game asks nothing.
        since = game.log_count()
        game.key('Return')
        city = wait_built(game, since, 'Zarvello', 'new-game.png')
        expect(game.find_log(NEW_GAME, since) and not game.find_log(CONTINUE, since),
               'Play Game without a save did not start a new game')
        expect(window_box(city) is None, 'a window opened in a new game')
        game.key('7')  # no traffic
        for health in (90, 80, 70, 60):
            game.key('bracketleft')
            game.wait_log(rf'\[Scene\] \[debug\] player health {health}$', since=since)
        wait_health_colour(game, 'hurt.png', 'yellow')

        streets = SceneMap(options.resources, 'Zarvello')
        pick_up(game, streets.items('dollar')[0])
        game.wait_log(r'\[Scene\] \[debug\] player cash 45\.00$', since=since)
        pick_up(game, streets.items('police_badge')[0])
        expect(game.count_log(r'player cash', since) == 1, 'the badge changed the cash')

        go_through(game, options, 'Zarvello', 'Hospital')
        game.walk_to((24, 14))
        tile = game.tile('Hospital')
        before = game.wait_picture('left.png', lambda picture: health_colour(picture) == 'yellow',
                                   'the HUD in the hospital does not show the lost health')
        expect(hud(before) != hud(city), 'the HUD looks the same with other health and cash')
        game.key('i')
        carried, inventory = wait_window(game, 'inventory.png', 'no inventory window with the badge')
        game.key('space')
        wait_no_window(game, 'inventory-closed.png', 'the inventory stayed open')

        since = game.log_count()
        game.close_window()
        code = game.wait_exit()
        expect(code == 0, f'exit code {code} after closing the window')
        game.wait_log(saved_line(game), since=since)
    finally:
        game.stop()
    saved = read_save(game)
    expect(saved['scene'] == 'Hospital', f'saved in scene {saved["scene"]}')
    expect((saved['player']['health'], saved['player']['cash']) == (60, 45.0),
           f'saved health and cash: {saved["player"]}')
    expect(saved['player']['inventory'] == [{'type': 'police_badge', 'count': 1}],
           f'saved inventory: {saved["player"]["inventory"]}')

    game = at_intro(options, keep_save=True)
    try:
        ask_to_continue(game, 'continue-question.png')
        since = game.log_count()
        game.key('Return')
        game.wait_log(CONTINUE, since=since)
        after = wait_built(game, since, 'Hospital', 'continued.png')
        expect(game.count_log(r'entering scene', since) == 1, 'another scene was entered on the way')
        expect(game.tile('Hospital') == tile, f'continued on {game.tile("Hospital")}, left on {tile}')
        expect(hud(after) == hud(before), 'the HUD shows other health or cash than when the game was left')
        game.key('i')
        carried_again, box = wait_window(game, 'inventory-again.png', 'no inventory window in the continued game')
        inner = (box[0] + 10, box[1] + 10, box[2] - 10, box[3] - 10)
        expect(box == inventory and carried_again.differs(carried, inner) < 50,
               f'the inventory differs from the one the game was left with (see {carried_again.path})')
        game.key('space')
        wait_no_window(game, 'inventory-again-closed.png', 'the inventory stayed open')

        # The badge from the save is the one the police station pays for, and only once: not again after the game
        # was saved and loaded.
        go_through(game, options, 'Hospital', 'Zarvello')
        # A new game starts at 7:50 on a random day; the continued one goes on from the time it was left (the
        # game clock steps ten minutes every five seconds).
        hours = (read_save(game)['clock'] - saved['clock']) / 3.6e9
        expect(0 <= hours <= 2, f'the game clock went on {hours:.2f} hours after the time the game was left')
        go_through(game, options, 'Zarvello', 'PoliceStationInterior')
        return_badge(game, options)
        at_officer = game.tile()
        paid = game.picture('paid.png', settle=0)
        since = game.log_count()
        quick_save(game, 'saved.png')
        saved = read_save(game, game.quick_save)
        expect((saved['player']['cash'], saved['player']['inventory']) == (75.0, []),
               f'saved after the reward: {saved["player"]}')
        expect(saved['scriptState'].get('quest', {}).get('badgeReturned') is True,
               f'the returned badge is not in the scripts\' saved state: {saved["scriptState"]}')
        quick_load(game, 'PoliceStationInterior')
        expect(game.tile() == at_officer, f'loaded on {game.tile()}, saved on {at_officer}')
        greeted = game.picture('loaded.png', settle=0)
        expect(hud(greeted) == hud(paid), 'the HUD after loading differs from the HUD when the game was saved')
        game.key('a')
        thanked = game.wait_picture(
            'thanked.png', lambda picture: window_box(picture) is not None or picture.differs(greeted, CAPTION) > 100,
            'A on the officer after loading did nothing')
        # His thanks are one line under the HUD; a window is his reward or his question about the lost badge.
        expect(window_box(thanked) is None, 'after loading, the officer does not know the badge was returned '
               f'(see {thanked.path})')
        expect(hud(thanked) == hud(paid), 'the HUD changed when the officer was asked again')
        expect(game.find_log(r'player cash', since) is None, 'the reward was paid again: '
               + str(game.find_all(r'player cash', since)))
        expect(game.count_log(r'game saved to', since) == 1, 'the game saved itself on the way to loading')
    finally:
        game.stop()


def return_badge(game, options):
    """Creeps up to Officer Brody pressing A until he pays the reward, then pages through his thanks."""
    officer = SceneMap(options.resources, 'PoliceStationInterior').items('police_officer')[0]
    game.walk_to((officer[0], officer[1] + 4))
    since = game.log_count()
    paid = creep(game, 'Up', lambda: game.find_log(r'\[Scene\] \[debug\] player cash 75\.00$', since),
                 lambda tile: tile[1] < officer[1])
    expect(paid, f'the officer paid no reward of $30; the player is on {game.tile()}\n' + game.tail())
    first, box = wait_window(game, 'reward-1.png', 'the officer said nothing')
    inner = (box[0] + 10, box[1] + 10, box[2] - 10, box[3] - 10)
    game.key('space')
    game.wait_picture('reward-2.png',
                      lambda picture: window_box(picture) == box and picture.differs(first, inner) > 100,
                      'the officer\'s second message never showed')
    game.key('space')
    wait_no_window(game, 'reward-closed.png', 'the officer\'s window stayed open')
    game.wait_still()
    expect(game.count_log(r'player cash', since) == 1, 'the cash changed more than once')


def quick_save(game, name):
    """F5: the quick save is written and logged, and the caption says so."""
    before = game.picture(name.replace('.png', '-before.png'), settle=0)
    since = game.log_count()
    game.key('F5')
    game.wait_log(saved_line(game, game.quick_save), since=since)
    expect(os.path.isfile(game.quick_save), f'no quick save file {game.quick_save}')
    return game.wait_picture(name, lambda picture: picture.differs(before, CAPTION) > 100
                             and picture.count(CAPTION, is_yellow) > 300, 'no "Game saved." caption after F5')


def quick_load(game, scene):
    """F9 → Yes: the loading screen builds the saved game again."""
    since = game.log_count()
    game.key('F9')
    wait_window(game, 'load-question.png', 'F9 did not ask to load the saved game')
    game.key('Return')
    game.wait_log(CONTINUE, since=since)
    return wait_built(game, since, scene, 'loaded-game.png')


@flow
def quick_save_load(options):
    """F9 without a save says so; F5 saves with its caption and log line; F9 → No goes on; F9 → Yes puts the player
    back on the saved tile with the saved health."""
    game = city_game(options)
    try:
        game.key('7')  # no traffic
        expect(not os.path.exists(game.save) and not os.path.exists(game.quick_save),
               'a new game left a save before anything happened')
        since = game.log_count()
        before = game.picture('before-f9.png', settle=0)
        game.key('F9')
        game.wait_picture('nothing-to-load.png', lambda picture: picture.differs(before, CAPTION) > 100,
                          'F9 without a saved game said nothing')
        expect(window_box(game.picture('nothing-to-load-window.png')) is None, 'F9 without a saved game asked')

        for health in (90, 80, 70, 60):
            game.key('bracketleft')
            game.wait_log(rf'\[Scene\] \[debug\] player health {health}$', since=since)
        x, y = game.tile()
        saved_at = game.walk_to((x + 3, y + 2))
        quick_save(game, 'saved.png')
        saved = read_save(game, game.quick_save)
        # The file holds the sprite's place, which lies within a tile of the tile under its middle.
        near = all(abs(value - tile) <= 1 for value, tile in zip(saved['player']['tile'], saved_at))
        expect(near and saved['player']['health'] == 60, f'saved on {saved["player"]["tile"]} with health '
               f'{saved["player"]["health"]}, the player was on {saved_at} with 60')

        # Elsewhere and healed: No to the question changes nothing.
        elsewhere = game.walk_to((saved_at[0] + 6, saved_at[1]))
        for _ in range(4):
            game.key('bracketright')
        game.wait_log(r'\[Scene\] \[debug\] player health 100$', since=since)
        wait_health_colour(game, 'healed.png', 'green')
        since = game.log_count()
        game.key('F9')
        question, box = wait_window(game, 'load-question-no.png', 'F9 with a saved game did not ask')
        game.key('Down', 'Return')
        wait_no_window(game, 'load-refused.png', 'the question stayed after No')
        expect(game.find_log(r'changing to screen', since) is None and game.tile() == elsewhere,
               'No to loading left the game')

        quick_load(game, 'Zarvello')
        expect(game.tile() == saved_at, f'loaded on {game.tile()}, saved on {saved_at}')
        wait_health_colour(game, 'loaded-health.png', 'yellow')
        expect(game.count_log(r'entering scene', since) == 1, 'another scene was entered on the way')
        expect(game.find_log(r'game saved to', since) is None, 'the game saved itself over the save it loads')
        # Last, so that everything above is known to work when this fails.
        expect(text_inside(question, box), f'the question F9 asks runs out of its window (see {question.path})')
    finally:
        game.stop()


# Files that are no saved game, the reason the game gives for each and the answer to "Continue your saved game?"
# (Escape keeps the saved game too). The deep one once crashed every Continue; it is refused while it is parsed.
DEEP = 150000
BROKEN_SAVES = [
    ('not-json', '{"version": 1, "scene": "Zarvello", "player": ', 'the file is not valid JSON', 'Return'),
    ('deeply-nested', json.dumps({
        'version': 1, 'scene': 'Zarvello',
        'player': {'tile': [20, 20], 'facing': 2, 'health': 100, 'cash': 40, 'inventory': []},
        'clock': 180174000000000, 'scenes': {}, 'traffic': True, 'collisions': True,
        'scriptState': {'deep': 'DEEP'}}).replace('"DEEP"', '[' * DEEP + ']' * DEEP),
     'it is nested deeper than 64 levels', 'Escape'),
]


@flow
def corrupt_save(options):
    """A save that cannot be used, continued from Play Game: it is kept as .bad-<time>, a window tells why and a new game
    runs in the city, which saves a good game again."""
    start = SceneMap(options.resources, 'Zarvello').start()
    for name, text, reason, answer in BROKEN_SAVES:
        game = at_intro(options)
        try:
            with open(game.save, 'w') as stream:
                stream.write(text)
            ask_to_continue(game, f'{name}-question.png')
            since = game.log_count()
            game.key(answer)
            game.wait_log(CONTINUE, since=since)
            refused = game.wait_log(r'\[Engine\] \[error\] the saved game .* could not be loaded', since=since,
                                    timeout=60)
            expect(f"the saved game '{game.save}' could not be loaded: {reason}" in refused,
                   f'{name}: the refusal does not say why: {refused}')
            message, box = wait_window(game, f'{name}-message.png',
                                       f'{name}: no window says why the saved game was not loaded')
            expect(text_inside(message, box), f'{name}: the message runs out of its window (see {message.path})')
            expect(not os.path.exists(game.save), f'{name}: the broken save is still offered')
            # Kept as .bad-<UTC time>, beside any kept before.
            kept = glob.glob(glob.escape(game.save) + '.bad-*')
            expect(len(kept) == 1 and re.fullmatch(r'.*\.bad-\d{8}T\d{6}Z', kept[0]) is not None,
                   f'{name}: the broken save was not set aside as .bad-<time>: {kept}')
            with open(kept[0]) as stream:
                expect(stream.read() == text, f'{name}: the broken save was not kept as it was')
            game.key('space')
            wait_no_window(game, f'{name}-message-closed.png', f'{name}: the window stayed after Space')
            game.wait_log(rf"player on tile \({start[0]}, {start[1]}\) of scene 'Zarvello'", since=since)
            expect(game.count_log(r'entering scene', since) == 1, f'{name}: another scene was entered')

            since = game.log_count()
            game.close_window()
            expect(game.wait_exit() == 0, f'{name}: the new game did not end cleanly')
            game.wait_log(saved_line(game), since=since)
            expect(read_save(game)['player']['tile'] == list(start), f'{name}: the new game saved another place')
        finally:
            game.stop()


GAME_OVER = r'\[Engine\] \[info\] changing to screen 50'


def wait_caption(game, name, before, message):
    return game.wait_picture(name, lambda picture: picture.differs(before, CAPTION) > 100
                             and picture.count(CAPTION, is_yellow) > 300, message)


def save_into_slot(game, slot, name):
    """F8 → the slot (1 to 3, the rows of the window); the slot's file is written and the caption says so."""
    before = game.picture(name.replace('.png', '-before.png'), settle=0)
    since = game.log_count()
    game.key('F8')
    wait_window(game, name.replace('.png', '-window.png'), 'F8 opened no window of slots')
    game.key(*(['Down'] * (slot - 1)), 'Return')
    game.wait_log(saved_line(game, game.slots[slot]), since=since)
    wait_no_window(game, name.replace('.png', '-closed.png'), 'the window of slots stayed open')
    wait_caption(game, name, before, f'no caption after saving into slot {slot}')
    return read_save(game, game.slots[slot])


@flow
def death_trap(options):
    """F5 at full health somewhere safe; later, with health 10 in the middle of the road, F8 into slot 1 (a newer
    save, marked unsafe) and a car until Game Over. Play Game → Continue puts the player back where F5 was pressed
    with full health, not in the road where they died."""
    game = at_intro(options)
    try:
        since = game.log_count()
        game.key('Return')
        wait_built(game, since, 'Zarvello', 'new-game.png')
        roads = RoadMask(options.resources)
        city = SceneMap(options.resources, 'Zarvello')
        safe_tile = game.tile()
        expect(not roads.is_road(safe_tile) and not roads.is_road((safe_tile[0], safe_tile[1] + 1)),
               f'the city starts the player in the road on {safe_tile}')
        quick_save(game, 'safe-save.png')
        safe = read_save(game, game.quick_save)
        expect(safe['safe'] is True and safe['player']['health'] == 100, f'the quick save: {safe["player"]}, '
               f'safe: {safe.get("safe")}')

        # Into the road with collisions off, down to health 10, saved there into slot 1.
        game.key('v')
        spots = lane_spots(city, roads, game.tile())
        expect(spots, 'no lane next to an entry point')
        game.walk_to(spots[0])
        since = game.log_count()
        for _ in range(9):
            game.key('bracketleft')
        game.wait_log(r'\[Scene\] \[debug\] player health 10$', since=since)
        trapped = save_into_slot(game, 1, 'trap-save.png')
        expect(trapped['safe'] is False and trapped['player']['health'] == 10,
               f'the save in the road: {trapped["player"]}, safe: {trapped.get("safe")}')

        # Collisions on: wait in the lanes for a car, closing the warning of the first hit, until the game is over.
        since = game.log_count()
        game.key('v')
        over = None
        hits = 0
        for spot in spots[:6]:
            try:
                game.walk_to(spot)
            except E2EFailure:
                # A car on the way stops the walk: its warning window holds the game, or the game is over.
                if game.count_log(r'player health \d+$', since) == hits:
                    raise
            end = time.time() + 30
            while over is None and time.time() < end:
                time.sleep(0.5)
                over = game.find_log(GAME_OVER, since)
                if over is None and game.count_log(r'player health \d+$', since) > hits:
                    hits = game.count_log(r'player health \d+$', since)
                    # The warning window of the first hit holds the game until it is closed: by Escape, as a
                    # Space let go would leave the game-over screen that may come next before it is seen.
                    warned = game.picture(f'hit-{hits}.png', settle=0.3)
                    if window_box(warned) is not None:
                        game.key('Escape')
            if over is not None:
                break
        expect(over is not None, f'no car ended the game on {spots[:6]}')
        game.wait_picture('game-over.png', lambda picture: picture.count((300, 30, 980, 230), is_red) > 2000,
                          'no red "Game Over" title')
        game.key('space')
        game.wait_log(r'\[Engine\] \[info\] changing to screen 20', since=since)
        wait_intro(game, 'intro-again.png')

        ask_to_continue(game, 'continue-question.png')
        since = game.log_count()
        game.key('Return')
        game.wait_log(CONTINUE, since=since)
        wait_built(game, since, 'Zarvello', 'continued.png')
        expect(game.tile() == safe_tile, f'continued on {game.tile()}, the safe save was made on {safe_tile}')
        wait_health_colour(game, 'continued-health.png', 'green')
        expect(game.find_log(GAME_OVER, since) is None, 'the continued game was over again')
        # What the continued game holds, saved again: the safe save's health.
        quick_save(game, 'continued-save.png')
        again = read_save(game, game.quick_save)
        expect(again['player']['health'] == 100, f'continued with health {again["player"]["health"]}')
    finally:
        game.stop()


@flow
def load_window(options):
    """F8 saves into slot 2; F8 on it again asks first, and No keeps it; F7 lists the slots and loads slot 2 onto its
    tile; from the intro, Continue's question → Load… → slot 2 does too, though the autosave is newer."""
    game = city_game(options)
    try:
        game.key('7')  # no traffic
        x, y = game.tile()
        saved_at = game.walk_to((x + 3, y + 2))
        saved = save_into_slot(game, 2, 'slot-2.png')
        near = all(abs(value - tile) <= 1 for value, tile in zip(saved['player']['tile'], saved_at))
        expect(near and saved['scene'] == 'Zarvello', f'slot 2 holds {saved["scene"]} {saved["player"]["tile"]}, '
               f'the player was on {saved_at}')
        expect(not os.path.exists(game.slots[1]) and not os.path.exists(game.slots[3]), 'F8 wrote another slot')

        elsewhere = game.walk_to((saved_at[0] + 6, saved_at[1]))
        since = game.log_count()
        game.key('F8')
        wait_window(game, 'slot-2-again.png', 'F8 opened no window of slots')
        game.key('Down', 'Return')
        wait_window(game, 'overwrite-question.png', 'saving over slot 2 did not ask')
        game.key('Down', 'Return')
        wait_no_window(game, 'overwrite-refused.png', 'the question stayed after No')
        expect(game.find_log(r'game saved to', since) is None and read_save(game, game.slots[2]) == saved,
               'No to saving over slot 2 saved over it')

        # The load window: the autosave, the quick save, then slots 1 to 3.
        game.key('F7')
        listed, box = wait_window(game, 'load-window.png', 'F7 opened no load window')
        expect(text_inside(listed, box), f'the load window\'s rows run out of it (see {listed.path})')
        game.key('Down', 'Down', 'Down', 'Return')
        game.wait_log(CONTINUE, since=since)
        wait_built(game, since, 'Zarvello', 'loaded.png')
        expect(game.tile() == saved_at, f'loaded on {game.tile()}, slot 2 was saved on {saved_at}')
        expect(game.find_log(r'game saved to', since) is None, 'the game saved itself on the way to loading')

        # Left elsewhere, the autosave is the newest save; Load… still loads slot 2.
        game.walk_to(elsewhere)
        since = game.log_count()
        game.close_window()
        expect(game.wait_exit() == 0, 'the game did not end cleanly')
        game.wait_log(saved_line(game), since=since)
    finally:
        game.stop()

    game = at_intro(options, keep_save=True)
    try:
        ask_to_continue(game, 'continue-question.png')
        game.key('Down', 'Down', 'Return')
        wait_window(game, 'intro-load-window.png', 'Load… opened no load window')
        since = game.log_count()
        game.key('Down', 'Down', 'Down', 'Return')
        game.wait_log(CONTINUE, since=since)
        wait_built(game, since, 'Zarvello', 'intro-loaded.png')
        expect(game.tile() == saved_at, f'Load… → slot 2 put the player on {game.tile()}, slot 2 holds {saved_at}')
    finally:
        game.stop()


# A city script that keeps a text cut inside a character ("Caf" and the first of the two bytes of "é") in
# Game.state beside a good one; its onEnter logs what the state held when the scene was entered.
CUT_WORDS = '''
local enterAsBefore = onEnter
function onEnter(scene)
    Log.info("kept from before: note " .. tostring(Game.state.note) .. ", lastWords "
        .. tostring(Game.state.lastWords ~= nil))
    if enterAsBefore then enterAsBefore(scene) end
    Game.state.lastWords = ("Café au lait"):sub(1, 4)
    Game.state.note = "kept"
end
'''
LEFT_OUT = r"\[Lua\] \[error\] script error: Game\.state\.lastWords: not valid UTF-8, left out of the save$"
PROBLEM = re.compile(r'\[(warning|error|critical)\]')


def unexpected_problems(game):
    """Warnings and errors in the log other than the script error for the cut text."""
    return [line for line in game.log_lines() if PROBLEM.search(line) and not re.search(LEFT_OUT, line)]


@flow
def bad_byte(options):
    """A city script keeps a text cut inside a UTF-8 character in Game.state: F5 logs a script error naming it and
    saves the rest (the story too), leaving the game through the quit menu saves again, and Play Game → Continue
    brings back everything but the cut text."""
    patched = copy.copy(options)
    patched.resources = resource_copy(options)
    with open(os.path.join(patched.resources, 'lua', 'Zarvello.lua'), 'a', encoding='utf-8') as stream:
        stream.write(CUT_WORDS)

    game = at_intro(patched)
    try:
        since = game.log_count()
        game.key('Return')
        wait_built(game, since, 'Zarvello', 'new-game.png')
        game.wait_log(r'kept from before: note nil, lastWords false', since=since)
        game.key('7')  # no traffic
        since = game.log_count()
        quick_save(game, 'saved.png')
        expect(game.find_log(LEFT_OUT, since), 'F5 logged no script error naming Game.state.lastWords:\n'
               + game.tail())
        with open(game.quick_save, 'rb') as stream:
            expect(b'Caf' not in stream.read(), 'the quick save holds the cut text')
        state = read_save(game, game.quick_save)['scriptState']
        expect(state.get('note') == 'kept', f'the quick save lost Game.state.note: {state}')
        expect('lastWords' not in state, f'the quick save holds the cut text: {state}')
        expect(state.get('welcomed') is True, f'the quick save lost the city\'s welcome: {state}')
        # The main quest's progress is saved beside the cut text.
        story = state.get('story')
        expect(isinstance(story, dict) and 'step' in story, f'the quick save lost the main quest: {state}')

        since = game.log_count()
        game.key('Escape', 'Down', 'Down', 'Return')
        expect(game.wait_exit() == 0, 'quitting from the quit menu did not end the game cleanly')
        game.wait_log(saved_line(game), since=since)
        expect(game.find_log(LEFT_OUT, since), 'saving on the way out logged no script error for the cut text')
        left = read_save(game)['scriptState']
        expect(left.get('note') == 'kept' and 'lastWords' not in left and left.get('story') == story,
               f'the save made on leaving holds {left}, the quick save {state}')
        problems = unexpected_problems(game)
        expect(not problems, 'the first game logged other problems:\n' + '\n'.join(problems))
    finally:
        game.stop()
    os.replace(os.path.join(options.out, 'game.log'), os.path.join(options.out, 'game-1.log'))

    game = at_intro(patched, keep_save=True)
    try:
        ask_to_continue(game, 'continue-question.png')
        since = game.log_count()
        game.key('Return')
        game.wait_log(CONTINUE, since=since)
        wait_built(game, since, 'Zarvello', 'continued.png')
        game.wait_log(r'kept from before: note kept, lastWords false', since=since)
        # Saved again, the continued game holds the same story.
        quick_save(game, 'saved-again.png')
        again = read_save(game, game.quick_save)['scriptState']
        kept = ('story', 'welcomed', 'note')
        expect([again.get(key) for key in kept] == [state.get(key) for key in kept] and 'lastWords' not in again,
               f'the continued game saved {again}, the first game {state}')
        problems = unexpected_problems(game)
        expect(not problems, 'the continued game logged other problems:\n' + '\n'.join(problems))
    finally:
        game.stop()
