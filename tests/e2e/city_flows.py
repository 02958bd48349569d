"""Flows in the running game: walking and running, a building and back, items and the inventory, the cheat menu,
health down to game over, the tutorial and the traffic. Each starts the game straight in the city."""
import copy
import json
import os
import re
import shutil
import time

from dzharness import (CAPTION, HUD_HEALTH, HUD_ZONE, TILE_LINE, E2EFailure, RoadMask, SceneMap, city_game, expect,
                       flow, is_green, is_red, is_white, is_yellow, stamp, window_box)

SOUND = r"\[Audio\] \[trace\] playing audio '{}'"
GREEN = 'green'


def health_colour(picture):
    """Which colour the HUD's health line is drawn in: 'green', 'yellow', 'red' or None."""
    counts = {
        'green': picture.count(HUD_HEALTH, is_green),
        'yellow': picture.count(HUD_HEALTH, is_yellow),
        'red': picture.count(HUD_HEALTH, is_red),
    }
    colour, count = max(counts.items(), key=lambda entry: entry[1])
    return colour if count > 100 else None


def wait_health_colour(game, name, colour):
    return game.wait_picture(name, lambda picture: health_colour(picture) == colour,
                             f'the HUD never showed the health in {colour}')


def no_traffic(game):
    """Key 7 stops the traffic; before the first cars come at 5 s that keeps the streets empty."""
    game.key('7')


def tile_lines(game, since):
    return [(line, tuple(int(v) for v in TILE_LINE.search(line).groups()[:2]))
            for line in game.find_all(TILE_LINE.pattern, since)]


def stride(game, key, modifier=None, lines=6, timeout=30):
    """Holds an arrow key (with a modifier) until the player has been logged on `lines` new tiles.

    Returns the tiles in order and the tiles per second between the first and the last."""
    since = game.log_count()
    if modifier:
        game.keydown(modifier)
    game.keydown(key)
    try:
        game.wait_log(TILE_LINE.pattern, since=since, timeout=timeout)
        end = time.time() + timeout
        while len(tile_lines(game, since)) < lines:
            expect(time.time() < end, f'{key} brought the player over {len(tile_lines(game, since))} tiles only')
            time.sleep(0.02)
    finally:
        game.keyup(key)
        if modifier:
            game.keyup(modifier)
    game.wait_still()
    found = tile_lines(game, since)[:lines]
    seconds = max(stamp(found[-1][0]) - stamp(found[0][0]), 0.001)
    return [tile for _, tile in found], (len(found) - 1) / seconds


def zone_name(city, tile):
    zone = city.zone_at(tile)
    return zone['name'] if zone else ''


@flow
def walking(options):
    """The arrows walk tile by tile with the zone's name on the HUD; left Shift runs; Num0 shows the debug line."""
    game = city_game(options)
    try:
        no_traffic(game)
        city = SceneMap(options.resources, 'Zarvello')
        start = game.tile()
        expect(start == city.start(), f'the player started on {start}, the map says {city.start()}')
        first = game.picture('start.png', settle=0)
        expect(len(first.matching(HUD_ZONE, is_white)) > 100, 'no zone name on the HUD at the start')

        # A walking step is 16 pixels, half a tile: the player is logged on every tile of the way.
        walked, walk_speed = stride(game, 'Right', lines=6)
        steps = [b[0] - a[0] for a, b in zip(walked, walked[1:])]
        expect(walked[0][0] > start[0] and steps == [1] * len(steps) and {y for _, y in walked} == {start[1]},
               f'walking right went over {walked}')
        # A running step is 36 pixels, more than a tile: every step reaches a new tile and some skip one. This
        # holds however slowly a busy machine draws, unlike a speed.
        ran, run_speed = stride(game, 'Left', modifier='Shift_L', lines=20)
        steps = [a[0] - b[0] for a, b in zip(ran, ran[1:])]
        expect(all(step in (1, 2) for step in steps) and steps.count(2) >= 1,
               f'running left did not skip tiles: {ran}')
        expect(ran[-1][0] - ran[0][0] <= -20, f'running left went over {ran}')
        print(f'walking {walk_speed:.1f} tiles/s, running {run_speed:.1f} tiles/s')

        # Walk into the next zone along the row; its name replaces the old one on the HUD.
        here = game.tile()
        name = zone_name(city, here)
        target = next(((x, here[1]) for x in range(here[0] + 1, 190) if zone_name(city, (x, here[1])) != name),
                      None)
        expect(target is not None, f'no other zone right of {here}')
        game.walk_to((target[0] - 1, target[1]))
        before = game.picture('zone-before.png', settle=0)
        game.walk_to(target)

        def zone_changed(picture):
            return len(before.matching(HUD_ZONE, is_white) ^ picture.matching(HUD_ZONE, is_white)) > 150
        game.wait_picture('zone-after.png', zone_changed,
                          f'the zone name on the HUD did not change from "{name}" to "{zone_name(city, target)}"')

        # The debug line at the bottom comes and goes with Num0.
        plain = game.picture('debug-off.png', settle=0)
        band = (0, 680, 900, 720)
        game.key('0')
        game.wait_picture('debug-on.png', lambda picture: picture.differs(plain, band) > 300,
                          'Num0 showed no debug line')
        game.key('0')
        game.wait_picture('debug-off-again.png', lambda picture: picture.differs(plain, band) < 100,
                          'the second Num0 left the debug line on screen')
    finally:
        game.stop()


@flow
def building(options):
    """Space on Euclid House's door goes in, Space on the way out comes back to the same spot."""
    game = city_game(options)
    try:
        city = SceneMap(options.resources, 'Zarvello')
        _, tiles = city.door('EuclidHouse')
        here = game.tile()
        entrance = min(tiles, key=lambda t: abs(t[0] - here[0]) + abs(t[1] - here[1]))
        game.walk_to(entrance)
        game.picture('at-the-door.png')

        since = game.log_count()
        game.key('space')
        game.wait_log(r"\[Scene\] \[debug\] exiting scene 'Zarvello'", since=since)
        game.wait_log(r"\[Scene\] \[debug\] entering scene 'EuclidHouse'", since=since)
        house = SceneMap(options.resources, 'EuclidHouse')
        _, ways_out = house.door('Zarvello')
        wait_health_colour(game, 'inside.png', GREEN)  # the HUD goes along into the house
        entered = game.find_all(r"player on tile \(\d+, \d+\) of scene 'EuclidHouse'", since)
        expect(len(entered) == 1 and game.tile('EuclidHouse') == house.start(),
               f'the player did not start on the house\'s start tile {house.start()}: {entered}')
        here = game.tile('EuclidHouse')
        game.walk_to(min(ways_out, key=lambda t: abs(t[0] - here[0]) + abs(t[1] - here[1])))

        since = game.log_count()
        game.key('space')
        game.wait_log(r"\[Scene\] \[debug\] exiting scene 'EuclidHouse'", since=since)
        game.wait_log(r"\[Scene\] \[debug\] entering scene 'Zarvello'", since=since)
        expect(game.count_log(r'\[Scene\] \[debug\] (entering|exiting) scene', since) == 2, 'more scene changes')
        wait_health_colour(game, 'back.png', GREEN)
        # Back on the door tile the player left from: one step down is the tile below the door.
        expect(not game.find_all(TILE_LINE.pattern, since), 'the player came back on another tile')
        below = (game.tile('Zarvello')[0], game.tile('Zarvello')[1] + 1)
        expect(game.tile('Zarvello') == entrance, f'the last city tile was {game.tile("Zarvello")}')
        since = game.log_count()
        game.walk('Down', lambda tile: tile != entrance)
        first = tile_lines(game, since)[0][1]
        expect(first == below, f'walking down from the door reached {first}, not {below}')
    finally:
        game.stop()


@flow
def pickup_inventory(options):
    """A picks up the police badge with its sound and caption; I then shows it in the inventory window."""
    game = city_game(options)
    try:
        no_traffic(game)
        city = SceneMap(options.resources, 'Zarvello')
        # Nothing carried yet: I says so under the HUD and opens no window.
        before = game.picture('before-i.png', settle=0)
        game.key('i')
        empty = game.wait_picture(
            'no-items.png',
            lambda picture: picture.count(CAPTION, is_yellow) > 300 and picture.differs(before, CAPTION) > 100,
            'no "You have no items" caption')
        expect(window_box(empty) is None, 'an inventory window opened without items')

        badge = city.items('police_badge')[0]
        game.walk_to((badge[0], badge[1] - 2))
        # Creep onto the badge (right Shift: one pixel a step), trying A on the way, until the feet touch it.
        since = game.log_count()
        picked = SOUND.format('sounds/pickup.wav')
        game.keydown('Shift_R')
        game.keydown('Down')
        try:
            end = time.time() + 60
            while not game.find_log(picked, since) and game.tile()[1] <= badge[1] + 1 and time.time() < end:
                game.key('a', pause=0.2)
        finally:
            game.keyup('Down')
            game.keyup('Shift_R')
        expect(game.find_log(picked, since), f'no pickup sound near the badge at {badge}; the player is on '
                                             f'{game.tile()}')
        game.wait_still()
        # It is gone from the street: A again picks up nothing.
        since = game.log_count()
        game.key('a', 'i')
        inventory = game.wait_picture('inventory.png', lambda picture: window_box(picture) is not None,
                                      'no inventory window')
        expect(not game.find_log(picked, since), 'the badge was picked up twice')
        box = window_box(inventory)
        expect(abs((box[1] + box[3]) / 2 - 360) < 12, f'the inventory is not centred: {box}')
        expect(box[3] - box[1] < 200, f'the inventory with one kind of item is not the small one: {box}')
        # The one entry is selected: yellow, next to the yellow arrow.
        selected = inventory.count(box, is_yellow)
        expect(selected > 150, f'no highlighted entry in the inventory ({selected} pixels)')
        game.key('space')
        game.wait_picture('inventory-closed.png', lambda picture: window_box(picture) is None,
                          'the inventory stayed open')
    finally:
        game.stop()


def wait_window(game, name, message, where=lambda box: True):
    """Waits for a modal window whose frame satisfies where(box); returns the picture and the box."""
    picture = game.wait_picture(name, lambda shot: window_box(shot) is not None and where(window_box(shot)),
                                message)
    return picture, window_box(picture)


def wait_no_window(game, name, message):
    return game.wait_picture(name, lambda shot: window_box(shot) is None, message)


def at_bottom(box):
    return box[3] > 690


@flow
def cheat_menu(options):
    """Num9: Escape chooses nothing, "Restore all health" heals, "Obtain all items" fills the inventory."""
    game = city_game(options)
    try:
        no_traffic(game)
        since = game.log_count()
        game.key('bracketleft', 'bracketleft', 'bracketleft', 'bracketleft')
        game.wait_log(r'\[Scene\] \[debug\] player health 60$', since=since)
        wait_health_colour(game, 'hurt.png', 'yellow')

        game.key('9')
        wait_window(game, 'cheat-menu.png', 'no cheat menu at the bottom', at_bottom)
        game.key('Escape')
        wait_no_window(game, 'cheat-menu-closed.png', 'Escape left the cheat menu open')

        game.key('9', 'Down', 'Return')
        game.wait_log(r'\[Scene\] \[debug\] player health 100$', since=since)
        wait_health_colour(game, 'healed.png', GREEN)
        expect(game.count_log(r'player health', since) == 5, 'Escape in the cheat menu changed the health')

        since = game.log_count()
        game.key('9', 'Return')
        game.wait_log(SOUND.format('sounds/selector3.wav'), since=since)
        game.key('i')
        # Ten kinds of item or more make the inventory window 700 pixels high.
        wait_window(game, 'all-items.png', 'no tall inventory window after the cheat',
                    lambda box: box[3] - box[1] > 650)
        game.key('space')
        wait_no_window(game, 'all-items-closed.png', 'the inventory stayed open')
    finally:
        game.stop()


@flow
def health_to_game_over(options):
    """"[" takes 10 health at a time; the HUD turns yellow, then red; at 0 the game is over; Space: the intro."""
    game = city_game(options)
    try:
        no_traffic(game)
        since = game.log_count()
        for health in range(90, -10, -10):
            game.key('bracketleft')
            game.wait_log(rf'\[Scene\] \[debug\] player health {health}$', since=since)
            colour = {70: GREEN, 60: 'yellow', 30: 'red'}.get(health)
            if colour:
                wait_health_colour(game, f'health-{health}.png', colour)
        game.wait_log(r'\[Engine\] \[info\] changing to screen 50', since=since)
        game.wait_picture('game-over.png', lambda picture: picture.count((300, 30, 980, 230), is_red) > 2000,
                          'no red "Game Over" title')
        game.key('space')
        game.wait_log(r'\[Engine\] \[info\] changing to screen 20', since=since)
    finally:
        game.stop()


@flow
def tutorial(options):
    """End opens the tutorial at the bottom; Space pages through its seven messages and closes it."""
    game = city_game(options)
    try:
        no_traffic(game)
        game.key('End')
        first, box = wait_window(game, 'tutorial-1.png', 'no tutorial window at the bottom', at_bottom)
        pages = [first]
        inner = (box[0] + 10, box[1] + 10, box[2] - 10, box[3] - 10)
        for page in range(2, 8):
            game.key('space')
            previous = pages[-1]
            pages.append(game.wait_picture(
                f'tutorial-{page}.png',
                lambda picture: window_box(picture) == box and picture.differs(previous, inner) > 100,
                f'page {page} of the tutorial never showed in the same window'))
        game.key('space')
        wait_no_window(game, 'tutorial-closed.png', 'the tutorial stayed after its last page')
        # F1 opens it too; Escape skips it.
        game.key('F1')
        wait_window(game, 'tutorial-again.png', 'F1 did not open the tutorial', lambda found: found == box)
        game.key('Escape')
        wait_no_window(game, 'tutorial-skipped.png', 'Escape did not skip the tutorial')
    finally:
        game.stop()


def map_marker(picture, box):
    """The centre of the city map's red player marker inside box, or None."""
    spots = picture.matching(box, lambda r, g, b: (r, g, b) == (230, 30, 30))
    if len(spots) < 40:
        return None
    return (sum(x for x, _ in spots) / len(spots), sum(y for _, y in spots) / len(spots))


@flow
def city_map(options):
    """M shows the whole city with the player's place on it; any key closes it, and walking moves the marker."""
    game = city_game(options)
    try:
        no_traffic(game)
        game.key('m')
        shown, box = wait_window(game, 'map.png', 'M showed no map over the window',
                                 lambda found: found[2] - found[0] > 1200 and found[3] - found[1] > 640)
        first = map_marker(shown, box)
        expect(first is not None, 'the map shows no marker for the player')
        game.key('a')
        wait_no_window(game, 'map-closed.png', 'a key did not close the map')

        # Six tiles to the right (on the map a tile is a few pixels), then the map again.
        stride(game, 'Right', lines=6)
        game.key('m')
        again, box = wait_window(game, 'map-again.png', 'M did not show the map again',
                                 lambda found: found[2] - found[0] > 1200)
        moved = map_marker(again, box)
        expect(moved is not None and moved[0] > first[0] + 10 and abs(moved[1] - first[1]) < 3,
               f'the marker went from {first} to {moved} after the player walked right')
        game.key('Escape')
        wait_no_window(game, 'map-closed-again.png', 'Escape did not close the map')
        expect(game.running(), 'the game ended with the map')
    finally:
        game.stop()


def city_starting(options, place):
    """A game in a copy of the resource folder whose city map starts the player where place(city map) says."""
    folder = os.path.join(options.out, 'Resources')
    shutil.rmtree(folder, ignore_errors=True)
    shutil.copytree(options.resources, folder)
    city_file = os.path.join(folder, 'maps', 'Zarvello.json')
    with open(city_file) as stream:
        city = json.load(stream)
    city['player']['start'], city['player']['state'] = place(city)
    with open(city_file, 'w') as stream:
        json.dump(city, stream)
    patched = copy.copy(options)
    patched.resources = folder
    return city_game(patched)


@flow
def talk_beside(options):
    """The hot dog vendor blocks the way; A talks to him from the tile in front of him."""
    vendor = {}

    def below_the_vendor(city):
        vendor.update(city['items']['hotdog_vendor']['instances'][0])
        return {'x': vendor['x'], 'y': vendor['y'] + 2}, 'up'

    game = city_starting(options, below_the_vendor)
    try:
        no_traffic(game)
        # A second of Up would carry the player five tiles; the vendor stops it at his feet.
        game.keydown('Up')
        time.sleep(1.0)
        game.keyup('Up')
        game.wait_still()
        _, y = game.tile()
        expect(y >= vendor['y'] + 1, f'the player walked onto the vendor (tile row {y}, vendor on row {vendor["y"]})')
        game.key('a')
        wait_window(game, 'vendor.png', 'A beside the vendor did not talk to him')
        game.key('Escape')
        wait_no_window(game, 'vendor-closed.png', 'the vendor\'s question stayed open')
    finally:
        game.stop()


@flow
def wall_stop(options):
    """In the hospital the player walks up until the reception counter stops the feet, and no further."""
    def at_the_hospital_door(city):
        door = next(z for z in city['zones'] if z.get('transition', {}).get('scene') == 'Hospital')
        x, y = (int(float(v)) for v in door['rects'][0].split(',')[:2])
        return {'x': x, 'y': y}, 'up'

    game = city_starting(options, at_the_hospital_door)
    try:
        no_traffic(game)
        game.key('space')
        game.wait_log(r"entering scene 'Hospital'", timeout=20)
        game.wait_log(r"player on tile \(\d+, \d+\) of scene 'Hospital'", timeout=10)
        hospital = SceneMap(options.resources, 'Hospital')
        counter = next(rect for rect in hospital.json['blocked'] if rect.startswith('14,5,'))
        row = int(counter.split(',')[1])
        # Three seconds of Up would carry the player across the whole room.
        game.keydown('Up')
        time.sleep(3.0)
        game.keyup('Up')
        _, y = game.wait_still()
        expect(y >= row, f'the player walked through the counter on row {row} to row {y}')
        expect(y <= row + 2, f'the player stopped on row {y}, short of the counter on row {row}')
    finally:
        game.stop()


def lane_spots(city, roads, near):
    """Road tiles where cars come by: a few tiles into the map from each entry point, nearest first."""
    spots = []
    for entry in city.json['vehicles']['edges']:
        x, y, direction = (part.strip() for part in entry.split(',')[:3])
        dx, dy = {'right': (1, 0), 'left': (-1, 0), 'down': (0, 1), 'up': (0, -1)}[direction]
        spot = (int(x) + 3 * dx, int(y) + 3 * dy)
        if roads.is_road(spot):
            spots.append(spot)
    return sorted(spots, key=lambda t: abs(t[0] - near[0]) + abs(t[1] - near[1]))


def off_road(roads, tile):
    """The arrow key that leaves the road soonest from a tile."""
    x, y = tile
    for distance in range(1, 10):
        for key, (dx, dy) in (('Left', (-1, 0)), ('Right', (1, 0)), ('Up', (0, -1)), ('Down', (0, 1))):
            if not roads.is_road((x + distance * dx, y + distance * dy)):
                return key
    raise E2EFailure(f'no way off the road from {tile}')


@flow
def traffic(options):
    """Cars come after 5 s; one that hits the player honks, costs health and shows the warning window."""
    game = city_game(options)
    try:
        city = SceneMap(options.resources, 'Zarvello')
        roads = RoadMask(options.resources)
        # The game's clock starts after this line, so nothing may come earlier than 5 s after it.
        started = stamp(game.find_log(r'\[Engine\] \[info\] changing to screen 40'))
        horns = '|'.join(re.escape(kind['horn']) for kind in city.json['vehicles']['assets'])
        since = game.log_count()
        game.key('bracketleft', 'bracketleft', 'bracketleft')  # health 70: still green, one hit makes it yellow
        game.wait_log(r'player health 70', since=since)
        # Walk to the road with collisions off, then switch them on and wait there.
        game.key('v')
        spots = lane_spots(city, roads, game.tile())
        expect(spots, 'no lane next to an entry point')
        # Cars come in at nine entries, only every fifth second and up to a cap, so one lane spot sees no car
        # for 30 s about a quarter of the time; six spots in turn all stay empty only once in thousands of runs.
        horn = None
        tried = spots[:6]
        for spot in tried:
            game.walk_to(spot)
            since = game.log_count()
            game.key('v')
            try:
                horn = game.wait_log(SOUND.format(f'sounds/({horns})\\.wav'), since=since, timeout=30)
                break
            except E2EFailure:
                game.key('v')
        expect(horn is not None, f'no car hit the player on {tried}')
        # Each new vehicle makes its horn ready: the first did so once the game had run for 5 s.
        spawned = game.find_log(rf"\[Audio\] \[trace\] caching audio 'sounds/({horns})\.wav'")
        expect(stamp(spawned) - started >= 5.0, f'a vehicle came before 5 s: {spawned}')
        game.wait_log(r'\[Scene\] \[debug\] player health \d+', since=since)
        hurt, _ = wait_window(game, 'hit.png', 'no warning window at the bottom after the first hit', at_bottom)
        expect(health_colour(hurt) == 'yellow', 'the HUD does not show the lost health')
        health = int(game.find_all(r'player health \d+', since)[-1].rsplit(' ', 1)[1])
        expect(health < 70, f'health {health} after the hit')
        game.key('space')
        wait_no_window(game, 'after-hit.png', 'the warning window stayed')
        # The game goes on: the player can walk off the road.
        since = game.log_count()
        game.walk(off_road(roads, game.tile()), lambda tile: not roads.is_road(tile), timeout=10)
        expect(game.find_all(TILE_LINE.pattern, since), 'the player could not walk after the hit')
    finally:
        game.stop()


@flow
def two_cars_one_hit(options):
    """Two cars side by side reach the player at the same moment: one horn, one loss of health, one warning."""
    def between_two_lanes(city):
        # Only the two eastbound lanes of Central Avenue bring cars, both at once from the west edge; the player
        # stands across both right where they come in, so neither can miss (cars drive at speeds of their own).
        lanes = [edge for edge in city['vehicles']['edges'] if edge.replace(' ', '').endswith(',right')]
        x, y = (int(v) for v in lanes[0].split(',')[:2])
        city['vehicles']['edges'] = [f'{x},{y},right', f'{x},{y + 1},right']
        return {'x': x + 1, 'y': y}, 'left'

    game = city_starting(options, between_two_lanes)
    try:
        city = SceneMap(game.resources, 'Zarvello')
        horns = '|'.join(re.escape(kind['horn']) for kind in city.json['vehicles']['assets'])
        since = game.log_count()
        # Both cars come in the same frame once the game has run for 5 s.
        game.wait_log(r'player health \d+', since=since, timeout=30)
        wait_window(game, 'hit.png', 'no warning window after the hit', at_bottom)
        game.key('space')
        wait_no_window(game, 'after-hit.png', 'the warning window stayed')
        game.wait_log(r'a car ran into the player, who is still getting up', since=since, timeout=5)
        time.sleep(1.5)
        losses = game.find_all(r'player health \d+', since)
        sounds = game.find_all(SOUND.format(f'sounds/({horns})\\.wav'), since)
        expect(len(losses) == 1, f'two cars at once cost {len(losses)} hits: {losses}')
        expect(len(sounds) == 1, f'two cars at once honked {len(sounds)} times')
    finally:
        game.stop()
