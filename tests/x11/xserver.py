#!/usr/bin/env python3
"""A virtual X display for the desktop tests, started and stopped by the test fixtures.

  xserver.py start STATE [--window-manager]   starts Xvfb on a free display (and openbox on it)
                                               and writes what the tests need into STATE
  xserver.py stop STATE                        ends what start started
  xserver.py run STATE -- COMMAND...           runs COMMAND on that display with Qt's xcb platform

STATE is a small JSON file: the display name and the process ids of the server and the window
manager. The servers are detached from the fixture's process, so the fixture ends at once while
the display stays up for the tests that need it.
"""
import argparse
import json
import os
import select
import signal
import subprocess
import sys
import tempfile
import time

START_DEADLINE = 20  # seconds for Xvfb to take a display and for openbox to manage it


def start_detached(command, log, extra_fds=(), env=None):
    return subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                            pass_fds=extra_fds, start_new_session=True, env=env)


def read_display_number(read_end, server):
    """Xvfb writes the number of the display it took to the -displayfd pipe when it is ready."""
    deadline = time.monotonic() + START_DEADLINE
    text = b""
    while not text.endswith(b"\n"):
        remaining = deadline - time.monotonic()
        if remaining <= 0 or server.poll() is not None:
            sys.exit("xserver.py: Xvfb did not start (see its log beside the state file)")
        ready, _, _ = select.select([read_end], [], [], remaining)
        if ready:
            chunk = os.read(read_end, 16)
            if not chunk:
                sys.exit("xserver.py: Xvfb closed its display pipe without naming a display")
            text += chunk
    return ":" + text.decode().strip()


def wait_for_window_manager(display, manager):
    env = dict(os.environ, DISPLAY=display)
    deadline = time.monotonic() + START_DEADLINE
    while subprocess.run(["wmctrl", "-m"], env=env, capture_output=True).returncode != 0:
        if time.monotonic() > deadline or manager.poll() is not None:
            sys.exit("xserver.py: openbox did not start (see its log beside the state file)")
        time.sleep(0.05)


def start(state_path, window_manager):
    stop(state_path)  # a display left over from an interrupted run
    log = open(state_path + ".log", "wb")
    read_end, write_end = os.pipe()
    # -noreset: by default the server resets when its last client leaves, and a program that
    # connects during the reset is refused.
    server = start_detached(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                             "-nolisten", "tcp", "-noreset"], log, extra_fds=(write_end,))
    os.close(write_end)
    display = read_display_number(read_end, server)
    pids = [server.pid]
    if window_manager:
        manager = start_detached(["openbox"], log, env=dict(os.environ, DISPLAY=display))
        pids.insert(0, manager.pid)
        wait_for_window_manager(display, manager)
    with open(state_path, "w") as state:
        json.dump({"display": display, "pids": pids, "window_manager": window_manager}, state)


def stop(state_path):
    try:
        with open(state_path) as state:
            pids = json.load(state)["pids"]
    except FileNotFoundError:
        return
    for pid in pids:
        try:
            os.kill(pid, signal.SIGTERM)
        except ProcessLookupError:
            continue
        deadline = time.monotonic() + START_DEADLINE
        while running(pid) and time.monotonic() < deadline:
            time.sleep(0.05)
    os.remove(state_path)


def running(pid):
    """Whether the process still runs: an ended one may linger as a zombie until the init
    process, its parent since start detached it, collects it."""
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rpartition(")")[2].split()[0] != "Z"
    except FileNotFoundError:
        return False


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
    subprocess.run(["xdotool", "mousemove", "0", "0"], env=env, check=True)


def run(state_path, command):
    with tempfile.TemporaryDirectory(prefix="velmora-runtime-") as runtime_dir:
        os.chmod(runtime_dir, 0o700)
        env = desktop_environment(read_state(state_path)["display"], runtime_dir)
        park_pointer(env)
        return subprocess.run(command, env=env).returncode


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("action", choices=["start", "stop", "run"])
    parser.add_argument("state")
    parser.add_argument("--window-manager", action="store_true")
    parser.add_argument("command", nargs="*")
    args = parser.parse_args()
    if args.action == "start":
        start(args.state, args.window_manager)
    elif args.action == "stop":
        stop(args.state)
    else:
        sys.exit(run(args.state, args.command))


if __name__ == "__main__":
    main()
