"""Drives a built program on a test display from outside, as a person at the desktop would: it
starts the program as a child process in a fresh folder (or in an empty one beside it, with the
folder as an argument), waits for its windows, types and clicks with xdotool, closes windows
through the window manager with wmctrl, and checks at the end the exit status, standard error,
the files written and the windows that appeared, in order.

A test script gives a table of cases; each case is a function of one Session. The script is run
as  SCRIPT --list [--window-manager]  (the names of its cases) or
        SCRIPT STATE CASE --program PATH [--velmora PATH] [--samples DIR]
where STATE is the file that cmake/x-display.sh start wrote.
"""
import argparse
import filecmp
import os
import shutil
import subprocess
import sys
import tempfile
import time

import xserver

DEADLINE = 20  # seconds for a window to appear or go, or for the program to end
POLL = 0.05


class Failure(Exception):
    pass


class Window:
    """A top-level window of the program as the X server shows it."""

    def __init__(self, wid, title, kind):
        self.wid, self.title, self.kind = wid, title, kind

    def __repr__(self):
        return f"{self.kind} {self.title!r}"


class Session:
    """One run of the program in a copy of the samples, and what a person at the display does
    to it and sees of it."""

    def __init__(self, args, root, window_manager, env, case):
        self.args = args
        self.root = root
        self.folder = os.path.join(root, "work")
        shutil.copytree(args.samples, self.folder, ignore=lambda folder, names: case.left_out)
        beside = case.arguments or case.starts_beside
        self.start = os.path.join(root, "start") if beside else self.folder
        os.makedirs(self.start, exist_ok=True)
        arguments = [argument.format(work=self.folder, root=root) for argument in case.arguments]
        self.window_manager = window_manager
        self.env = env
        self.seen = []  # every window that became visible, in order of appearance
        self.popups = set()  # the override-redirect windows among them, which are not counted
        self.waited_for = 0  # how many of them wait_for_window has returned
        self.stderr = open(os.path.join(root, "stderr.txt"), "w+")
        xserver.park_pointer(env)
        self.process = subprocess.Popen([args.program, *arguments], cwd=self.start, env=env,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=self.stderr)

    def tool(self, *command):
        """Runs an X tool on the test display; its output, or a Failure if it fails or does not
        end within the deadline (xdotool's --sync waits for as long as the window takes)."""
        try:
            result = subprocess.run(command, capture_output=True, text=True, env=self.env,
                                    timeout=DEADLINE)
        except subprocess.TimeoutExpired:
            raise Failure(f"{' '.join(command)} did not end within {DEADLINE} s")
        if result.returncode != 0:
            raise Failure(f"{' '.join(command)} failed: {result.stderr.strip()}")
        return result.stdout

    # --- what the X server shows

    def visible(self):
        """The program's mapped top-level windows, noting any not seen before. A window that
        the window manager never sees (override-redirect: a completion list or a menu that opens
        over a window) is part of that window, and left out, as is one that has gone before it
        could be looked at: shown for less than a poll, which the watch could not see anyway."""
        known = {window.wid: window for window in self.seen}
        windows = []
        for wid in self.mapped():
            if wid in self.popups:
                continue
            if wid not in known:
                window = self.look_at(wid)
                if window is None:
                    self.popups.add(wid)
                    continue
                known[wid] = window
                self.seen.append(window)
            windows.append(known[wid])
        return windows

    def mapped(self):
        """The ids of the program's mapped windows."""
        try:
            return subprocess.run(["xdotool", "search", "--onlyvisible", "--pid",
                                   str(self.process.pid)], capture_output=True, text=True,
                                  env=self.env, timeout=DEADLINE).stdout.split()
        except subprocess.TimeoutExpired:
            raise Failure(f"xdotool search did not end within {DEADLINE} s")

    def look_at(self, wid):
        """The window as a person sees it, or None when it is override-redirect or has gone."""
        info = self.about(wid, "xwininfo", "-id", wid)
        if info is None or "Override Redirect State: yes" in info:
            return None
        title = self.about(wid, "xdotool", "getwindowname", wid)
        kind = self.about(wid, "xprop", "-id", wid, "_NET_WM_WINDOW_TYPE")
        if title is None or kind is None:
            return None
        return Window(wid, title.rstrip("\n"),
                      "dialog" if "_NET_WM_WINDOW_TYPE_DIALOG" in kind else "window")

    def title_of(self, wid):
        return self.tool("xdotool", "getwindowname", wid).rstrip("\n")

    def about(self, wid, *command):
        """What an X tool says of the window, or None when the tool failed because the window
        has gone meanwhile (each tool words that differently, and a window destroyed half-way
        through a query gives yet other errors). A failure on a window still mapped is one."""
        try:
            return self.tool(*command)
        except Failure:
            if wid not in self.mapped():
                return None
            raise

    def poll_until(self, condition, what):
        deadline = time.monotonic() + DEADLINE
        while time.monotonic() < deadline:
            result = condition()
            if result:
                return result
            if self.process.poll() is not None:
                raise Failure(f"the program ended (status {self.process.returncode}) while "
                              f"waiting for {what}")
            time.sleep(POLL)
        raise Failure(f"no {what} within {DEADLINE} s; windows seen: {self.seen}")

    def wait_for_window(self, kind, title):
        """Waits for the next window to appear after those already waited for; it must have
        this kind and title."""

        def next_window():
            self.visible()
            return self.seen[self.waited_for] if len(self.seen) > self.waited_for else None

        window = self.poll_until(next_window, f"new {kind} {title!r}")
        self.waited_for += 1
        if (window.title, window.kind) != (title, kind):
            raise Failure(f"expected a {kind} {title!r}, but {window} appeared")
        return window

    def frame_centre_offset(self, window):
        """How far the centre of the window, with the frame its window manager drew, is from
        the centre of the screen, in pixels along x and y."""
        info = self.tool("xwininfo", "-id", window.wid)
        value = {key.strip(): text.strip() for key, _, text in
                 (line.partition(":") for line in info.splitlines())}
        x, y = int(value["Absolute upper-left X"]), int(value["Absolute upper-left Y"])
        width, height = int(value["Width"]), int(value["Height"])
        extents = self.tool("xprop", "-id", window.wid, "_NET_FRAME_EXTENTS").partition("=")[2]
        left, right, top, bottom = map(int, extents.split(",")) if extents else (0, 0, 0, 0)
        root = self.tool("xwininfo", "-root")
        screen = {key.strip(): text.strip() for key, _, text in
                  (line.partition(":") for line in root.splitlines())}
        centre_x = x - left + (left + width + right) / 2
        centre_y = y - top + (top + height + bottom) / 2
        return (abs(centre_x - int(screen["Width"]) / 2),
                abs(centre_y - int(screen["Height"]) / 2))

    def wait_until_centred(self, window):
        self.poll_until(lambda: max(self.frame_centre_offset(window)) <= 1,
                        f"{window} centred on the screen with its frame")

    def wait_until_gone(self, window):
        self.poll_until(lambda: window.wid not in [w.wid for w in self.visible()],
                        f"{window} to go")

    # --- what a person does

    def focus(self, window):
        """Gives the window the keyboard focus: through the window manager where there is one,
        directly otherwise (xdotool's synthetic per-window keys are ignored by Qt)."""
        self.tool("xdotool", "windowactivate" if self.window_manager else "windowfocus", "--sync",
                  window.wid)

    def type(self, window, text):
        self.focus(window)
        self.tool("xdotool", "type", "--delay", "20", text)

    def keys(self, window, *keys):
        self.focus(window)
        self.tool("xdotool", "key", "--delay", "20", *keys)

    def click(self, window, x, y):
        """A left click at a point of the window's client area."""
        # One xdotool, so the click follows the move on the same connection. No --sync: it
        # waits for the pointer to move, in vain when it is already there.
        self.tool("xdotool", "mousemove", "--window", window.wid, str(x), str(y), "click", "1")

    def close_through_window_manager(self, window):
        """The close box: asks the window manager to close the window."""
        self.tool("wmctrl", "-i", "-c", window.wid)

    # --- the outcome

    def wait_for_exit(self):
        try:
            return self.process.wait(DEADLINE)
        except subprocess.TimeoutExpired:
            raise Failure(f"the program did not end within {DEADLINE} s; "
                          f"windows visible: {self.visible()}")

    def written_files(self):
        """The files of the folder that are not the untouched sample files."""
        samples = self.args.samples
        return [name for name in sorted(os.listdir(self.folder))
                if not (os.path.exists(os.path.join(samples, name))
                        and filecmp.cmp(os.path.join(samples, name),
                                        os.path.join(self.folder, name), shallow=False))]

    def reference(self, *velmora_args):
        """Runs the batch tool on another copy of the samples; returns that folder, whose files
        the program's must equal."""
        folder = os.path.join(self.root, "reference")
        if not os.path.exists(folder):
            shutil.copytree(self.args.samples, folder)
        subprocess.run([self.args.velmora, "-C", folder, *velmora_args], check=True,
                       timeout=DEADLINE)
        return folder

    def standard_error(self):
        self.stderr.seek(0)
        return self.stderr.read()


class Case:
    """One scenario. steps drives the program through its Session and returns the files the
    program must write in the copy of the samples, each mapped to the file it must equal (or to
    None: any content); windows is every window that must appear, in order, as (kind, title)
    pairs; left_out names sample files that are not in the program's folder. With arguments
    (in which {work} stands for the copy of the samples and {root} for the folder that holds
    it), or with starts_beside, the program starts in an empty folder beside it, where it must
    write nothing; status is the exit status it must end with."""

    def __init__(self, steps, windows, needs_window_manager=False, left_out=(), arguments=(),
                 starts_beside=False, status=0):
        self.steps = steps
        self.windows = windows
        self.needs_window_manager = needs_window_manager
        self.left_out = left_out
        self.arguments = arguments
        self.starts_beside = starts_beside
        self.status = status


def run_case(case, args):
    """Runs one case; returns the problems found, none when it passed."""
    state = xserver.read_state(args.state)
    with tempfile.TemporaryDirectory(prefix="velmora-desktop-") as root:
        runtime = os.path.join(root, "runtime")
        os.mkdir(runtime, 0o700)
        env = xserver.desktop_environment(state["display"], runtime)
        session = Session(args, root, state["window_manager"], env, case)
        try:
            expected_files = case.steps(session) or {}
            status = session.wait_for_exit()
            problems = outcome_problems(case, session, status, expected_files)
        except Failure as failure:
            problems = [str(failure)]
        finally:
            if session.process.poll() is None:
                session.process.kill()
                session.process.wait()
        if session.standard_error():
            problems.append(f"standard error:\n{session.standard_error()}")
        return problems


def outcome_problems(case, session, status, expected_files):
    problems = []
    if status != case.status:
        problems.append(f"exit status {status}, expected {case.status}")
    seen = [(window.kind, window.title) for window in session.seen]
    if seen != case.windows:
        problems.append(f"windows appeared: {seen}\n  expected: {case.windows}")
    written = session.written_files()
    if written != sorted(expected_files):
        problems.append(f"files written: {written}, expected: {sorted(expected_files)}")
    if session.start != session.folder and os.listdir(session.start):
        problems.append(f"files written in the start folder: {os.listdir(session.start)}")
    for name, reference in expected_files.items():
        if reference and name in written and not filecmp.cmp(
                os.path.join(session.folder, name), reference, shallow=False):
            problems.append(f"{name} differs from {reference}")
    return problems


def main(cases):
    parser = argparse.ArgumentParser()
    parser.add_argument("--list", action="store_true", help="print the names of the cases")
    parser.add_argument("--window-manager", action="store_true",
                        help="the display has a window manager (or, with --list: list its cases)")
    parser.add_argument("state", nargs="?")
    parser.add_argument("case", nargs="?")
    parser.add_argument("--program")
    parser.add_argument("--velmora", help="the batch tool, which makes the reference files")
    parser.add_argument("--samples", default=os.path.join(os.path.dirname(__file__), "..", "..",
                                                          "docs", "samples"))
    args = parser.parse_args()
    if args.list:
        for name, case in cases.items():
            if args.window_manager or not case.needs_window_manager:
                print(name)
        return
    if not (args.state and args.case in cases and args.program):
        parser.error("give STATE, one of the cases (--list) and --program")
    args.samples = os.path.abspath(args.samples)
    args.program = os.path.abspath(args.program)
    problems = run_case(cases[args.case], args)
    for problem in problems:
        print(f"{args.case}: {problem}", file=sys.stderr)
    sys.exit(1 if problems else 0)

