"""Flows around the game: the command line, the menus, loading, the settings and game-over screens, and the ways
out of a running game."""
import json
import os
import signal
import subprocess
import time

from dzharness import (CAPTION, HUD_HEALTH, HUD_ZONE, E2EFailure, Game, city_game, expect, flow, hud_drawn, is_green,
                       is_red, is_white, is_yellow, stamp, window_box)

INTRO = r'\[Engine\] \[info\] changing to screen 20'


def intro_title(picture):
    """Pixels of the intro's yellow title in the top right corner."""
    return picture.count((700, 0, 1280, 110), lambda r, g, b: r > 220 and 180 < g < 240 and b < 60)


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


@flow
def front_end(options):
    """Splash, then the intro menu: Down/Up move the highlight with the selector sound, Exit Game quits cleanly."""
    with Game(options.binary, options.resources, workdir=options.out, settings={'logs.sfx.enabled': True}) as game:
        # The splash screen's studio name in white under its picture, for a second and a half.
        game.wait_picture('splash.png', lambda picture: picture.count((200, 560, 1080, 720), is_white) > 1500,
                          'no splash screen with the studio name', timeout=10)
        game.wait_log(INTRO, timeout=15)
        wait_intro(game, 'intro.png')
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


def wait_intro(game, name):
    """Waits until the intro's yellow title is drawn in the top right corner."""
    return game.wait_picture(name, lambda picture: intro_title(picture) > 500,
                             'no yellow title in the top right corner')


def catch_loading_screen(game, attempts=60):
    """The loading screen shows for a fraction of a second; the game is frozen, looked at and let run for a
    moment at a time until a frame of it is on screen. Returns that picture."""
    for attempt in range(attempts):
        game.freeze()
        try:
            picture = game.picture(f'loading-{attempt}.png', settle=0)
        finally:
            game.thaw()
        title = picture.count((300, 30, 980, 230), is_red)
        status = picture.count((0, 295, 1280, 335), is_white)
        if title > 2000 and status > 80:
            os.replace(picture.path, os.path.join(game.workdir, 'loading.png'))
            return picture, status
        os.remove(picture.path)
        if game.find_log(r'\[Engine\] \[debug\] loading game screen'):
            break
        time.sleep(0.02)
    raise E2EFailure('the loading screen with its title and status line never showed')


@flow
def play_game(options):
    """Play Game: the loading screen with its status line, then the city with the HUD and the welcome caption."""
    with Game(options.binary, options.resources, workdir=options.out) as game:
        game.wait_log(INTRO, timeout=15)
        since = game.log_count()
        game.key('Return', pause=0)
        game.wait_log(r'changing to screen 30', since=since, timeout=10)
        _, status = catch_loading_screen(game)
        took = game.wait_log(r'\[LoadingScreen\] \[debug\] Game screen took \d+ milliseconds', since=since,
                             timeout=60)
        game.wait_log(r'\[Engine\] \[debug\] loading game screen', since=since)
        game.wait_log(r"player on tile \(\d+, \d+\) of scene 'Zarvello'", since=since)
        picture = game.wait_picture('city.png', hud_drawn, 'the city with its HUD was never drawn')
        # The HUD: health in green and cash in white on the left of the bar, the zone's name in its middle,
        # the game's calendar on the right.
        health = picture.count(HUD_HEALTH, is_green)
        zone = picture.count(HUD_ZONE, is_white)
        calendar = picture.count((1100, 2, 1275, 45), lambda r, g, b: r > 200 and g > 230 and b > 230)
        expect(health > 150, f'no green health on the HUD ({health} pixels)')
        expect(zone > 100, f'no zone name on the HUD ({zone} pixels)')
        expect(calendar > 100, f'no calendar on the HUD ({calendar} pixels)')
        # The city's welcome in the yellow caption under the bar.
        caption = picture.count(CAPTION, is_yellow)
        expect(caption > 300, f'no welcome caption ({caption} pixels)')
        # Exactly one entry into the city, made by the loader before the hand-over (the city is on screen, so
        # the hand-over is done).
        entries = game.count_log(r"\[Scene\] \[debug\] entering scene 'Zarvello'", since)
        expect(entries == 1, f"the city was entered {entries} times")
        expect(game.count_log(r'\[Scene\] \[debug\] entering scene', since) == 1, 'another scene was entered')
        expect(stamp(took) >= stamp(game.find_log(r'changing to screen 30', since)), 'time stamps out of order')
        print(f'loading screen caught ({status} status pixels); {took.split("] ")[-1]}')


@flow
def game_over(options):
    """The game-over screen shows its red title and leaves for the intro only when Space is released."""
    with Game(options.binary, options.resources, args=['--screen', '50'], workdir=options.out) as game:
        game.wait_log(r'changing to screen 50')
        game.wait_picture('game-over.png', lambda picture: picture.count((300, 30, 980, 230), is_red) > 2000,
                          'no red "Game Over" title')
        since = game.log_count()
        game.key('a', 'Return')
        expect(game.find_log(r'changing to screen 20', since) is None, 'a key other than Space left the screen')
        game.key('space')
        game.wait_log(r'changing to screen 20', since=since)
        wait_intro(game, 'intro.png')
        # Had A or Enter left already, the Space would have started a game from the intro menu.
        expect(game.count_log(r'changing to screen', since) == 1, 'more than one screen change:\n' + game.tail())


def wait_settings(game, name):
    return game.wait_picture(name, lambda picture: picture.count((340, 30, 940, 160), is_white) > 1500,
                             'no white "Settings" title')


def saved_settings(game):
    with open(game.config) as stream:
        return json.load(stream)


@flow
def settings_screen(options):
    """The sliders and the full-screen box are saved with OK; Escape leaves without saving."""
    with Game(options.binary, options.resources, args=['--screen', '60'], workdir=options.out) as game:
        game.wait_log(r'changing to screen 60')
        before = wait_settings(game, 'settings.png')
        # The sliders' tracks start at x = 640 - 110 and are 200 pixels wide; the check box is under them.
        game.click(530 + 70, 260)  # music to 35
        game.click(530 + 150, 320)  # sound effects to 75
        game.click(530 + 8, 368)  # full screen on
        game.wait_picture('settings-changed.png', lambda picture: picture.differs(before, (520, 220, 760, 400)) > 200,
                          'the widgets did not change on screen')
        expect(saved_settings(game).get('audio.volume.music') is None, 'saved before OK')
        game.click(530 + 50, 565)  # OK
        since = game.wait_log(INTRO) and game.log_count()
        saved = saved_settings(game)
        expect(saved.get('audio.volume.music') == 35, f'music volume saved as {saved.get("audio.volume.music")}')
        expect(saved.get('audio.volume.sfx') == 75, f'sound volume saved as {saved.get("audio.volume.sfx")}')
        expect(saved.get('video.fullscreen') is True, f'full screen saved as {saved.get("video.fullscreen")}')

        # Back in from the intro menu: changes left with Escape are not saved.
        game.key('Down', 'Return')
        game.wait_log(r'changing to screen 60', since=since)
        wait_settings(game, 'settings-again.png')
        game.click(530 + 190, 260)  # music to 95
        game.click(530 + 8, 368)  # full screen off
        game.key('Escape')
        game.wait_log(INTRO, since=since)
        expect(saved_settings(game) == saved, 'Escape saved the settings')
    # The window mode changes at the next start: with the saved settings the game opens full screen.
    with Game(options.binary, options.resources, workdir=os.path.join(options.out, 'restart'),
              settings=saved) as game:
        game.wait_log(r'\[dz\] \[debug\] Using desktop window\.', timeout=15)
        game.wait_log(INTRO, timeout=15)


@flow
def quit_dialog(options):
    """Escape in the city: help, back to the main menu (and into a new game), and quitting for good."""
    game = city_game(options)
    try:
        # Help: the dialog confirms with its sound, then the help window shows.
        since = game.log_count()
        game.key('Escape')
        shot = game.wait_picture('quit-dialog.png', lambda picture: window_box(picture) is not None,
                                 'no quit dialog')
        dialog = window_box(shot)
        game.key('Return')
        game.wait_log(r"playing audio 'sounds/selector3.wav'", since=since)

        def taller(picture):
            box = window_box(picture)
            return box is not None and box[3] - box[1] > dialog[3] - dialog[1] + 50
        help_box = window_box(game.wait_picture('help.png', taller, 'no help window taller than the dialog'))
        for box, name in ((dialog, 'quit dialog'), (help_box, 'help window')):
            middle = (box[1] + box[3]) / 2
            expect(abs(middle - 360) < 12, f'the {name} is not centred: {box}')
        # Space turns to the second page of keys, the next Space closes it.
        first_page = game.picture('help-first-page.png')
        game.key('space')
        game.wait_picture('help-second-page.png', lambda picture: window_box(picture) is not None
                          and picture.differs(first_page, (help_box[0] + 10, help_box[1] + 10, help_box[2] - 10,
                                                           help_box[3] - 40)) > 200,
                          'Space did not turn the help window to its second page')
        game.key('space')
        game.wait_picture('after-help.png', lambda picture: window_box(picture) is None, 'the help window stayed')
        expect(game.find_log(r'changing to screen', since) is None, 'help left the game')

        # The main menu; the game is saved on the way.
        game.key('Escape', 'Down', 'Return')
        game.wait_log(INTRO, since=since)
        game.wait_log(r"\[Engine\] \[info\] game saved to '", since=since)
        wait_intro(game, 'main-menu.png')

        # A new game from the menu, then quitting from it. With the saved game Play Game asks first; the second
        # answer is "New game".
        since = game.log_count()
        game.key('Return')
        game.wait_picture('continue-question.png', lambda picture: window_box(picture) is not None,
                          'Play Game did not offer to continue the saved game')
        game.key('Down', 'Return')
        game.wait_log(r'changing to screen 30', since=since)
        game.wait_log(r'Game screen took', since=since, timeout=60)
        game.wait_log(r"player on tile \(\d+, \d+\) of scene 'Zarvello'", since=since)
        game.wait_picture('new-game.png', hud_drawn, 'the new game was never drawn')
        game.key('Escape', 'Down', 'Down', 'Return')
        code = game.wait_exit(timeout=20)
        expect(code == 0, f'exit code {code}')
        expect(game.find_log(r'\[Engine\] \[debug\] exiting game from poll response', since), 'no exit request')
        expect(game.find_log(r"\[Engine\] \[info\] game saved to '", since), 'quitting did not save the game')
        expect(game.find_log(r'\[dz\] \[info\] game shut down', since), 'no shut-down line')
        expect(not game.window_exists(), 'the window is still open')
    finally:
        game.stop()


@flow
def start_failures(options):
    """Start-up problems end with exit code 1 and one clear line, never with a crash or a hang: windows larger than
    16384 pixels a side, a log file that cannot be opened, and a settings file of deeply nested lists."""
    minimal = os.path.join(options.out, 'minimal-resources')
    os.makedirs(os.path.join(minimal, 'images'), exist_ok=True)
    open(os.path.join(minimal, 'images', 'splash.jpg'), 'w').close()
    config = os.path.join(options.out, 'windowed.json')
    with open(config, 'w') as stream:
        json.dump({'video.fullscreen': False}, stream)
    env = dict(os.environ, ALSOFT_DRIVERS='null')

    def run(*args):
        try:
            return subprocess.run([options.binary, *args], capture_output=True, text=True, env=env, timeout=30)
        except subprocess.TimeoutExpired:
            raise E2EFailure(f'{" ".join(args)}: the game did not end within 30 s')

    for size in ['16385x600', '32767x32767', '100000x100000']:
        result = run('-c', config, '-r', minimal, '-w', size)
        expect(result.returncode == 1, f'size {size}: exit code {result.returncode}\n{result.stderr}')
        expect(f"[critical] invalid screen size '{size}'" in result.stdout, f'no critical line for {size}')

    folder = os.path.join(options.out, 'a-folder')
    os.makedirs(folder, exist_ok=True)
    result = run('-c', config, '-r', minimal, '--logfile', folder)
    expect(result.returncode == 1, f'log file in a folder: exit code {result.returncode}\n{result.stderr}')
    expect(result.stderr == f"could not open log file '{folder}': Is a directory\n",
           'log file message: ' + repr(result.stderr))

    deep = os.path.join(options.out, 'deep.json')
    with open(deep, 'w') as stream:
        stream.write('{"video.fullscreen": ' + '[' * 100000 + ']' * 100000 + '}')
    result = run('-c', deep, '-r', minimal)
    expect(result.returncode == 1, f'deep settings file: exit code {result.returncode}\n{result.stderr[:300]}')
    expect(result.stderr == f"could not load settings file '{deep}': error loading config item 'video.fullscreen': "
           "invalid value '[...]'\n", 'settings message: ' + repr(result.stderr[:300]))


def read_text(path):
    with open(path, errors='replace') as stream:
        return stream.read()


def wait_file_line(path, text, game, timeout=3.0):
    """Waits until the file holds a line with the text, while the game runs."""
    end = time.time() + timeout
    while time.time() < end:
        expect(game.running(), 'the game ended\n' + game.tail())
        if os.path.exists(path) and text in read_text(path):
            return
        time.sleep(0.05)
    raise E2EFailure(f'{text!r} did not reach {path} within {timeout} s')


def expect_signal_shutdown(game, signal_number, logfile=None):
    """Sends a signal; the game closes as if its window was closed."""
    os.kill(game.process.pid, signal_number)
    code = game.wait_exit(timeout=15)
    expect(code == 0, f'exit code {code} after signal {signal_number}\n' + game.tail())
    expect(game.find_log(rf'\[dz\] \[info\] closed by signal {signal_number}'), 'no line naming the signal')
    expect(game.find_log(r'\[dz\] \[info\] game shut down'), 'no shut-down line\n' + game.tail())
    if logfile:
        text = read_text(logfile)
        expect(text.rstrip('\n').endswith('[dz] [info] game shut down'), 'the log file does not end with the '
               'shut-down line:\n' + text[-500:])


@flow
def signals_front(options):
    """SIGTERM and SIGINT close the game at the intro and while it loads; the log file holds warnings at once,
    other lines within a second, and everything written before the signal."""
    # A settings file that cannot be created gives a warning right at the start (the game then runs full screen
    # on its defaults). Few lines are logged at level info, far fewer than fill a file buffer.
    work = os.path.join(options.out, 'intro')
    logfile = os.path.join(work, 'game.log')
    game = Game(options.binary, options.resources, workdir=work, args=['--logfile', logfile], loglevel='info')
    missing = os.path.join(work, 'no-such-folder', 'config.json')
    game.config = missing
    if os.path.exists(logfile):
        os.remove(logfile)
    try:
        game.start(wait_window=False)
        warning = game.wait_log(r'\[Settings\] \[warning\] could not save settings file', timeout=20)
        # Frozen at once: only a write made together with the line itself can be in the file now.
        game.freeze()
        try:
            expect(warning in read_text(logfile), 'the warning was not in the log file at once')
        finally:
            game.thaw()
        game.wait_log(INTRO, timeout=20)
        wait_file_line(logfile, '[Engine] [info] changing to screen 20', game)
        expect_signal_shutdown(game, signal.SIGTERM, logfile)
        text = read_text(logfile)
        expect('Starting Dabbo Zarvello' in text and 'changing to screen 20' in text, 'lines missing:\n' + text)
        expect(not os.path.exists(os.path.dirname(missing)), 'the settings folder was made')
    finally:
        game.stop()

    # SIGINT at the intro leaves the settings file as it was.
    with Game(options.binary, options.resources, workdir=os.path.join(options.out, 'interrupt')) as game:
        before = read_text(game.config)
        game.wait_log(INTRO, timeout=20)
        expect_signal_shutdown(game, signal.SIGINT)
        expect(read_text(game.config) == before, 'the settings file changed')

    # While the game is being built.
    with Game(options.binary, options.resources, workdir=os.path.join(options.out, 'loading')) as game:
        game.wait_log(INTRO, timeout=20)
        since = game.log_count()
        game.key('Return', pause=0)
        game.wait_log(r'changing to screen 30', since=since, timeout=10)
        expect_signal_shutdown(game, signal.SIGTERM)


@flow
def signals_in_game(options):
    """SIGINT and SIGTERM close the game while a window waits for the player in the city."""
    for number in (signal.SIGINT, signal.SIGTERM):
        out = os.path.join(options.out, signal.Signals(number).name)
        logfile = os.path.join(out, 'game.log')
        os.makedirs(out, exist_ok=True)
        game = city_game(argparse_like(options, out), args=['--logfile', logfile])
        try:
            game.key('Escape')
            game.wait_picture('quit-dialog.png', lambda picture: window_box(picture) is not None, 'no quit dialog')
            before = read_text(game.config)
            expect_signal_shutdown(game, number, logfile)
            expect("entering scene 'Zarvello'" in read_text(logfile), 'the city lines are not in the log file')
            expect(read_text(game.config) == before, 'the settings file changed')
            expect(not game.window_exists(), 'the window is still open')
        finally:
            game.stop()


def argparse_like(options, out):
    """The flow's options with another output folder."""
    copy = type(options)()
    vars(copy).update(vars(options))
    copy.out = out
    return copy


HUD_DATE = (1100, 2, 1275, 22)  # the calendar's date line, above its time


def region(picture, box):
    """The raw pixels of box=(left, top, right, bottom)."""
    left, top, right, bottom = box
    rows = []
    for y in range(top, bottom):
        start = (y * picture.width + left) * 3
        rows.append(picture.raw[start:start + (right - left) * 3])
    return b''.join(rows)


@flow
def repeatable_seed(options):
    """--seed N is logged and makes two games start on the same day of the year."""
    dates = []
    for run in range(2):
        game = city_game(options, args=['--seed', '4242'])
        try:
            expect(game.find_log(r'\[debug\] random seed 4242\b'), 'the seed was not logged')
            picture = game.picture(f'seed-{run}.png', settle=0)
            date = region(picture, HUD_DATE)
            expect(len(set(date[i:i + 3] for i in range(0, len(date), 3))) > 3,
                   f'no date on the HUD (see {picture.path})')
            dates.append(date)
        finally:
            game.stop()
    expect(dates[0] == dates[1], 'the same seed started on another day')
