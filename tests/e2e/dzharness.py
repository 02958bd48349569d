"""Drives the real game in a private virtual display, the way a player would.

A Game starts build/bin/dabbo-zarvello inside its own Xvfb server with the null
sound device, a temporary settings file (windowed, fixed size) and trace
logging; it types real keys with xdotool, waits on log lines (every wait is
bounded), takes screenshots with ImageMagick's import and reads pixels back.
"""
import json
import os
import re
import shutil
import signal
import subprocess
import tempfile
import threading
import time


class E2EFailure(AssertionError):
    pass


def _free_display():
    for number in range(100, 400):
        if not os.path.exists(f'/tmp/.X{number}-lock') and not os.path.exists(f'/tmp/.X11-unix/X{number}'):
            return number
    raise E2EFailure('no free X display number')


class Game:
    def __init__(self, binary, resources=None, args=(), settings=None, size='1280x720', workdir=None,
                 loglevel='trace'):
        self.binary = binary
        self.resources = resources
        self.args = list(args)
        self.size = size
        self.loglevel = loglevel
        self.workdir = workdir or tempfile.mkdtemp(prefix='dz-e2e-')
        os.makedirs(self.workdir, exist_ok=True)
        self.config = os.path.join(self.workdir, 'config.json')
        values = {'video.fullscreen': False}
        values.update(settings or {})
        with open(self.config, 'w') as stream:
            json.dump(values, stream, indent=4, sort_keys=True)
        self.lines = []
        self._lock = threading.Lock()
        self.xvfb = None
        self.process = None
        self.window = None
        self.env = None

    # -- life cycle -------------------------------------------------------
    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.stop()
        return False

    def start(self, wait_window=True):
        number = _free_display()
        width, height = self.size.split('x')
        self.xvfb = subprocess.Popen(
            ['Xvfb', f':{number}', '-screen', '0', f'{width}x{height}x24', '-nolisten', 'tcp'],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        socket = f'/tmp/.X11-unix/X{number}'
        self._until(lambda: os.path.exists(socket), 10, 'Xvfb did not start')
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
        self.xdo('windowfocus', window)
        return window

    def stop(self):
        if self.process and self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGTERM)
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait()
        if self.xvfb:
            self.xvfb.terminate()
            self.xvfb.wait()
            self.xvfb = None

    def wait_exit(self, timeout=20):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise E2EFailure(f'the game did not end within {timeout} s:\n' + self.tail())

    # -- input ------------------------------------------------------------
    def xdo(self, *args):
        return subprocess.run(['xdotool'] + [str(a) for a in args], env=self.env, capture_output=True, text=True)

    def key(self, *names, pause=0.15):
        for name in names:
            self.xdo('key', '--delay', '40', name)
            time.sleep(pause)

    def keydown(self, name):
        self.xdo('keydown', name)

    def keyup(self, name):
        self.xdo('keyup', name)

    def hold(self, name, seconds):
        self.keydown(name)
        time.sleep(seconds)
        self.keyup(name)

    def click(self, x, y):
        self.xdo('mousemove', '--window', self.window, x, y)
        time.sleep(0.1)
        self.xdo('click', '1')

    # -- observation ------------------------------------------------------
    def log_count(self):
        with self._lock:
            return len(self.lines)

    def find_log(self, pattern, since=0):
        regex = re.compile(pattern)
        with self._lock:
            for line in self.lines[since:]:
                if regex.search(line):
                    return line
        return None

    def count_log(self, pattern, since=0):
        regex = re.compile(pattern)
        with self._lock:
            return sum(1 for line in self.lines[since:] if regex.search(line))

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

    def screenshot(self, name):
        path = os.path.join(self.workdir, name)
        result = subprocess.run(['import', '-window', 'root', path], env=self.env, capture_output=True, text=True)
        if result.returncode != 0:
            raise E2EFailure('screenshot failed: ' + result.stderr)
        return path

    @staticmethod
    def image(path):
        """The picture as (width, height, bytes of RGB triples)."""
        size = subprocess.run(['identify', '-format', '%w %h', path], capture_output=True, text=True, check=True)
        width, height = (int(v) for v in size.stdout.split())
        raw = subprocess.run(['convert', path, '-depth', '8', 'rgb:-'], capture_output=True, check=True).stdout
        return width, height, raw

    @staticmethod
    def count_pixels(picture, box, predicate):
        """How many pixels inside box=(left, top, right, bottom) satisfy predicate(r, g, b)."""
        width, _, raw = picture
        left, top, right, bottom = box
        found = 0
        for y in range(top, bottom):
            row = y * width * 3
            for x in range(left, right):
                offset = row + x * 3
                if predicate(raw[offset], raw[offset + 1], raw[offset + 2]):
                    found += 1
        return found

    @staticmethod
    def pixel(path, x, y):
        text = subprocess.run(['convert', path, '-format', f'%[fx:int(255*p{{{x},{y}}}.r)],'
                               f'%[fx:int(255*p{{{x},{y}}}.g)],%[fx:int(255*p{{{x},{y}}}.b)]', 'info:'],
                              capture_output=True, text=True, check=True).stdout
        return tuple(int(v) for v in text.split(','))

    def _until(self, condition, timeout, message):
        end = time.time() + timeout
        while time.time() < end:
            value = condition()
            if value:
                return value
            time.sleep(0.05)
        raise E2EFailure(f'{message} (after {timeout} s)\n' + (self.tail() if self.process else ''))


def expect(condition, message):
    if not condition:
        raise E2EFailure(message)


def copy_tree(source, target):
    shutil.copytree(source, target, dirs_exist_ok=True)
