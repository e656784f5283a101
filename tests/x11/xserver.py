#!/usr/bin/env python3
"""Programs on a test display, which the test fixtures start and stop with cmake/x-display.sh.

  xserver.py run STATE -- COMMAND...   runs COMMAND on that display with Qt's xcb platform

STATE is the small JSON file that x-display.sh start wrote: the display name and whether it has
a window manager.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

TOOL_DEADLINE = 20  # seconds for an X tool to do its work


def read_state(state_path):
    with open(state_path) as state:
        return json.load(state)


def desktop_environment(display, runtime_dir):
    """The environment of a program on the test display: Qt's xcb platform, and a private
    runtime folder (0700, as Qt demands) so that Qt has nothing to warn about."""
    env = {name: value for name, value in os.environ.items()
           if not name.startswith(("QT_", "WAYLAND_", "XDG_"))}
    env.update(DISPLAY=display, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=runtime_dir)
    return env


def park_pointer(env):
    """Moves the pointer to the screen's corner, away from every window, so that no test starts
    with it where the one before left it."""
    subprocess.run(["xdotool", "mousemove", "0", "0"], env=env, check=True,
                   timeout=TOOL_DEADLINE)


def run(state_path, command):
    with tempfile.TemporaryDirectory(prefix="velmora-runtime-") as runtime_dir:
        os.chmod(runtime_dir, 0o700)
        env = desktop_environment(read_state(state_path)["display"], runtime_dir)
        park_pointer(env)
        return subprocess.run(command, env=env).returncode


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("action", choices=["run"])
    parser.add_argument("state")
    parser.add_argument("command", nargs="+")
    args = parser.parse_args()
    sys.exit(run(args.state, args.command))


if __name__ == "__main__":
    main()
