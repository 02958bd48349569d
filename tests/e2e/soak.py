#!/usr/bin/env python3
"""Random play for a bounded time: the real game, started in the city, gets random keys the way a restless player
would press them, and must neither end, nor log an error, nor keep growing in memory.

Usage: soak.py --binary B --resources R --out DIR [--seconds N] [--seed S] [--warmup W]

Keys: walking with the arrows (held, sometimes with Shift, sometimes two at once), A, Space, I, Escape followed by
Escape again (the quit question dismissed without an answer), V, 7, Slash, H, the mouse wheel and 0. The quit
options are never chosen. A death leads to the game-over screen; the soak then goes back into the game through the
intro menu, as a player would.

Checks: the program is still running at the end; no error or critical line was logged except the ones expected from
the content; the resident memory, sampled from /proc/<pid>/status, does not keep growing after the warm-up.
Prints the figures (memory at the start and end of the measured span) on success.
"""
import argparse
import os
import random
import re
import sys
import time
import traceback

sys.dont_write_bytecode = True  # nothing compiled lands in the source tree

from dzharness import E2EFailure, Game, expect  # noqa: E402

# Error lines the shipped content may write in normal play. None so far: every error is a finding.
EXPECTED_ERRORS = []

SCREEN_LINE = re.compile(r'changing to screen (\d+)')
# The loading screen hands the game over without a screen change line.
HANDED_OVER = re.compile(r'\[Engine\] \[debug\] loading game screen')
CYAN = (0, 255, 255)


def resident_kib(pid):
    with open(f'/proc/{pid}/status') as status:
        for line in status:
            if line.startswith('VmRSS:'):
                return int(line.split()[1])
    raise E2EFailure('no VmRSS line')


class Soak:
    def __init__(self, game, rng, workdir):
        self.game = game
        self.rng = rng
        self.workdir = workdir
        self.screen = 40
        self.seen = 0
        self.counts = {}
        self.returns = 0

    # -- where the game is --------------------------------------------------
    def follow_screens(self):
        with self.game._lock:
            lines = self.game.lines[self.seen:]
            self.seen += len(lines)
        for line in lines:
            found = SCREEN_LINE.search(line)
            if found:
                self.screen = int(found.group(1))
            elif HANDED_OVER.search(line):
                self.screen = 40

    def alive(self):
        if self.game.process.poll() is not None:
            raise E2EFailure(f'the game ended (code {self.game.process.returncode}):\n' + self.game.tail())

    def modal_shown(self):
        """Every modal window has a cyan frame whose left side runs down x = 217..223 at this window size."""
        picture = self.game.picture('check.png', settle=0)
        cyan = picture.count((217, 0, 224, 720), lambda r, g, b: r < 40 and g > 215 and b > 215)
        return cyan > 300

    def back_into_the_game(self):
        """From the game-over screen or the intro menu back into the city, through the menu's first entry."""
        deadline = time.time() + 60
        while self.screen != 40:
            self.alive()
            if time.time() > deadline:
                raise E2EFailure(f'could not get back into the game from screen {self.screen}:\n' + self.game.tail())
            if self.screen == 50:
                self.game.key('space', pause=0.5)
            elif self.screen == 20:
                time.sleep(0.5)
                self.game.key('Up', 'Up', 'Up', pause=0.1)
                self.game.key('Return', pause=0.5)
            else:
                time.sleep(0.3)
            self.follow_screens()
        self.returns += 1

    # -- the player's hands ---------------------------------------------------
    def act(self):
        arrows = ['Left', 'Right', 'Up', 'Down']
        choice = self.rng.choices(
            ['walk', 'walk2', 'run', 'a', 'space', 'i', 'escape', 'v', '7', 'slash', 'h', 'wheel', '0'],
            weights=[30, 6, 6, 8, 6, 5, 4, 2, 2, 2, 3, 4, 2])[0]
        self.counts[choice] = self.counts.get(choice, 0) + 1
        game = self.game
        if choice == 'walk':
            game.hold(self.rng.choice(arrows), self.rng.uniform(0.05, 1.5))
        elif choice == 'walk2':
            first, second = self.rng.sample(arrows, 2)
            game.keydown(first)
            game.keydown(second)
            time.sleep(self.rng.uniform(0.1, 1.0))
            game.keyup(second)
            game.keyup(first)
        elif choice == 'run':
            shift = self.rng.choice(['Shift_L', 'Shift_R'])
            game.keydown(shift)
            game.hold(self.rng.choice(arrows), self.rng.uniform(0.1, 1.0))
            game.keyup(shift)
        elif choice == 'a':
            game.key('a')
        elif choice == 'space':
            game.key('space', pause=0.3)
        elif choice == 'i':
            game.key('i', pause=0.3)
            game.key('Escape')  # closes the inventory if it opened
            self.cancel_quit_question()
        elif choice == 'escape':
            game.key('Escape', pause=0.3)
            game.key('Escape', pause=0.3)
            self.cancel_quit_question()
        elif choice == 'v':
            game.key('v')
        elif choice == '7':
            game.key('7')
        elif choice == 'slash':
            game.key('slash')
        elif choice == 'h':
            game.key('h')
        elif choice == 'wheel':
            button = self.rng.choice(['4', '5'])
            for _ in range(self.rng.randint(1, 6)):
                game.xdo('click', button)
                time.sleep(0.05)
        elif choice == '0':
            game.key('0')

    def cancel_quit_question(self):
        """An Escape may have closed some other window, leaving the next one to open the quit question: close
        whatever window is still shown, so no later key can answer it."""
        for _ in range(4):
            time.sleep(0.2)
            if not self.modal_shown():
                return
            self.game.key('Escape', pause=0.3)
        raise E2EFailure('a window stayed open after four Escapes')

    # -- the run ----------------------------------------------------------------
    def run(self, seconds, warmup):
        pid = self.game.process.pid
        start = time.time()
        samples = []
        next_sample = start
        while time.time() - start < seconds:
            self.alive()
            self.follow_screens()
            if self.screen != 40:
                self.back_into_the_game()
                continue
            self.act()
            now = time.time()
            if now >= next_sample:
                samples.append((now - start, resident_kib(pid)))
                next_sample = now + 5
        self.alive()
        samples.append((time.time() - start, resident_kib(pid)))
        return samples


def memory_verdict(samples, warmup):
    """Compares the first and the last fifth of the samples taken after the warm-up (medians, so one frame's
    spike does not decide). Growth above 10 % plus 16 MiB counts as a leak."""
    measured = [kib for at, kib in samples if at >= warmup]
    if len(measured) < 6:
        raise E2EFailure(f'too few memory samples after the warm-up: {samples}')
    span = max(2, len(measured) // 5)
    first = sorted(measured[:span])[span // 2]
    last = sorted(measured[-span:])[span // 2]
    allowed = first * 1.10 + 16 * 1024
    return first, last, last <= allowed


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--binary', required=True)
    parser.add_argument('--resources', required=True)
    parser.add_argument('--out', required=True)
    parser.add_argument('--seconds', type=float, default=120)
    parser.add_argument('--warmup', type=float, default=None, help='seconds before memory counts (default: a quarter)')
    parser.add_argument('--seed', type=int, default=None)
    options = parser.parse_args()
    os.makedirs(options.out, exist_ok=True)
    seed = options.seed if options.seed is not None else random.randrange(1 << 30)
    warmup = options.warmup if options.warmup is not None else options.seconds / 4
    print(f'soak: {options.seconds:.0f} s, warm-up {warmup:.0f} s, seed {seed}', flush=True)
    game = Game(options.binary, options.resources, args=['--screen', '40'], workdir=options.out, loglevel='debug')
    try:
        game.start()
        game.wait_log(r"entering scene 'Zarvello'", timeout=120)
        soak = Soak(game, random.Random(seed), options.out)
        samples = soak.run(options.seconds, warmup)
        errors = [line for line in game.lines if re.search(r'\] \[(error|critical)\] ', line)
                  and not any(re.search(pattern, line) for pattern in EXPECTED_ERRORS)]
        expect(not errors, f'{len(errors)} error lines, the first:\n' + '\n'.join(errors[:10]))
        first, last, flat = memory_verdict(samples, warmup)
        with open(os.path.join(options.out, 'memory.csv'), 'w') as stream:
            stream.write('seconds,vmrss_kib\n')
            for at, kib in samples:
                stream.write(f'{at:.1f},{kib}\n')
        print(f'actions: {sorted(soak.counts.items())}; returns into the game: {soak.returns}')
        print(f'memory (VmRSS): start of run {samples[0][1]} KiB, after warm-up {first} KiB, '
              f'end {last} KiB, peak {max(k for _, k in samples)} KiB over {samples[-1][0] / 60:.1f} min')
        expect(flat, f'resident memory grew from {first} KiB to {last} KiB (samples in {options.out}/memory.csv)')
    except E2EFailure as failure:
        print(f'FAILED soak (seed {seed}): {failure}')
        return 1
    except Exception:
        traceback.print_exc()
        return 1
    finally:
        game.stop()
    print('passed soak')
    return 0


if __name__ == '__main__':
    sys.exit(main())
