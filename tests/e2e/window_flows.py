"""Flows around the game window and its input: any size shows the whole picture undistorted between black bars, the
window keeps a smallest size, F11 / Alt+Enter switch to full screen and back at once, and a gamepad plays the game."""
import copy
import json
import os
import shutil
import time

from dzharness import HUD_ZONE, E2EFailure, Game, city_game, expect, flow, hud_drawn, is_white, window_box

INTRO = r'\[Engine\] \[info\] changing to screen 20'
SETTINGS = r'\[Engine\] \[info\] changing to screen 60'


def is_black(r, g, b):
    return r < 8 and g < 8 and b < 8


def wait_size(game, expected, timeout=10):
    end = time.time() + timeout
    while True:
        size = game.window_size()
        if size == expected:
            return size
        if time.time() > end:
            raise E2EFailure(f'the window is {size[0]} x {size[1]}, not {expected[0]} x {expected[1]}')
        time.sleep(0.1)


def all_black(picture, box):
    left, top, right, bottom = box
    return picture.count(box, is_black) == (right - left) * (bottom - top)


def text_box(picture, box):
    """Where the white pixels of a text are inside box (left, top, right, bottom), or None."""
    return picture.bounds(is_white, box=box, minimum=1)


@flow
def window_resize(options):
    """Dragged to 900 x 700, the city shows whole and undistorted between black bars; the window does not go below
    480 x 320."""
    game = city_game(options)
    try:
        before = game.window_picture('city-1280x720.png')
        zone = text_box(before, HUD_ZONE)
        expect(zone is not None, 'no zone name on the HUD at 1280 x 720')

        game.resize(900, 700)
        wait_size(game, (900, 700))
        scale = 900 / 1280
        shown = round(720 * scale)
        bar = (700 - shown) // 2
        after = game.wait_picture('city-900x700.png', lambda picture: picture.width == 900 and
                                  all_black(picture, (0, 0, 900, bar - 1)),
                                  'no black bar above the resized picture', window_only=True)
        expect(all_black(after, (0, bar + shown + 1, 900, 700)), 'no black bar below the resized picture')
        expect(after.count((0, bar + 2, 900, bar + shown - 2), is_black) < 900 * shown // 2,
               'the picture between the bars is missing')
        # The HUD's zone name: where it was, scaled by the same factor both ways and moved down by the bar
        # (stretched to the window, it would be 24 pixels high instead of 18).
        left, top, right, bottom = zone
        box = (int(left * scale) - 4, bar + int(top * scale) - 4, int(right * scale) + 5, bar + int(bottom * scale) + 5)
        scaled = text_box(after, box)
        expect(scaled is not None, f'no zone name at {box} in the resized window')
        width, height = scaled[2] - scaled[0], scaled[3] - scaled[1]
        expect(abs(width - (right - left) * scale) <= 3, f'the zone name is {width} wide, not {(right - left) * scale:.0f}')
        expect(abs(height - (bottom - top) * scale) <= 3,
               f'the zone name is {height} high, not {(bottom - top) * scale:.0f}: the picture is stretched')

        game.resize(300, 200)
        time.sleep(1.0)
        size = game.window_size()
        expect(size[0] >= 480 and size[1] >= 320, f'the window went down to {size[0]} x {size[1]}')
        expect(game.running(), 'the game ended')
    finally:
        game.stop()


@flow
def window_resize_mouse(options):
    """In a window dragged wider, the settings screen's buttons answer the mouse where they are drawn."""
    with Game(options.binary, options.resources, args=['--screen', '60'], workdir=options.out) as game:
        game.wait_log(SETTINGS)
        game.resize(1280, 600)
        wait_size(game, (1280, 600))
        # 1280 x 720 shown 600 high: scale 5/6, black columns at the sides.
        scale = 600 / 720
        bar = round((1280 - 1280 * scale) / 2)
        game.wait_picture('settings-1280x600.png', lambda picture: all_black(picture, (0, 0, bar - 1, 600)),
                          'no black bars beside the settings screen', window_only=True)
        since = game.log_count()
        # The OK button at (580, 565) on the canvas.
        game.click(bar + round(580 * scale), round(565 * scale))
        game.wait_log(INTRO, since=since, timeout=10)


def saved_settings(game):
    with open(game.config) as stream:
        return json.load(stream)


@flow
def fullscreen_switch(options):
    """F11 makes an 800 x 600 window cover the 1280 x 720 screen, the picture between black columns, and stores the
    choice; Alt+Enter brings the window back; the game went on meanwhile."""
    with Game(options.binary, options.resources, size='800x600', screen='1280x720', workdir=options.out) as game:
        game.wait_log(INTRO, timeout=15)
        since = game.log_count()
        game.key('F11')
        game.wait_log(r'\[Window\] \[info\] switched to full screen', since=since)
        game.find_window_again()
        wait_size(game, (1280, 720))
        expect(saved_settings(game).get('video.fullscreen') is True, 'full screen was not stored')
        # 800 x 600 shown 720 high: 960 wide, 160 black columns on each side.
        game.wait_picture('fullscreen.png', lambda shot: all_black(shot, (0, 0, 158, 720)) and
                                    all_black(shot, (1122, 0, 1280, 720)) and
                                    shot.count((160, 0, 1120, 720), is_black) < 960 * 720 * 0.9,
                                    'the full-screen picture is not between two black columns')

        since = game.log_count()
        game.key('alt+Return')
        game.wait_log(r'\[Window\] \[info\] switched to a window', since=since)
        game.find_window_again()
        wait_size(game, (800, 600))
        expect(saved_settings(game).get('video.fullscreen') is False, 'the window mode was not stored')
        # Still the intro menu: its first entry starts a game.
        since = game.log_count()
        game.key('Return')
        game.wait_log(r'changing to screen 30', since=since, timeout=10)


class Pad:
    """The game's gamepad, played through the file the game reads it from (--pad-file)."""

    def __init__(self, path):
        self.path = path
        self.write('disconnected')

    def write(self, line):
        # A new file renamed over the old one: the game never reads half a line.
        with open(self.path + '.new', 'w') as stream:
            stream.write(line + '\n')
        os.replace(self.path + '.new', self.path)

    def state(self, stick=(0, 0), pad=(0, 0), buttons=()):
        self.write(f'connected name="Test Pad" stick={stick[0]},{stick[1]} pad={pad[0]},{pad[1]} '
                   f'buttons={",".join(str(button) for button in buttons)}')

    def press(self, button=None, pad=(0, 0)):
        """Presses a button or the d-pad for a moment, then lets go."""
        self.state(pad=pad, buttons=() if button is None else (button,))
        time.sleep(0.3)
        self.state()
        time.sleep(0.3)


PAD_A, PAD_B, PAD_START = 0, 1, 7


@flow
def gamepad_play(options):
    """With a pad only: plugged in, the intro menu and the settings screen, a new game, a run through the city, the
    quit dialog back to the menu, and the pad pulled out."""
    pad = Pad(os.path.join(options.out, 'pad.txt'))
    with Game(options.binary, options.resources, args=['--pad-file', pad.path], workdir=options.out) as game:
        game.wait_log(INTRO, timeout=15)
        since = game.log_count()
        pad.state()
        game.wait_log(r'\[Gamepad\] \[info\] gamepad connected: Test Pad', since=since)

        # The d-pad moves the menu's selection down to Settings, B takes it; Start leaves the settings screen.
        pad.press(pad=(0, 100))
        pad.press(PAD_B)
        game.wait_log(SETTINGS, since=since)
        since = game.log_count()
        pad.press(PAD_START)
        game.wait_log(INTRO, since=since)

        # Up to Play Game (wherever the menu stands) and into a new game.
        since = game.log_count()
        pad.press(pad=(0, -100))
        pad.press(PAD_B)
        game.wait_log(r'changing to screen 30', since=since, timeout=10)
        game.wait_log(r"player on tile \(\d+, \d+\) of scene 'Zarvello'", since=since, timeout=60)
        game.wait_picture('city.png', hud_drawn, 'the city was never drawn')

        # The stick pushed all the way right runs the player east.
        start = game.tile()
        walked = game.log_count()
        pad.state(stick=(100, 0))
        try:
            end = time.time() + 20
            while not any(tile[0] >= start[0] + 3 for tile in game.tiles(walked)):
                if time.time() > end:
                    raise E2EFailure(f'the stick did not walk the player east of {start}; last tile {game.tile()}')
                time.sleep(0.05)
        finally:
            pad.state()
        game.wait_still()

        # Start opens the quit dialog; down once to "main menu", B confirms.
        since = game.log_count()
        pad.press(PAD_START)
        game.wait_picture('quit-dialog.png', lambda picture: window_box(picture) is not None, 'no quit dialog')
        pad.press(pad=(0, 100))
        pad.press(PAD_B)
        game.wait_log(INTRO, since=since, timeout=15)

        since = game.log_count()
        pad.write('disconnected')
        game.wait_log(r'\[Gamepad\] \[info\] gamepad disconnected', since=since)
        expect(game.running(), 'the game ended when the pad was pulled out')


# The Controls page's buttons on a 1280 x 720 window: three columns of 250-pixel buttons from x = 230, rows
# 34 pixels apart from y = 170; the actions in their table order.
def control_button(index):
    column, row = divmod(index, 9)
    return 230 + column * 280 + 125, 170 + row * 34 + 14


WALK_UP, WALK_DOWN, WALK_LEFT, WALK_RIGHT, ACT = 0, 1, 2, 3, 7


def is_caption_yellow(r, g, b):
    return r > 200 and g > 200 and b < 80


@flow
def remap_wasd(options):
    """On the Controls page act moves to E (A first refused for walking left, as act has it), walking to WASD; the
    game then walks with D and W, not with the arrows, names E in the prompt beside the vendor, shows the page marker
    in the help window, and after a restart it is still WASD."""
    settings_dir = os.path.join(options.out, 'settings')
    with Game(options.binary, options.resources, args=['--screen', '60'], workdir=settings_dir) as game:
        game.wait_log(SETTINGS)
        game.wait_picture('settings.png', lambda picture: picture.count((340, 30, 940, 160), is_white) > 1500,
                          'no white "Settings" title')
        game.click(530 + 100, 425)  # Controls, under the full-screen box
        page = game.wait_picture('controls.png', lambda picture: picture.count((220, 160, 1060, 470), is_white) > 2000,
                                 'no Controls page')
        # Walking left onto A while act has it: refused, with a message on the page.
        game.click(*control_button(WALK_LEFT))
        game.key('a')
        game.wait_picture('refused.png', lambda picture: picture.differs(page, (200, 490, 1080, 530)) > 100,
                          'no message after binding A twice')
        for index, key in ((ACT, 'e'), (WALK_UP, 'w'), (WALK_LEFT, 'a'), (WALK_DOWN, 's'), (WALK_RIGHT, 'd')):
            game.click(*control_button(index))
            game.key(key)
        game.picture('controls-wasd.png')
        game.click(750 + 50, 565)  # Back
        game.wait_picture('settings-back.png', lambda picture: picture.count((340, 30, 940, 160), is_white) > 1500,
                          'Back did not return to the first page')
        game.click(530 + 50, 565)  # OK
        game.wait_log(INTRO)
        with open(game.config) as stream:
            saved = json.load(stream)
    expected = {'controls.act': 'E', 'controls.walk_up': 'W', 'controls.walk_left': 'A', 'controls.walk_down': 'S',
                'controls.walk_right': 'D'}
    for key, value in expected.items():
        expect(saved.get(key) == value, f'{key} saved as {saved.get(key)}, not {value}')

    # A new start with the saved file, below the hot dog vendor.
    folder = os.path.join(options.out, 'Resources')
    shutil.rmtree(folder, ignore_errors=True)
    shutil.copytree(options.resources, folder)
    city_file = os.path.join(folder, 'maps', 'Zarvello.json')
    with open(city_file) as stream:
        city = json.load(stream)
    vendor = city['items']['hotdog_vendor']['instances'][0]
    city['player']['start'], city['player']['state'] = {'x': vendor['x'], 'y': vendor['y'] + 3}, 'up'
    with open(city_file, 'w') as stream:
        json.dump(city, stream)
    patched = copy.copy(options)
    patched.resources = folder
    patched.out = os.path.join(options.out, 'restarted')
    game = city_game(patched, settings=saved)
    try:
        game.key('7')  # no traffic
        start = game.tile()
        # The arrows walk no more.
        game.hold('Right', 0.6)
        game.wait_still()
        expect(game.tile() == start, f'Right still walks: {start} -> {game.tile()}')
        # W walks up to the vendor, who stops the feet; the caption line then names E.
        plain = game.picture('before-vendor.png', settle=0)
        game.hold('w', 1.0)
        game.wait_still()
        expect(game.tile()[1] < start[1], f'W did not walk up: {start} -> {game.tile()}')
        game.wait_picture('prompt.png', lambda picture: len(picture.matching((300, 55, 980, 100), is_caption_yellow)
                                                         ^ plain.matching((300, 55, 980, 100), is_caption_yellow))
                          > 150, 'no prompt on the caption line beside the vendor')
        game.key('e')
        game.wait_picture('vendor.png', lambda shot: window_box(shot) is not None, 'E beside the vendor did not talk')
        game.key('Escape')
        game.wait_picture('vendor-closed.png', lambda shot: window_box(shot) is None, 'the vendor stayed open')

        # D walks right, then A back left.
        here = game.tile()
        start_x = here[0]
        game.hold('d', 0.6)
        game.wait_still()
        moved = game.tile()
        expect(moved[0] > start_x and moved[1] == here[1], f'D did not walk right: {here} -> {moved}')
        game.hold('a', 0.6)
        game.wait_still()
        expect(game.tile()[0] < moved[0], f'A did not walk left: {moved} -> {game.tile()}')

        # Help from the quit dialog: two pages, the first with the marker in its bottom right corner.
        game.key('Escape')
        game.wait_picture('quit.png', lambda shot: window_box(shot) is not None, 'no quit dialog')
        game.key('Return')
        time.sleep(0.5)
        help_page = game.wait_picture('help-page-1.png', lambda shot: window_box(shot) is not None, 'no help window')
        left, top, right, bottom = window_box(help_page)
        corner = (right - 110, bottom - 35, right - 4, bottom - 4)
        expect(help_page.count(corner, lambda r, g, b: r > 150 and g > 150 and b > 150) > 20,
               'no page marker in the help window\'s corner')
        game.key('space')
        game.wait_picture('help-page-2.png', lambda shot: window_box(shot) is not None
                          and shot.differs(help_page, (left + 10, top + 10, right - 10, bottom - 40)) > 200,
                          'Space did not turn to the second page of help')
        game.key('space')
        game.wait_picture('help-closed.png', lambda shot: window_box(shot) is None, 'help stayed open')
    finally:
        game.stop()
