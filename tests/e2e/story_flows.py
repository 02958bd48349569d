"""The main quest, "Founders' Day", played from the intro menu's "Play Game" to the credits the way a player plays
it: walking with held arrow keys, Space at doors, A next to the people, Space and Down in the windows, J for the
journal after every step. The game is saved, left and continued once on the way; the quest ends with the festival,
the credits and the intro menu, and the continued game's journal says the story is finished.

Cars drive through the city all along. The walks keep to the pavement and stop at the kerb to look both ways
(nothing may move on the road near the crossing between two screenshots) before running across. A car that hits
the player all the same stops the walk (the first hit of a game shows the warning window, which is closed); one
that hits the player carrying the cake squashes it, and the quest goes back to buying another.

Each step leaves a numbered screenshot in the flow's folder and a line in its summary.txt."""
import os
import re
import shutil
import time

from city_flows import SOUND, at_bottom, wait_no_window
from dzharness import (CANVAS, HUD_CASH, HUD_HEALTH, E2EFailure, SceneMap, expect, flow, is_green, is_red,
                       is_white, is_yellow, window_box)
from front_flows import INTRO, wait_intro
from save_flows import CONTINUE, ask_to_continue, at_intro, read_save, saved_line, wait_built

STEP_DONE = r"\[LuaScript\] \[info\] story: step '{}' done, now '(\w+)'"
FINISHED = r'\[LuaScript\] \[info\] story: finished'
SQUASHED = r'\[LuaScript\] \[info\] story: the cake was squashed'
JOURNAL = re.compile(r'\[LuaScript\] \[debug\] journal: (.*)$')
HEALTH = re.compile(r'\[Scene\] \[debug\] player health (\d+)$')
CASH = re.compile(r'\[Scene\] \[debug\] player cash (-?\d+\.\d\d)$')
PICKUP = SOUND.format('sounds/pickup.wav')
ENTERING = r"\[Scene\] \[debug\] entering scene '{}'"

# The quest's steps in order, with words the journal's goal ("Now: ...") holds while the step is the one to do,
# and words its line under "Done:" holds once it is done. The guest is the judge's first choice: the tortoise.
STEPS = [
    ('wallet', ('wallet', 'Euclid House'), ('Found the wallet', '$20')),
    ('judge', ('Judge Marbleton', 'Courthouse'), ('Hired by Judge Marbleton', 'the tortoise')),
    ('permit', ('festival permit', 'Officer Brody', 'Police Station'), ('Officer Brody', 'permit')),
    ('badge', ('badge', 'Zarvello Park'), ('badge', 'Permit stamped')),
    ('guest', ('Arizona', 'the tortoise', '$40', 'Zarvello Airport'), ('the tortoise', 'Arizona', 'sunburnt')),
    ('doctor', ('Dr. Okafor', 'Hospital'), ('Dr. Okafor', 'fit')),
    ('ranger', ('Ranger Dot', 'Camp Evergreen'), ('Ranger Dot', 'names')),
    ('logbook', ('logbook', 'jetty'), ('logbook', 'names')),
    ('cake', ('cake', '$15', 'Mr. Wong', 'Golden Dragon'), ('cake', 'Mr. Wong')),
    ('deliver', ('cake', 'fountain', 'City Plaza'), ('cake', "Founders' Day")),
]
STEP_IDS = [step for step, _, _ in STEPS]
FINISHED_GOAL = 'The story is finished'
JOURNAL_TITLE = "JOURNAL - Founders' Day"

# What things cost and pay on the way.
START_CASH, WALLET, REWARD, TICKET, NURSE, LOGBOOK_REWARD, CAKE = 40, 20, 30, 40, 25, 15, 15
SUNBURN = 30
# The item types the quest hands out and takes back.
GIVEN = ('festival_permit', 'speech_notes', 'founders_cake')
# A walk may be cut short by this many car hits before the flow gives up.
MOST_HITS = 12
# Looking both ways before a road: how many tiles along it to either side, and how many pixels may change between
# two looks with nothing coming. The screen's top (HUD and caption) is not looked at.
LOOK_ALONG = 10
LOOK_CALM = 600
LOOK_TOP = 135


def window(game, name, message, timeout=15, where=lambda box: True):
    """Waits (bounded) for a modal window whose frame satisfies where(box); returns the picture and the box."""
    picture = game.wait_picture(name, lambda shot: window_box(shot) is not None and where(window_box(shot)),
                                message, timeout=timeout)
    return picture, window_box(picture)


def hud_text(picture):
    """The pixels of the HUD's health and cash figures. The HUD's band is see-through, and a car driving under it
    shows, darkened; the text's own bright colours do not."""
    def lit(r, g, b):
        return is_green(r, g, b) or is_yellow(r, g, b) or is_red(r, g, b) or is_white(r, g, b)
    return picture.matching(HUD_HEALTH, lit), picture.matching(HUD_CASH, lit)


class CarHit(E2EFailure):
    """A car hit the player during a walk."""


class Quest:
    """Plays the quest in a game: walks, talks, reads windows and the journal, and keeps the numbered screenshots
    and what the summary says."""

    def __init__(self, options):
        self.options = options
        self.out = options.out
        self.game = None
        self.maps = {}
        self.shots = []
        self.notes = []
        self.started = time.time()
        self.steps_done = 0
        self.health = 100
        self.cash = float(START_CASH)
        self.hits = 0
        self.squashed = 0
        self.warned = False  # the car warning shows once per game
        self.mark = 0  # the log position up to which health changes are accounted for
        self.last_journal = None
        self.looks = 0  # roads looked at before crossing
        self.waits = 0  # of which had traffic to wait for

    # -- the game -----------------------------------------------------------------------------------------------
    def adopt(self, game):
        """Plays on in `game` (a game started again continues where the last one was left)."""
        self.game = game
        self.warned = False
        self.mark = game.log_count()
        game.interruption = self.interrupt

    def map(self, scene):
        if scene not in self.maps:
            self.maps[scene] = SceneMap(self.options.resources, scene)
        return self.maps[scene]

    def note(self, text):
        self.notes.append(f'{time.time() - self.started:6.1f} s  {text}')
        print(self.notes[-1], flush=True)

    # -- screenshots -------------------------------------------------------------------------------------------
    def shot(self, name, caption, picture=None):
        """A numbered screenshot for the summary: `picture` if one was just taken, else the screen now."""
        file = f'{len(self.shots) + 1:02d}-{name}.png'
        path = os.path.join(self.out, file)
        if picture is None:
            self.game.picture(file, settle=0)
        else:
            shutil.copyfile(picture.path, path)
        self.shots.append((file, caption))
        self.note(f'{file}: {caption}')

    # -- cars ---------------------------------------------------------------------------------------------------
    def interrupt(self, _walk_start):
        """Stops a walk when the health went down since the last look (not only since the walk began: a hit
        between two walks counts too); in the city only a car does that."""
        for line in self.game.find_all(HEALTH.pattern, self.mark):
            if int(HEALTH.search(line).group(1)) < self.health:
                raise CarHit('a car hit the player')

    def recover(self):
        """After a hit: the warning window (on the first hit of a game) is read and closed; the health is what the
        game logged last."""
        game = self.game
        losses = [int(HEALTH.search(line).group(1)) for line in game.find_all(HEALTH.pattern, self.mark)]
        expect(losses, 'recovering from a hit that was never logged')
        self.hits += 1
        expect(self.hits <= MOST_HITS, f'{self.hits} car hits: the walks never got through the traffic')
        expect(losses[-1] > 0, 'a car took the last of the health: game over\n' + game.tail())
        self.note(f'a car hit the player: health {self.health} -> {losses[-1]} (hit {self.hits})')
        if not self.warned:
            try:
                picture, _ = window(game, 'hit.png', 'no warning window', timeout=8, where=at_bottom)
            except E2EFailure:
                picture = None  # already closed by the Space meant for a door or the fountain
            if picture:
                self.shot('car-hit', f'a car hit Dabbo on the way: health {losses[-1]}, the warning window', picture)
                game.key('space')
                wait_no_window(game, 'hit-closed.png', 'the car warning stayed after Space')
            self.warned = True
        game.wait_still(timeout=10)
        self.health = losses[-1]
        self.mark = game.log_count()

    def hit(self):
        """Whether a car hit the player since the last look."""
        try:
            self.interrupt(self.mark)
        except CarHit:
            return True
        return False

    def settle(self):
        """Accounts for a hit that came while the player stood still (a Space for a door would close its warning
        instead)."""
        if self.hit():
            self.recover()

    def walk_to(self, target):
        """Walks to a tile along the planned route, looking both ways before each road; a car's hit costs a new
        start from where the player is."""
        while True:
            try:
                self.walk_route(tuple(target))
                self.settle()
                if self.game.tile() == tuple(target):
                    return
            except CarHit:
                self.recover()

    def walk_route(self, target):
        game = self.game
        place = self.map(game.scene())
        roads = place.roads()
        for corner in place.route(game.tile(), target):
            for kerb, crossing, beyond in self.crossings(game.tile(), corner, roads):
                game.walk_straight(kerb, place)
                self.look_both_ways(place, crossing)
                # Across at a run, to the pavement on the far side.
                game.walk_straight(beyond, place, run_beyond=1)
            game.walk_straight(corner, place)

    @staticmethod
    def crossings(start, end, roads):
        """The roads a straight leg from start to end crosses: for each, the tile before it (where to stop and
        look), its tiles and the tile after it (or its last, at the leg's end). A tile counts as road when the
        feet, on it or the one below, would be on one."""
        (x, y), (tx, ty) = start, end
        line = [(x + step * (1 if tx > x else -1), y) for step in range(1, abs(tx - x) + 1)]
        line += [(tx, y + step * (1 if ty > y else -1)) for step in range(1, abs(ty - y) + 1)]
        found, here, crossing = [], start, []
        for tile in line:
            if tile in roads or (tile[0], tile[1] + 1) in roads:
                if not crossing:
                    kerb = here
                crossing.append(tile)
            elif crossing:
                found.append((kerb, crossing, tile))
                crossing = []
            here = tile
        if crossing:
            found.append((kerb, crossing, crossing[-1]))
        return found

    def look_both_ways(self, place, crossing, timeout=15):
        """At the kerb: waits until no car moves on the stretch of road to cross or some way along it to either
        side (two screenshots a moment apart), as long as `timeout` allows. What moves in place does not count:
        the player's sprite breathes, coins spin."""
        game = self.game
        road, still = self.road_box(place, crossing)
        if road is None:
            return
        still = [(max(road[0], box[0]), max(road[1], box[1]), min(road[2], box[2]), min(road[3], box[3]))
                 for box in still]
        still = [box for box in still if box[2] > box[0] and box[3] > box[1]]
        end = time.time() + timeout
        waited = 0
        while True:
            before = game.picture('look-1.png', settle=0)
            after = game.picture('look-2.png', settle=0.1)
            moving = after.differs(before, road) - sum(after.differs(before, box) for box in still)
            if moving < LOOK_CALM or time.time() > end:
                break
            waited += 1
        self.looks += 1
        if waited:
            self.waits += 1
            self.note(f'waited for traffic at {game.tile()} before crossing to {crossing[-1]}')

    def road_box(self, place, crossing):
        """Where on screen the road to cross lies, out to LOOK_ALONG tiles either side of the crossing, and where
        the player and the things lying about are; the camera follows the player but stops at the map's edges."""
        tile_width, tile_height = place.tile_size()
        columns, rows = place.size()
        x, y = self.game.tile()
        centre_x = min(max((x + 0.5) * tile_width, CANVAS[0] / 2), columns * tile_width - CANVAS[0] / 2)
        centre_y = min(max((y + 0.5) * tile_height, CANVAS[1] / 2), rows * tile_height - CANVAS[1] / 2)
        left, top = centre_x - CANVAS[0] / 2, centre_y - CANVAS[1] / 2

        def screen(x1, y1, x2, y2):
            return (int(max(0, x1 * tile_width - left)), int(max(LOOK_TOP, y1 * tile_height - top)),
                    int(min(CANVAS[0], x2 * tile_width - left)), int(min(CANVAS[1], y2 * tile_height - top)))

        xs = [tile[0] for tile in crossing]
        ys = [tile[1] for tile in crossing]
        if len(set(xs)) == 1:  # across a road that runs left and right; the feet reach a row further down
            road = screen(xs[0] - LOOK_ALONG, min(ys), xs[0] + LOOK_ALONG + 1, max(ys) + 2)
        else:  # across a road that runs up and down
            road = screen(min(xs), ys[0] - LOOK_ALONG, max(xs) + 1, ys[0] + LOOK_ALONG + 2)
        # The sprite, a tile wide and one and a half high round the logged tile's middle, with a margin; the
        # things placed on the map with theirs.
        still = [screen(x - 0.5, y - 0.5, x + 1.5, y + 1.75)]
        for kind in place.json.get('items', {}):
            still += [screen(tx - 0.5, ty - 0.5, tx + 1.5, ty + 1.5) for tx, ty in place.items(kind)]
        if road[2] <= road[0] or road[3] <= road[1]:
            return None, still
        return road, still

    # -- windows ------------------------------------------------------------------------------------------------
    def read(self, pages, name, captions=None, timeout=15):
        """Reads `pages` windows in a row (pages of one window, or windows the script opens one after another),
        each closed or answered with Space, which takes an option window's first (highlighted) answer. captions
        maps page numbers (from 1) to the caption of a screenshot for the summary. Returns the first page."""
        game = self.game
        captions = captions or {}
        picture, box = window(game, f'{name}-1.png', f'{name}: no window', timeout)
        first = picture
        for page in range(1, pages + 1):
            if page in captions:
                self.shot(f'{name}-{page}' if pages > 1 else name, captions[page], picture)
            inner = (box[0] + 10, box[1] + 10, box[2] - 10, box[3] - 10)
            previous = picture
            game.key('space')
            picture = game.wait_picture(
                f'{name}-{page + 1}.png',
                lambda shot: window_box(shot) != box or shot.differs(previous, inner) > 100,
                f'{name}: Space on page {page} of {pages} changed nothing')
            box = window_box(picture)
            if box is None and page < pages:
                # The script may open its next window a moment after the last one closed.
                picture, box = window(game, f'{name}-{page + 1}.png',
                                      f'{name}: the windows ended after {page} pages, not {pages}')
        time.sleep(0.3)
        expect(window_box(game.picture(f'{name}-closed.png', settle=0)) is None,
               f'{name}: still a window after {pages} pages')
        return first

    # -- the journal --------------------------------------------------------------------------------------------
    def journal(self, steps_done, name=None, caption=None):
        """J: the journal names the goal of the step after `steps_done` finished steps (or says the story is
        finished) and lists those steps as done; the window shows and closes with Space."""
        game = self.game
        since = game.log_count()
        game.key('j')
        line = game.wait_log(JOURNAL.pattern, since=since)
        parts = JOURNAL.search(line).group(1).split(' | ')
        expect(parts[0] == JOURNAL_TITLE, f'the journal is titled {parts[0]!r}')
        now = parts[2] if len(parts) > 2 else ''
        done = parts[5:] if len(parts) > 4 and parts[4] == 'Done:' else []
        if steps_done >= len(STEPS):
            expect(FINISHED_GOAL in now, f'the journal of the finished story says {now!r}')
        else:
            step, goal_words, _ = STEPS[steps_done]
            missing = [word for word in goal_words if word not in now]
            expect(now.startswith('Now: ') and not missing,
                   f'the journal at step {step!r} says {now!r}, lacking {missing}')
        expect(len(done) == steps_done, f'the journal lists {len(done)} steps as done, not {steps_done}: {done}')
        for entry, (step, _, done_words) in zip(done, STEPS):
            missing = [word for word in done_words if word not in entry]
            expect(entry.startswith('- ') and not missing, f'the journal\'s line for {step!r} is {entry!r}, '
                                                            f'lacking {missing}')
        picture, _ = window(game, 'journal.png', 'J opened no journal window')
        current = STEP_IDS[steps_done] if steps_done < len(STEPS) else 'finished'
        self.shot(name or f'journal-{current}', caption or f'the journal (J): {now}', picture)
        self.last_journal = parts
        game.key('space')
        wait_no_window(game, 'journal-closed.png', 'the journal stayed after Space')
        return now

    def step_done(self, step, since):
        """The story logged the step as done; the journal shows the next goal and the step among the done."""
        line = self.game.wait_log(STEP_DONE.format(step), since=since)
        following = re.search(STEP_DONE.format(step), line).group(1)
        expected = STEP_IDS[STEP_IDS.index(step) + 1] if step != STEP_IDS[-1] else 'finished'
        expect(following == expected, f'after {step!r} the story went on to {following!r}, not {expected!r}')
        self.steps_done = STEP_IDS.index(step) + 1
        self.note(f"step '{step}' done, now '{following}'")
        self.journal(self.steps_done)

    # -- money, health, things carried ------------------------------------------------------------------------------
    def cash_becomes(self, amount, since):
        line = self.game.wait_log(CASH.pattern, since=since)
        value = float(CASH.search(line).group(1))
        expect(abs(value - amount) < 0.005, f'the cash went to {value:.2f}, not {amount:.2f}')
        self.cash = value
        self.note(f'cash ${value:.2f}')

    def health_becomes(self, value, since):
        line = self.game.wait_log(HEALTH.pattern, since=since)
        logged = int(HEALTH.search(line).group(1))
        expect(logged == value, f'the health went to {logged}, not {value}')
        self.health = logged
        self.mark = self.game.log_count()
        self.note(f'health {logged}')

    def carried(self):
        """F5 saves the game (the quick save); the saved game's inventory: {item type: count}."""
        game = self.game
        since = game.log_count()
        game.key('F5')
        game.wait_log(saved_line(game, game.quick_save), since=since)
        saved = read_save(game, game.quick_save)
        return {entry['type']: entry['count'] for entry in saved['player']['inventory']}, saved

    def expect_carried(self, having=(), lacking=()):
        inventory, saved = self.carried()
        missing = [kind for kind in having if kind not in inventory]
        extra = [kind for kind in lacking if kind in inventory]
        expect(not missing and not extra, f'the saved inventory {inventory} lacks {missing} or holds {extra}')
        self.note(f'carried (F5, saved game): {sorted(inventory)}')
        return saved

    # -- places, people and things ------------------------------------------------------------------------------
    def go_through(self, there, question=False):
        """Walks to the nearest tile of the door to `there`, presses Space (answering Yes when the door asks
        first) and waits until `there` is entered and the game saved."""
        game = self.game
        here = game.scene()
        city = self.map(here)
        _, tiles = city.door(there)
        x, y = game.tile()
        candidates = [tile for tile in tiles if city.open(tile)] or tiles
        door = min(candidates, key=lambda tile: abs(tile[0] - x) + abs(tile[1] - y))
        for attempt in range(3):
            self.walk_to(door)
            since = game.log_count()
            game.key('space')
            if question:
                self.read(1, f'door-{there}', {1: f'the door of {there} asks first; Space answers "Yes"'}
                          if attempt == 0 else {})
            try:
                game.wait_log(ENTERING.format(there), since=since, timeout=10)
                break
            except E2EFailure:
                # A car's hit the moment before: the Space closed its warning instead.
                if attempt == 2 or not self.hit():
                    raise
                self.recover()
        game.wait_log(saved_line(game), since=since)  # every scene change saves
        # A scene entered for the first time loads its pictures first.
        game.wait_log(rf"player on tile \(\d+, \d+\) of scene '{there}'", since=0)
        self.mark = max(self.mark, since)
        self.note(f'{here} -> {there}')

    def approach(self, kind):
        """Walks next to the (first) placed item of a kind, on the nearest side a player can stand, and turns to
        it. Returns the arrow key that faces it."""
        game = self.game
        place = self.map(game.scene())
        footprints = place.footprints(kind)
        expect(footprints, f'no {kind} in {game.scene()}')
        tiles = footprints[0]
        left, right = min(x for x, _ in tiles), max(x for x, _ in tiles)
        top, bottom = min(y for _, y in tiles), max(y for _, y in tiles)
        sides = [((x, bottom + 1), 'Up') for x in range(left, right + 1)]
        sides += [((x, top - 2 if (x, top) in place.obstacles() else top - 1), 'Down') for x in range(left, right + 1)]
        sides += [((left - 1, y), 'Right') for y in range(top, bottom + 1)]
        sides += [((right + 1, y), 'Left') for y in range(top, bottom + 1)]
        x, y = game.tile()
        stands = [(tile, key) for tile, key in sides if place.open(tile)]
        expect(stands, f'nowhere to stand next to the {kind} at {sorted(tiles)}')
        stand, key = min(stands, key=lambda entry: abs(entry[0][0] - x) + abs(entry[0][1] - y))
        self.walk_to(stand)
        game.hold(key, 0.12)
        game.wait_still()
        return key

    def talk(self, kind, pages, name, captions, tries=3):
        """A next to someone: their windows are read (see read())."""
        game = self.game
        key = self.approach(kind)
        for attempt in range(tries):
            game.key('a')
            try:
                window(game, f'{name}-talk.png', f'A next to the {kind} opened no window', timeout=4)
                break
            except E2EFailure:
                if attempt + 1 == tries:
                    raise E2EFailure(f'A next to the {kind} on {game.tile()} opened no window\n' + game.tail())
                game.hold(key, 0.25)  # a step closer
                game.wait_still()
        return self.read(pages, name, captions)

    def pick_up(self, kind, tries=3):
        """A next to a thing lying about: it is picked up, with the pickup sound."""
        game = self.game
        key = self.approach(kind)
        for attempt in range(tries):
            since = game.log_count()
            game.key('a')
            try:
                game.wait_log(PICKUP, since=since, timeout=4)
                return
            except E2EFailure:
                if attempt + 1 == tries:
                    raise E2EFailure(f'A next to the {kind} on {game.tile()} picked up nothing\n' + game.tail())
                game.hold(key, 0.25)
                game.wait_still()



# -- the quest, part by part ---------------------------------------------------------------------------------------
def start_new_game(quest):
    game = at_intro(quest.options)
    quest.adopt(game)
    quest.shot('intro', 'the intro menu, "Play Game" highlighted')
    since = game.log_count()
    game.key('Return')
    city = wait_built(game, since, 'Zarvello', 'new-game.png')
    expect(game.find_log(r'changing to screen 30', since) and not game.find_log(CONTINUE, since),
           'Play Game without a save did not start a new game')
    start = quest.map('Zarvello').start()
    expect(game.tile() == start, f'the new game started on {game.tile()}, the map says {start}')
    quest.shot('new-game', 'Play Game: a new game in the city, Dabbo by Euclid House', city)
    quest.journal(0)


def wallet_and_judge(quest):
    quest.go_through('EuclidHouse')
    since = quest.game.log_count()
    quest.talk('wallet', 2, 'wallet', {1: 'A on the wallet on the kitchen table: +$20 (and a flyer, page 2)'})
    quest.cash_becomes(START_CASH + WALLET, since)
    quest.step_done('wallet', since)
    quest.go_through('Zarvello')

    quest.go_through('CourthouseInterior')
    since = quest.game.log_count()
    quest.talk('judge', 2, 'judge', {
        1: 'Judge Marbleton hires Dabbo and asks for the star guest; Space takes the first answer, the tortoise',
        2: 'the judge sends Dabbo to Officer Brody for the festival permit'})
    quest.step_done('judge', since)
    quest.go_through('Zarvello')


def permit_and_badge(quest):
    quest.go_through('PoliceStationInterior')
    since = quest.game.log_count()
    quest.talk('police_officer', 2, 'brody', {1: 'Officer Brody cannot stamp the permit without his badge'})
    quest.step_done('permit', since)
    quest.go_through('Zarvello')

    quest.pick_up('police_badge')
    quest.shot('badge', 'the police badge picked up in Zarvello Park (A beside it)')
    quest.expect_carried(having=('police_badge',), lacking=('festival_permit',))

    quest.go_through('PoliceStationInterior')
    since = quest.game.log_count()
    quest.talk('police_officer', 2, 'brody-badge', {1: 'the badge back to Officer Brody: +$30 reward',
                                                   2: 'Officer Brody stamps the festival permit'})
    quest.cash_becomes(START_CASH + WALLET + REWARD, since)
    quest.step_done('badge', since)
    quest.expect_carried(having=('festival_permit',), lacking=('police_badge',))
    quest.go_through('Zarvello')


def arizona(quest):
    game = quest.game
    quest.go_through('ZarvelloAirport')
    since = game.log_count()
    quest.talk('ticket_agent', 2, 'ticket', {1: 'the ticket desk: "Arizona - $40" comes first; Space buys it',
                                              2: 'the agent sells the ticket: Gate A, the flight back included'})
    quest.cash_becomes(START_CASH + WALLET + REWARD - TICKET, since)
    quest.expect_carried(having=('ticket_arizona', 'festival_permit'))
    quest.go_through('ArizonaDesert')  # Gate A takes the ticket
    arrived = read_save(game)['player']['inventory']
    expect(all(entry['type'] != 'ticket_arizona' for entry in arrived), f'the ticket was not used up: {arrived}')

    since = game.log_count()
    quest.talk('tortoise', 3, 'tortoise', {1: 'Arizona: Dabbo invites the tortoise to Founders\' Day',
                                           3: 'the desert sun: sunburnt, -30 health'})
    quest.health_becomes(max(10, quest.health - SUNBURN), since)
    quest.step_done('guest', since)
    quest.go_through('ZarvelloAirport')
    quest.go_through('Zarvello')


def leave_and_continue(quest):
    """Escape → main menu saves the game; the game ends; a new start continues it from Play Game."""
    game = quest.game
    quest.settle()
    left = game.picture('left.png', settle=0)
    journal = quest.last_journal
    since = game.log_count()
    game.key('Escape')
    dialog, _ = window(game, 'quit-dialog.png', 'Escape opened no quit dialog')
    quest.shot('quit-dialog', 'back from Arizona, Escape: the quit dialog; Down, Space: the main menu', dialog)
    game.key('Down')
    game.key('space')
    game.wait_log(INTRO, since=since)
    game.wait_log(saved_line(game), since=since)
    wait_intro(game, 'main-menu.png')
    saved = read_save(game)
    story = saved['scriptState'].get('story', {})
    expect(saved['scene'] == 'Zarvello' and story.get('step') == STEP_IDS.index('doctor') + 1
           and story.get('guest') == 'arizona' and not story.get('finished'),
           f'the game left at the main menu saved {saved["scene"]} with the story {story}')
    expect((saved['player']['health'], saved['player']['cash']) == (quest.health, quest.cash),
           f'saved health and cash {saved["player"]}, the game showed {quest.health} and {quest.cash}')
    game.key('Down', 'Down', 'Return')  # Exit Game
    expect(game.wait_exit(timeout=30) == 0, 'the game did not end cleanly from the intro menu')
    game.stop()
    os.replace(os.path.join(quest.out, 'game.log'), os.path.join(quest.out, 'game-1.log'))
    quest.note('left the game at the main menu; started it again')

    game = at_intro(quest.options, keep_save=True)
    quest.adopt(game)
    question, _ = ask_to_continue(game, 'continue-question.png')
    quest.shot('continue-question', 'started again, Play Game: "Continue your saved game?"', question)
    since = game.log_count()
    game.key('Return')
    game.wait_log(CONTINUE, since=since)
    continued = wait_built(game, since, 'Zarvello', 'continued.png')
    quest.shot('continued', 'Continue: the city by the airport, with the health and cash the game was left with',
               continued)
    expect(hud_text(continued) == hud_text(left), 'the HUD shows other health or cash than when the game was left')
    quest.journal(quest.steps_done, 'journal-continued',
                  'the continued game\'s journal: still to see Dr. Okafor, the steps so far done')
    expect(quest.last_journal == journal, f'the continued game\'s journal differs from the one before: '
                                          f'{quest.last_journal} against {journal}')


def hospital(quest):
    game = quest.game
    quest.go_through('Hospital')
    quest.talk('doctor', 1, 'doctor', {1: f'Dr. Okafor signs only for health 100, not {quest.health}'})
    since = game.log_count()
    quest.talk('nurse', 2, 'nurse', {1: 'Nurse Patel offers treatment for $25; Space answers Yes'})
    quest.cash_becomes(quest.cash - NURSE, since)
    quest.health_becomes(100, since)
    since = game.log_count()
    quest.talk('doctor', 1, 'doctor-signs', {1: 'health 100: Dr. Okafor signs, fit to organise'})
    quest.step_done('doctor', since)
    quest.go_through('Zarvello')


def camp(quest):
    game = quest.game
    quest.go_through('DeathCampInterior', question=True)
    since = game.log_count()
    quest.talk('ranger', 2, 'ranger', {1: 'Ranger Dot has lost the logbook with the founders\' names'})
    quest.step_done('ranger', since)
    quest.pick_up('logbook')
    quest.shot('logbook', 'the logbook picked up on the jetty')
    quest.expect_carried(having=('logbook',), lacking=('speech_notes',))
    since = game.log_count()
    quest.talk('ranger', 2, 'ranger-logbook', {1: 'the logbook back to Ranger Dot: +$15',
                                               2: 'she copies out the founders\' names (the speech notes)'})
    quest.cash_becomes(quest.cash + LOGBOOK_REWARD, since)
    quest.step_done('logbook', since)
    quest.expect_carried(having=('speech_notes', 'festival_permit'), lacking=('logbook',))
    quest.go_through('Zarvello')


def buy_cake(quest):
    game = quest.game
    quest.go_through('ChineseRestaurantInterior')
    expect(quest.cash >= CAKE, f'a content problem: the cake costs ${CAKE} and Dabbo has ${quest.cash:.2f} '
                               f'after {quest.squashed} squashed cakes')
    since = game.log_count()
    quest.talk('waiter', 2, 'cake' if not quest.squashed else f'cake-{quest.squashed + 1}',
               {1: f'Mr. Wong offers the Founders\' cake for $15 (cash ${quest.cash:.2f}); Space answers Yes'})
    quest.cash_becomes(quest.cash - CAKE, since)
    quest.step_done('cake', since)
    quest.expect_carried(having=('founders_cake', 'speech_notes', 'festival_permit'))
    quest.go_through('Zarvello')


def plaza_tiles(city):
    tiles = []
    for x1, y1, x2, y2, zone in city.zones:
        if zone.get('onSelect') == 'onFountain':
            tiles += [(x, y) for x in range(int(x1), int(x2) + 1) for y in range(int(y1), int(y2) + 1)]
    expect(tiles, 'no zone in the city runs onFountain')
    return [tile for tile in tiles if city.zone_at(tile).get('onSelect') == 'onFountain' and city.open(tile)]


def deliver(quest):
    """Carries the cake to the fountain; a car that squashes it on the way means another cake."""
    game = quest.game
    city = quest.map('Zarvello')
    buy_cake(quest)
    while True:
        since = game.log_count()
        x, y = game.tile()
        quest.walk_to(min(plaza_tiles(city), key=lambda tile: abs(tile[0] - x) + abs(tile[1] - y)))
        if game.find_log(SQUASHED, since):
            quest.squashed += 1
            quest.note(f'the cake was squashed by a car (cake {quest.squashed})')
            quest.steps_done = STEP_IDS.index('cake')
            quest.journal(quest.steps_done, f'journal-squashed-{quest.squashed}',
                          'a car squashed the cake: the journal is back at buying one')
            buy_cake(quest)
            continue
        since = game.log_count()
        game.key('space')
        try:
            game.wait_log(FINISHED, since=since, timeout=10)
            break
        except E2EFailure:
            # A car's hit the moment before: the Space closed its warning instead.
            if not quest.hit():
                raise
            quest.recover()
    quest.note('at the fountain with the cake: the story is finished')
    quest.steps_done = len(STEPS)
    festival = {
        1: 'Space at the fountain on City Plaza: the cake is set down, the festival begins',
        2: 'the festival: the tortoise arrives',
        3: 'the festival: the judge, Officer Brody and Ranger Dot',
        4: 'the festival: Zarvello is 100',
        5: 'the credits: "The End"',
        6: 'the credits: "A game by Pendrix Studios"',
        7: 'the credits: made by the game\'s own generator',
        8: 'the credits: "Thanks for playing!"',
    }
    quest.read(8, 'festival', festival)
    game.wait_log(INTRO, since=since)
    game.wait_log(saved_line(game), since=since)
    menu = wait_intro(game, 'intro-after.png')
    quest.shot('intro-after-credits', 'after the credits: the intro menu again (the game saved on the way)', menu)
    saved = read_save(game)
    story = saved['scriptState'].get('story', {})
    carried = [entry['type'] for entry in saved['player']['inventory']]
    expect(story.get('finished') is True, f'the saved game does not record the finished story: {story}')
    expect(not set(GIVEN) & set(carried), f'the saved game still carries the quest\'s things: {carried}')


def finished_journal(quest):
    """Play Game → Continue in the same game: the journal says the story is finished."""
    game = quest.game
    ask_to_continue(game, 'continue-finished.png')
    since = game.log_count()
    game.key('Return')
    game.wait_log(CONTINUE, since=since)
    wait_built(game, since, 'Zarvello', 'continued-finished.png')
    quest.journal(len(STEPS), 'journal-finished', 'Play Game → Continue after the credits: the journal says the '
                                                  'story is finished, all ten steps done')
    game.close_window()
    expect(game.wait_exit() == 0, 'the game did not end cleanly when its window was closed')


def write_summary(quest, error):
    game = quest.game
    lines = game.log_lines() if game else []
    problems = {level: sum(1 for line in lines if f'[{level}]' in line) for level in ('warning', 'error', 'critical')}
    report = [
        "Dabbo Zarvello: the main quest, \"Founders' Day\", played through",
        f'result: {"passed" if error is None else "FAILED: " + error}',
        f'took {time.time() - quest.started:.1f} s',
        f'steps done: {quest.steps_done} of {len(STEPS)}; car hits: {quest.hits}; cakes squashed: {quest.squashed}; '
        f'roads looked at before crossing: {quest.looks}, {quest.waits} of them after waiting for traffic',
        f'at the end: health {quest.health}, cash ${quest.cash:.2f}',
        '',
        'screenshots:',
        *(f'  {file}  {caption}' for file, caption in quest.shots),
        '',
        'on the way:',
        *(f'  {note}' for note in quest.notes),
        '',
        'the last game\'s log (game.log; the first game\'s is game-1.log): '
        + ', '.join(f'{level}: {number}' for level, number in problems.items()),
    ]
    with open(os.path.join(quest.out, 'summary.txt'), 'w') as stream:
        stream.write('\n'.join(report) + '\n')


@flow
def story(options):
    """The whole quest with the default answers (the tortoise from Arizona), saved and continued once on the way,
    up to the credits, the intro menu and the journal of the finished story."""
    for name in os.listdir(options.out):
        if name.endswith('.png') or name in ('game-1.log', 'summary.txt'):
            os.remove(os.path.join(options.out, name))
    quest = Quest(options)
    error = None
    try:
        start_new_game(quest)
        wallet_and_judge(quest)
        permit_and_badge(quest)
        arizona(quest)
        leave_and_continue(quest)
        hospital(quest)
        camp(quest)
        deliver(quest)
        finished_journal(quest)
    except Exception as failure:
        error = str(failure).split('\n')[0]
        raise
    finally:
        if quest.game:
            quest.game.stop()
        for name in os.listdir(options.out):
            if name.endswith('.png') and not re.match(r'\d\d-', name):
                os.remove(os.path.join(options.out, name))
        write_summary(quest, error)
        print(f'the quest took {time.time() - quest.started:.1f} s; screenshots and summary.txt in {options.out}')
