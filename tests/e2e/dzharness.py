"""Drives the real game in a private virtual display, the way a player would.

A Game starts build/bin/dabbo-zarvello inside its own Xvfb server with the null
sound device, a temporary settings file (windowed, fixed size) and trace
logging; it types real keys with xdotool, waits on log lines (every wait is
bounded), takes screenshots with ImageMagick's import and reads pixels back.

Walking is steered by the scene's "player on tile (x, y)" debug lines: an
arrow key is held until the wanted tile is logged, then released, and a
short correction follows if the player overshot.
"""
import ctypes
import datetime
import glob
import heapq
import json
import os
import re
import select
import signal
import struct
import subprocess
import tempfile
import threading
import time


class E2EFailure(AssertionError):
    pass


class Stalled(E2EFailure):
    """The player stopped short of where a held arrow key should take it."""


def expect(condition, message):
    if not condition:
        raise E2EFailure(message)


TILE_LINE = re.compile(r"player on tile \((-?\d+), (-?\d+)\) of scene '([^']*)'")
ENTERING = re.compile(r"\[Scene\] \[debug\] entering scene '([^']*)'")
SAVE_FILE = '.dzrg_save.json'  # the autosave (and a save from before the slots), beside the settings file
# The other slots beside it: F5's quick save and the player's three.
SLOT_FILES = {'quick': '.dzrg_save_quick.json', 1: '.dzrg_save_1.json', 2: '.dzrg_save_2.json', 3: '.dzrg_save_3.json'}
STAMP = re.compile(r'^\[(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3})\]')


def stamp(line):
    """The time stamp at the start of a log line, in seconds."""
    found = STAMP.match(line)
    expect(found, f'log line without a time stamp: {line!r}')
    return datetime.datetime.strptime(found.group(1), '%Y-%m-%d %H:%M:%S.%f').timestamp()


class _XTestKeyboard:
    """Holds and releases single keys through the XTEST extension.

    xdotool's keydown presses left Shift along with right Shift, which makes
    creeping (right Shift) look like running (left Shift); sending the key's
    own key code presses exactly that key."""

    def __init__(self, display):
        self.x11 = ctypes.cdll.LoadLibrary('libX11.so.6')
        self.xtst = ctypes.cdll.LoadLibrary('libXtst.so.6')
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XStringToKeysym.restype = ctypes.c_ulong
        self.x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.display = self.x11.XOpenDisplay(display.encode())
        expect(self.display, f'cannot open display {display}')

    def send(self, name, press):
        keycode = self.x11.XKeysymToKeycode(self.display, self.x11.XStringToKeysym(name.encode()))
        expect(keycode != 0, f'no key {name!r} on the virtual keyboard')
        self.xtst.XTestFakeKeyEvent(self.display, keycode, 1 if press else 0, 0)
        self.x11.XFlush(self.display)

    def close(self):
        self.x11.XCloseDisplay(self.display)


class _ClientMessage(ctypes.Structure):
    """XClientMessageEvent, padded to the size of an XEvent."""
    _fields_ = [('type', ctypes.c_int), ('serial', ctypes.c_ulong), ('send_event', ctypes.c_int),
                ('display', ctypes.c_void_p), ('window', ctypes.c_ulong), ('message_type', ctypes.c_ulong),
                ('format', ctypes.c_int), ('data', ctypes.c_long * 5), ('pad', ctypes.c_long * 12)]


def close_window(display, window):
    """Asks a window to close as a window manager's close button does (WM_DELETE_WINDOW)."""
    x11 = ctypes.cdll.LoadLibrary('libX11.so.6')
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    connection = x11.XOpenDisplay(display.encode())
    expect(connection, f'cannot open display {display}')
    try:
        message = _ClientMessage()
        message.type = 33  # ClientMessage
        message.send_event = 1
        message.display = connection
        message.window = int(window)
        message.message_type = x11.XInternAtom(connection, b'WM_PROTOCOLS', 0)
        message.format = 32
        message.data[0] = x11.XInternAtom(connection, b'WM_DELETE_WINDOW', 0)
        message.data[1] = 0  # CurrentTime
        x11.XSendEvent(connection, int(window), 0, 0, ctypes.byref(message))
        x11.XFlush(connection)
    finally:
        x11.XCloseDisplay(connection)


class Game:
    def __init__(self, binary, resources=None, args=(), settings=None, size='1280x720', workdir=None,
                 loglevel='trace', keep_save=False, screen=None):
        self.binary = binary
        self.resources = resources
        self.args = list(args)
        self.size = size
        # The virtual screen; as large as the window unless a flow needs room around it.
        self.screen = screen or size
        self.loglevel = loglevel
        self.workdir = workdir or tempfile.mkdtemp(prefix='dz-e2e-')
        os.makedirs(self.workdir, exist_ok=True)
        self.config = os.path.join(self.workdir, 'config.json')
        values = {'video.fullscreen': False}
        values.update(settings or {})
        with open(self.config, 'w') as stream:
            json.dump(values, stream, indent=4, sort_keys=True)
        # The game saves itself beside its settings file. A flow's folder is
        # used again by the next run, so a game starts without the last run's
        # save unless the flow means to continue one.
        self.save = os.path.join(self.workdir, SAVE_FILE)
        self.slots = {slot: os.path.join(self.workdir, name) for slot, name in SLOT_FILES.items()}
        self.quick_save = self.slots['quick']
        if not keep_save:
            for saved in (self.save, *self.slots.values()):
                for leftover in [saved] + glob.glob(glob.escape(saved) + '.bad*'):
                    if os.path.exists(leftover):
                        os.remove(leftover)
        self.lines = []
        self._lock = threading.Lock()
        self.xvfb = None
        self.process = None
        self.window = None
        self.env = None
        self.logfile = None
        self.keyboard = None
        # Called as interruption(since) while an arrow key is held, with the log position the walk began at; it
        # raises to stop the walk (a flow's answer to something the game did meanwhile, such as a car's hit).
        self.interruption = None

    # -- life cycle -------------------------------------------------------
    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.stop()
            raise
        return self

    def __exit__(self, *exc):
        self.stop()
        return False

    def start(self, wait_window=True):
        width, height = self.screen.split('x')
        # Xvfb picks a free display number itself and writes it to the pipe, so
        # games started at the same time (by other test runs too) never share one.
        reader, writer = os.pipe()
        try:
            self.xvfb = subprocess.Popen(
                ['Xvfb', '-displayfd', str(writer), '-screen', '0', f'{width}x{height}x24', '-nolisten', 'tcp',
                 '-noreset'],
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, pass_fds=(writer,))
        finally:
            os.close(writer)
        number = self._read_display(reader)
        self.env = dict(os.environ, DISPLAY=f':{number}', ALSOFT_DRIVERS='null')
        command = [self.binary, '--config', self.config, '--window-size', self.size, '--loglevel', self.loglevel]
        if self.resources:
            command += ['--resources', self.resources]
        command += self.args
        self.logfile = open(os.path.join(self.workdir, 'game.log'), 'w')
        self.process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=self.env,
                                        start_new_session=True, text=True, errors='replace')
        threading.Thread(target=self._read_output, daemon=True).start()
        if wait_window:
            self.window = self._find_window()

    def _read_display(self, reader, timeout=20):
        """The display number Xvfb reports once it accepts connections."""
        text = b''
        end = time.time() + timeout
        try:
            while not text.endswith(b'\n'):
                remaining = end - time.time()
                if remaining <= 0 or not select.select([reader], [], [], remaining)[0]:
                    raise E2EFailure(f'Xvfb did not start within {timeout} s')
                chunk = os.read(reader, 16)
                if not chunk:
                    raise E2EFailure('Xvfb ended without a display')
                text += chunk
        finally:
            os.close(reader)
        return int(text)

    def _read_output(self):
        for line in self.process.stdout:
            with self._lock:
                self.lines.append(line.rstrip('\n'))
            self.logfile.write(line)
            self.logfile.flush()

    def _find_window(self, timeout=20):
        def found():
            if self.process.poll() is not None:
                raise E2EFailure('the game ended before its window appeared:\n' + self.tail())
            ids = self.xdo('search', '--name', 'Dabbo Zarvello').stdout.split()
            return ids[-1] if ids else None
        window = self._until(found, timeout, 'the game window did not appear')
        self.xdo('windowmove', window, '0', '0')
        self.xdo('windowfocus', '--sync', window)
        return window

    def stop(self):
        if self.process and self.process.poll() is None:
            self.thaw()
            os.killpg(self.process.pid, signal.SIGTERM)
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait()
        if self.keyboard:
            self.keyboard.close()
            self.keyboard = None
        if self.xvfb:
            self.xvfb.terminate()
            self.xvfb.wait()
            self.xvfb = None

    def wait_exit(self, timeout=20):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise E2EFailure(f'the game did not end within {timeout} s:\n' + self.tail())

    def running(self):
        return self.process is not None and self.process.poll() is None

    def close_window(self):
        """Closes the game window the way its close button would."""
        close_window(self.env['DISPLAY'], self.window)

    def find_window_again(self):
        """Follows the game window after the game opened it anew (full screen and back)."""
        self.window = self._find_window()
        return self.window

    def window_geometry(self):
        """The game window's (left, top, width, height) as the display has it."""
        text = self.xdo('getwindowgeometry', self.window).stdout
        position = re.search(r'Position: (-?\d+),(-?\d+)', text)
        size = re.search(r'Geometry: (\d+)x(\d+)', text)
        if not position or not size:
            raise E2EFailure(f'no geometry for the game window: {text!r}')
        return tuple(int(value) for value in (*position.groups(), *size.groups()))

    def window_size(self):
        """The game window's (width, height) as the display has it."""
        return self.window_geometry()[2:]

    def resize(self, width, height):
        """Sets the game window's size, as a player dragging its corner would."""
        self.xdo('windowsize', self.window, width, height)

    def window_picture(self, name, settle=0.3):
        """A screenshot of the game window alone, at its own size. (The display keeps no copy of what the graphics
        driver draws into a window, so the screen is taken and cut.)"""
        left, top, width, height = self.window_geometry()
        whole = self.screenshot('screen-' + name, settle)
        path = os.path.join(self.workdir, name)
        Picture._magick(['convert', whole, '-crop', f'{width}x{height}+{left}+{top}', '+repage', path])
        return Picture(path)

    def window_exists(self):
        return bool(self.xdo('search', '--name', 'Dabbo Zarvello').stdout.split())

    def freeze(self):
        """Stops every thread of the game, so that what is on screen stays there."""
        os.killpg(self.process.pid, signal.SIGSTOP)

    def thaw(self):
        os.killpg(self.process.pid, signal.SIGCONT)

    # -- input ------------------------------------------------------------
    # Keys go through the XTEST extension to the focused window: the game
    # reads held keys from the keyboard state, which sent events would not
    # change. Each game has a display of its own, and its window is focused
    # again before every key, so no key can reach another program.
    def xdo(self, *args):
        result = subprocess.run(['xdotool'] + [str(a) for a in args], env=self.env, capture_output=True, text=True)
        if 'No such key name' in result.stderr:
            raise E2EFailure(f'xdotool {" ".join(map(str, args))}: {result.stderr.strip()}')
        return result

    def focus(self):
        if self.window:
            self.xdo('windowfocus', '--sync', self.window)

    def key(self, *names, pause=0.15):
        for name in names:
            self.focus()
            self.xdo('key', '--delay', '40', name)
            time.sleep(pause)

    def keydown(self, name):
        self.focus()
        self._keyboard().send(name, True)

    def keyup(self, name):
        self._keyboard().send(name, False)

    def _keyboard(self):
        if self.keyboard is None:
            self.keyboard = _XTestKeyboard(self.env['DISPLAY'])
        return self.keyboard

    def hold(self, name, seconds):
        self.keydown(name)
        time.sleep(seconds)
        self.keyup(name)

    def click(self, x, y):
        self.focus()
        self.xdo('mousemove', '--window', self.window, x, y)
        time.sleep(0.1)
        self.xdo('click', '1')

    # -- observation ------------------------------------------------------
    def log_count(self):
        with self._lock:
            return len(self.lines)

    def log_lines(self, since=0):
        with self._lock:
            return list(self.lines[since:])

    def find_log(self, pattern, since=0):
        regex = re.compile(pattern)
        with self._lock:
            for line in self.lines[since:]:
                if regex.search(line):
                    return line
        return None

    def find_all(self, pattern, since=0):
        regex = re.compile(pattern)
        with self._lock:
            return [line for line in self.lines[since:] if regex.search(line)]

    def count_log(self, pattern, since=0):
        return len(self.find_all(pattern, since))

    def wait_log(self, pattern, timeout=20, since=0):
        def found():
            line = self.find_log(pattern, since)
            if line is None and self.process.poll() is not None:
                raise E2EFailure(f'the game ended while waiting for /{pattern}/:\n' + self.tail())
            return line
        return self._until(found, timeout, f'no log line matched /{pattern}/')

    def tail(self, count=40):
        with self._lock:
            return '\n'.join(self.lines[-count:])

    def screenshot(self, name, settle=0.0):
        if settle:
            time.sleep(settle)  # let the game draw the frame the last event asked for
        path = os.path.join(self.workdir, name)
        result = subprocess.run(['import', '-window', 'root', path], env=self.env, capture_output=True, text=True)
        if result.returncode != 0:
            raise E2EFailure('screenshot failed: ' + result.stderr)
        return path

    def picture(self, name, settle=0.3):
        """A screenshot read back as a Picture."""
        return Picture(self.screenshot(name, settle))

    def wait_picture(self, name, condition, message, timeout=15, window_only=False):
        """Takes screenshots (of the game window alone with window_only) until condition(picture) holds and returns
        that picture.

        What a key press changes on screen is drawn in one of the next frames;
        on a busy machine that can take a while, so this looks again (bounded)
        instead of guessing a delay."""
        shoot = self.window_picture if window_only else self.picture
        end = time.time() + timeout
        while True:
            picture = shoot(name, settle=0)
            if condition(picture):
                return picture
            if time.time() > end:
                raise E2EFailure(f'{message} (after {timeout} s; see {picture.path})')
            if not self.running():
                raise E2EFailure(f'{message}: the game ended\n' + self.tail())
            time.sleep(0.1)

    # -- the player's tile ------------------------------------------------
    def tiles(self, since=0):
        """Every tile the player was logged on since a log position: [(x, y, scene)]."""
        result = []
        for line in self.find_all(TILE_LINE.pattern, since):
            found = TILE_LINE.search(line)
            result.append((int(found.group(1)), int(found.group(2)), found.group(3)))
        return result

    def scene(self):
        """The name of the scene entered last."""
        lines = self.find_all(ENTERING.pattern)
        expect(lines, 'no scene was entered yet\n' + self.tail())
        return ENTERING.search(lines[-1]).group(1)

    def tile(self, scene=None):
        """The player's last logged tile (x, y) in a scene, by default the current one.

        A scene remembers where the player left it and logs no new tile when
        the player comes back to the same one, so the last line of that scene
        is where the player stands."""
        scene = scene or self.scene()
        for x, y, where in reversed(self.tiles()):
            if where == scene:
                return x, y
        raise E2EFailure(f'no tile of the player was logged in {scene} yet\n' + self.tail())

    def wait_still(self, quiet=0.35, timeout=5):
        """Waits until no new tile has been logged for `quiet` seconds."""
        end = time.time() + timeout
        last = len(self.tiles())
        calm_since = time.time()
        while time.time() < end:
            time.sleep(0.05)
            now = len(self.tiles())
            if now != last:
                last, calm_since = now, time.time()
            elif time.time() - calm_since >= quiet:
                return self.tile()
        raise E2EFailure('the player kept walking')

    def walk(self, key, until, run=False, timeout=30, stall=None):
        """Holds an arrow key (with left Shift when running) until until((x, y)) holds for a logged tile; with
        `stall`, gives up (Stalled) once no new tile was logged for that many seconds.

        Returns the tile the player stands on once it has stopped."""
        since = self.log_count()
        scene = self.scene()
        if until(self.tile()):
            return self.tile()
        if run:
            self.keydown('Shift_L')
        self.keydown(key)
        try:
            end = time.time() + timeout
            walked, moved = 0, time.time()
            while True:
                tiles = [tile for tile in self.tiles(since) if tile[2] == scene]
                if any(until(tile[:2]) for tile in tiles):
                    break
                if time.time() > end:
                    raise E2EFailure(f'holding {key} did not bring the player there within {timeout} s; '
                                     f'last tile {self.tile()}')
                if not self.running():
                    raise E2EFailure('the game ended while the player walked\n' + self.tail())
                if self.interruption:
                    self.interruption(since)
                if len(tiles) != walked:
                    walked, moved = len(tiles), time.time()
                elif stall and time.time() - moved > stall:
                    raise Stalled(f'holding {key} stopped the player on {self.tile()}')
                time.sleep(0.01)
        finally:
            self.keyup(key)
            if run:
                self.keyup('Shift_L')
        return self.wait_still()

    def walk_to(self, target, run_beyond=6, attempts=6):
        """Walks to a tile round the map's walls: leg by leg along a planned route, each leg first across,
        then up or down; runs while far away, then walks, then corrects."""
        route = []
        place = None
        if self.resources:
            place = SceneMap(self.resources, self.scene())
            route = place.route(self.tile(), tuple(target))
        for waypoint in route[:-1]:
            self._walk_straight(waypoint, run_beyond, attempts, place)
        return self._walk_straight(target, run_beyond, attempts, place)

    def walk_straight(self, target, place=None, run_beyond=6, attempts=6):
        """Walks to a tile without planning a route, across first, then up or down: one leg of a route planned
        with `place`, the scene's SceneMap."""
        if place is None and self.resources:
            place = SceneMap(self.resources, self.scene())
        return self._walk_straight(tuple(target), run_beyond, attempts, place)

    def _walk_straight(self, target, run_beyond, attempts, place=None):
        tx, ty = target
        for _ in range(attempts):
            x, y = self.tile()
            if (x, y) == (tx, ty):
                return x, y
            if x != tx:
                key = 'Right' if tx > x else 'Left'
                sign = 1 if tx > x else -1
                if abs(tx - x) > run_beyond:
                    self.walk(key, lambda t: sign * (tx - t[0]) <= run_beyond // 2, run=True)
                self.walk(key, lambda t: sign * (t[0] - tx) >= 0)
                continue
            key = 'Down' if ty > y else 'Up'
            sign = 1 if ty > y else -1
            try:
                if abs(ty - y) > run_beyond:
                    self.walk(key, lambda t: sign * (ty - t[1]) <= run_beyond // 2, run=True, stall=1.5)
                self.walk(key, lambda t: sign * (t[1] - ty) >= 0, stall=1.5)
            except Stalled:
                self._sidestep(key, place)
        expect(self.tile() == (tx, ty), f'could not walk to {target}: the player is on {self.tile()}')
        return self.tile()

    def _sidestep(self, key, place):
        """Frees feet caught on a wall beside a narrow way up or down. A step is half a tile, so the player can
        stand at a tile's very edge, where the feet (half a tile wide) reach into the next column: a few pixels'
        creep (right Shift) away from the wall puts them back over the way."""
        x, y = self.tile()
        ahead = 1 if key == 'Down' else -1
        rows = [y + ahead * step for step in range(4)] + [y + 1 + ahead * step for step in range(4)]
        walls = place.obstacles() if place else set()
        left = any((x - 1, row) in walls for row in rows)
        right = any((x + 1, row) in walls for row in rows)
        away = 'Left' if right and not left else 'Right'
        self.keydown('Shift_R')
        self.keydown(away)
        try:
            time.sleep(1.0)
        finally:
            self.keyup(away)
            self.keyup('Shift_R')
        self.wait_still()

    def _until(self, condition, timeout, message):
        end = time.time() + timeout
        while time.time() < end:
            value = condition()
            if value:
                return value
            time.sleep(0.05)
        raise E2EFailure(f'{message} (after {timeout} s)\n' + (self.tail() if self.process else ''))


class Picture:
    """A screenshot's pixels, read back with ImageMagick."""

    def __init__(self, path):
        self.path = path
        size = self._magick(['identify', '-format', '%w %h', path]).decode()
        self.width, self.height = (int(v) for v in size.split())
        self.raw = self._magick(['convert', path, '-depth', '8', 'rgb:-'])

    @staticmethod
    def _magick(command, attempts=3):
        """Runs an ImageMagick tool on a screenshot. On a loaded machine one
        run now and then fails on a file that reads fine a moment later, so a
        failure is tried again before it counts."""
        for attempt in range(attempts):
            result = subprocess.run(command, capture_output=True)
            if result.returncode == 0:
                return result.stdout
            if attempt + 1 < attempts:
                time.sleep(0.2)
        raise E2EFailure(f'{command[0]} failed on {command[-2] if command[0] == "convert" else command[-1]}: '
                         + result.stderr.decode(errors='replace'))

    def count(self, box, predicate):
        """How many pixels inside box=(left, top, right, bottom) satisfy predicate(r, g, b)."""
        left, top, right, bottom = box
        found = 0
        for y in range(top, bottom):
            row = y * self.width * 3
            for x in range(left, right):
                offset = row + x * 3
                if predicate(self.raw[offset], self.raw[offset + 1], self.raw[offset + 2]):
                    found += 1
        return found

    def bounds(self, predicate, box=None, minimum=30):
        """The smallest (left, top, right, bottom) holding every matching row and column that has at
        least `minimum` matching pixels, or None."""
        left, top, right, bottom = box or (0, 0, self.width, self.height)
        rows = [0] * self.height
        columns = [0] * self.width
        for y in range(top, bottom):
            row = y * self.width * 3
            for x in range(left, right):
                offset = row + x * 3
                if predicate(self.raw[offset], self.raw[offset + 1], self.raw[offset + 2]):
                    rows[y] += 1
                    columns[x] += 1
        ys = [y for y, n in enumerate(rows) if n >= minimum]
        xs = [x for x, n in enumerate(columns) if n >= minimum]
        if not ys or not xs:
            return None
        return xs[0], ys[0], xs[-1] + 1, ys[-1] + 1

    def matching(self, box, predicate):
        """The set of (x, y) inside box whose pixel satisfies predicate(r, g, b)."""
        left, top, right, bottom = box
        found = set()
        for y in range(top, bottom):
            row = y * self.width * 3
            for x in range(left, right):
                offset = row + x * 3
                if predicate(self.raw[offset], self.raw[offset + 1], self.raw[offset + 2]):
                    found.add((x, y))
        return found

    def differs(self, other, box, tolerance=24):
        """How many pixels inside box differ between two pictures of the same size."""
        left, top, right, bottom = box
        found = 0
        for y in range(top, bottom):
            row = y * self.width * 3
            for x in range(left, right):
                offset = row + x * 3
                if any(abs(self.raw[offset + i] - other.raw[offset + i]) > tolerance for i in range(3)):
                    found += 1
        return found


# Colours the game draws with.
def is_cyan(r, g, b):
    """The border of the game's modal windows."""
    return r < 40 and g > 215 and b > 215


def is_red(r, g, b):
    return r > 200 and g < 50 and b < 50


def is_white(r, g, b):
    return r > 215 and g > 215 and b > 215


def is_yellow(r, g, b):
    return r > 215 and g > 215 and b < 60


def is_green(r, g, b):
    return r < 60 and g > 200 and b < 60


# The game draws on a canvas of this size, whatever the window's; maps scaled "auto" fill it.
CANVAS = (1280, 720)

# Where the HUD's texts are (window pixels).
HUD_HEALTH = (10, 4, 260, 30)
HUD_CASH = (10, 32, 260, 60)
HUD_ZONE = (300, 2, 980, 42)
CAPTION = (0, 62, 1280, 100)  # the yellow description text under the bar


def hud_drawn(picture):
    """The HUD's cash line (always white) is on screen."""
    return picture.count(HUD_CASH, is_white) > 150


def window_box(picture):
    """Where a modal window's cyan frame is on screen, or None."""
    return picture.bounds(is_cyan, minimum=60)


class SceneMap:
    """A scene's map file, read the way the game reads its zones and items."""

    def __init__(self, resources, scene):
        with open(os.path.join(resources, 'maps', f'{scene}.json')) as stream:
            self.json = json.load(stream)
        self.resources = resources
        self.picture = os.path.join(resources, 'maps', f'{scene}.png')
        self.scene = scene
        self._size = None
        self._obstacles = None
        self._roads = None
        self.zones = []
        seen = set()
        for zone in self.json.get('zones', []):
            rects = zone.get('rects', [])
            if isinstance(rects, str):
                rects = [rects]
            for text in rects:
                try:
                    x1, y1, x2, y2 = (float(v) for v in text.split(',')[:4])
                except ValueError:
                    continue
                if (x1, y1) in seen:
                    continue  # the first rect with a corner wins, as in the game
                seen.add((x1, y1))
                self.zones.append((x1, y1, x2, y2, zone))
        self.zones.sort(key=lambda entry: (entry[0], entry[1]))

    def start(self):
        start = self.json['player']['start']
        return int(start['x']), int(start['y'])

    def zone_at(self, tile):
        x, y = tile
        for x1, y1, x2, y2, zone in self.zones:
            if min(x1, x2) <= x <= max(x1, x2) and min(y1, y2) <= y <= max(y1, y2):
                return zone
        return None

    def door(self, scene):
        """The zone that leads to a scene and the tiles it covers."""
        for x1, y1, x2, y2, zone in self.zones:
            transition = zone.get('transition') or {}
            if transition.get('scene') == scene:
                tiles = [(x, y) for x in range(int(min(x1, x2)), int(max(x1, x2)) + 1)
                         for y in range(int(min(y1, y2)), int(max(y1, y2)) + 1)]
                return zone, tiles
        raise E2EFailure(f'no zone leads to {scene}')

    def size(self):
        """The map's (columns, rows) of tiles, as the game derives them from its picture's size; the last row or
        column may be a part one (an interior 360 pixels high holds 22.5 rows of 16)."""
        if self._size is None:
            with open(self.picture, 'rb') as stream:
                header = stream.read(24)
            expect(header[:8] == b'\x89PNG\r\n\x1a\n' and header[12:16] == b'IHDR',
                   f'{self.picture} is not a PNG picture')
            width, height = struct.unpack('>II', header[16:24])
            tiles = (self.json.get('background') or {}).get('tiles') or {}
            self._size = (width / float(tiles.get('x', 16)), height / float(tiles.get('y', 16)))
        return self._size

    def inside(self, tile):
        """Whether the player's logged tile can be this one. The logged tile is the one under the middle of the
        sprite, a tile wide and one and a half high, and the game keeps the whole sprite on the map's picture."""
        columns, rows = self.size()
        x, y = tile
        return 0 <= x and x + 0.5 <= columns and 0 <= y and y + 0.75 <= rows

    def on_edge(self, tile):
        """Whether the tile is on the map's outermost row or column the player can stand on."""
        columns, rows = self.size()
        x, y = tile
        return x <= 0 or y <= 0 or x + 1.5 > columns or y + 1.75 > rows

    def blocked(self):
        """The tiles of the map's "blocked" rectangles."""
        tiles = set()
        for text in self.json.get('blocked', []):
            x1, y1, x2, y2 = (int(float(v)) for v in text.split(',')[:4])
            tiles.update((x, y) for x in range(x1, x2 + 1) for y in range(y1, y2 + 1))
        return tiles

    def tile_size(self):
        """A tile's size in the pixels items are measured in: the picture's tile times the map's scale."""
        background = self.json.get('background') or {}
        tiles = background.get('tiles') or {}
        scale = background.get('scale')
        size = (float(tiles.get('x', 16)), float(tiles.get('y', 16)))
        if isinstance(scale, dict):
            return size[0] * float(scale['x']), size[1] * float(scale['y'])
        if scale == 'auto':
            # Fitted to the game's canvas.
            columns, rows = self.size()
            return CANVAS[0] / columns, CANVAS[1] / rows
        return size

    def _item_info(self, kind):
        path = os.path.join(self.resources, 'items', f'{kind}.json')
        if not os.path.exists(path):
            return None
        with open(path) as stream:
            return json.load(stream)

    def footprints(self, kind):
        """For each placed item of a kind, the tiles under its hit box."""
        info = self._item_info(kind)
        entry = self.json.get('items', {}).get(kind, {})
        if info is None:
            return [{tile} for tile in self.items(kind)]
        tile_width, tile_height = self.tile_size()
        frame = info.get('size') or {'x': 16, 'y': 16}
        box = info.get('hitbox') or {'left': 0, 'top': 0, 'width': frame['x'], 'height': frame['y']}
        found = []
        for instance in entry.get('instances', []):
            x, y = instance.get('x'), instance.get('y')
            if not isinstance(x, (int, float)) or not isinstance(y, (int, float)):
                continue
            given = instance.get('scale') or entry.get('scale')
            # Without a scale of its own an item covers exactly one tile.
            sx, sy = ((float(given['x']), float(given['y'])) if isinstance(given, dict)
                      else (tile_width / frame['x'], tile_height / frame['y']))
            left = x + box['left'] * sx / tile_width
            top = y + box['top'] * sy / tile_height
            right = left + box['width'] * sx / tile_width
            bottom = top + box['height'] * sy / tile_height
            found.append({(column, row) for column in range(int(left), max(int(left) + 1, int(-(-right // 1))))
                          for row in range(int(top), max(int(top) + 1, int(-(-bottom // 1))))})
        return found

    def solid_items(self):
        """The tiles under the hit boxes of the solid things placed on the map (people, stands): the player's feet
        stop at them as at walls."""
        found = set()
        for kind in self.json.get('items', {}):
            info = self._item_info(kind)
            if info and info.get('solid'):
                for footprint in self.footprints(kind):
                    found |= footprint
        return found

    def obstacles(self):
        """Walls and solid things: the tiles no foot can be on."""
        if self._obstacles is None:
            self._obstacles = self.blocked() | self.solid_items()
        return self._obstacles

    def open(self, tile):
        """Whether the player's logged tile can be this one: on the map, with the tile and the one below (the feet
        are on either) clear of walls and solid things."""
        x, y = tile
        obstacles = self.obstacles()
        return self.inside(tile) and (x, y) not in obstacles and (x, y + 1) not in obstacles

    def roads(self):
        """The tiles where traffic drives, from the map's road mask (maps/<scene>.roads.json) if it has one."""
        if self._roads is None:
            self._roads = set()
            path = os.path.join(self.resources, 'maps', f'{self.scene}.roads.json')
            if os.path.exists(path):
                with open(path) as stream:
                    rows = json.load(stream)['tiles']
                self._roads = {(x, y) for y, row in enumerate(rows) for x, mark in enumerate(row) if mark == '#'}
        return self._roads

    def route(self, start, goal):
        """The corners of a walk from the player's logged tile `start` to `goal` that keeps clear of walls.

        The logged tile is the player's middle; the feet are on it or the tile below, so both must be open, of
        walls and of solid things alike.
        Steps next to a wall cost more, so the walk keeps to the middle of streets and corridors, where a
        foot drifting a little sideways catches on nothing, and off the map's outermost rows and columns. It
        never leaves the map's picture. Where cars drive it keeps to the pavement and crosses a road the short
        way, as a careful pedestrian would. An unreachable goal gives just [goal]."""
        blocked = self.obstacles()
        if not blocked:
            return [goal]
        open_tile = self.open
        roads = self.roads()

        def cost(tile):
            x, y = tile
            if (x, y) in roads or (x, y + 1) in roads:
                return 15
            near = any((x + dx, y + dy) in blocked for dx in (-1, 0, 1) for dy in (-1, 0, 1, 2))
            return 6 if near or self.on_edge(tile) else 1

        # A state is a tile and the way the walk entered it; turning costs, so the route has few corners.
        begin = (start, None)
        best = {begin: 0}
        came = {}
        queue = [(0, 0, start, None)]
        pushed = 0
        reached = None
        while queue:
            spent, _, tile, heading = heapq.heappop(queue)
            if tile == goal:
                reached = (tile, heading)
                break
            if spent > best.get((tile, heading), spent):
                continue
            for move in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                step = (tile[0] + move[0], tile[1] + move[1])
                if step != goal and not open_tile(step):
                    continue
                total = spent + cost(step) + (8 if heading not in (None, move) else 0)
                if total < best.get((step, move), total + 1):
                    best[(step, move)] = total
                    came[(step, move)] = (tile, heading)
                    pushed += 1
                    heapq.heappush(queue, (total, pushed, step, move))
        if reached is None:
            return [goal]
        path = [reached]
        while path[-1] != begin:
            path.append(came[path[-1]])
        path = [tile for tile, _ in reversed(path)]
        # Keep the tiles where the walk turns.
        corners = []
        for before, here, after in zip(path, path[1:], path[2:]):
            if (here[0] - before[0], here[1] - before[1]) != (after[0] - here[0], after[1] - here[1]):
                corners.append(here)
        return corners + [goal]

    def items(self, kind):
        """The placed tiles of one kind of item."""
        entry = self.json.get('items', {}).get(kind, {})
        return [(int(i['x']), int(i['y'])) for i in entry.get('instances', [])
                if isinstance(i.get('x'), (int, float)) and isinstance(i.get('y'), (int, float))]


class RoadMask:
    """The city's road mask: '#' where the traffic drives."""

    def __init__(self, resources):
        with open(os.path.join(resources, 'maps', 'Zarvello.roads.json')) as stream:
            self.tiles = json.load(stream)['tiles']

    def is_road(self, tile):
        x, y = tile
        return 0 <= y < len(self.tiles) and 0 <= x < len(self.tiles[y]) and self.tiles[y][x] == '#'


# -- the flow registry: each flow is one CTest test ----------------------------
FLOWS = {}


def flow(function):
    """Registers a flow under its function's name."""
    FLOWS[function.__name__] = function
    return function


def city_game(options, settings=None, args=()):
    """A game started straight in the city (screen 40), with the player's first tile logged."""
    values = {'logs.sfx.enabled': True}
    values.update(settings or {})
    game = Game(options.binary, options.resources, args=['--screen', '40', *args], workdir=options.out,
                settings=values)
    game.start()
    try:
        game.wait_log(r"\[Scene\] \[debug\] entering scene 'Zarvello'", timeout=30)
        game.wait_log(TILE_LINE.pattern, timeout=10)
        # The first frames of the big city map take a while on a busy machine;
        # keys pressed before the game draws would be taken in all at once.
        game.wait_picture('city-drawn.png', hud_drawn, 'the city with its HUD was never drawn', timeout=30)
    except BaseException:
        game.stop()
        raise
    return game
