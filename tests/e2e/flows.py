#!/usr/bin/env python3
"""End-to-end flows of the real game. Usage: flows.py FLOW --binary B --resources R --out DIR

The flows live in front_flows.py (start-up, menus, screens, leaving the game),
authoring_flows.py (the resource checker and developer mode),
city_flows.py (playing in the city), script_flows.py (scene scripts that
misbehave), save_flows.py (saving, continuing and loading a game),
story_flows.py (the main quest from start to credits) and window_flows.py
(window sizes, full screen, the gamepad); each is one CTest test.
"""
import argparse
import os
import sys
import traceback

# Tests write nothing into the source tree, compiled modules included.
sys.dont_write_bytecode = True

import authoring_flows  # noqa: F401  (registers its flows)
import city_flows  # noqa: F401
import front_flows  # noqa: F401
import save_flows  # noqa: F401
import script_flows  # noqa: F401
import story_flows  # noqa: F401
import window_flows  # noqa: F401
from dzharness import FLOWS, E2EFailure


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('flow', choices=sorted(FLOWS))
    parser.add_argument('--binary', required=True)
    parser.add_argument('--resources', required=True)
    parser.add_argument('--out', required=True)
    options = parser.parse_args()
    os.makedirs(options.out, exist_ok=True)
    try:
        FLOWS[options.flow](options)
    except E2EFailure as failure:
        print(f'FAILED {options.flow}: {failure}')
        return 1
    except Exception:
        traceback.print_exc()
        return 1
    print(f'passed {options.flow}')
    return 0


if __name__ == '__main__':
    sys.exit(main())
