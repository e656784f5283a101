#!/usr/bin/env python3
"""Corvell on a real X display, driven from outside: typing, Tab, Enter, Alt+P, Alt+C, clicks,
and the window manager's close; started with the folder of the run files as its argument, or
with a folder that does not exist (the standard error box, exit status 2). Every other case
ends the program and expects exit status 0; all expect nothing on standard error, the windows
listed, in order, and exactly the files listed.
Run from CTest; see desktop.py for the command line."""
import os
import re

import desktop
from desktop import Case, Failure

WINDOW = ("window", "Velmora")
BOX = ("dialog", "Velmora")  # message boxes and the standard error box carry the title

# Centres of the buttons in the window's client area, from the layout.
CLOSE_BUTTON = (312 + 99 // 2, 144 + 25 // 2)
SAVE_BUTTON = (11 + 386 + 17 // 2, 16 + 20 + 17 // 2)
OVERWRITE_PROMPT = BOX  # the save dialog's question before it accepts an existing file


def start(session):
    """The window, once it stands where it stays: under a window manager the program centres it
    again when the frame comes, and a click at one of its points must not land where it was."""
    window = session.wait_for_window(*WINDOW)
    session.wait_until_centred(window)
    return window


def fill_in(session, window, output, start_index, end_index):
    """Types into the three boxes in tab order: Edit3, then past Process and Close to Edit1
    and Edit2. Each box selects its text when tabbed into, so typing replaces it."""
    session.type(window, output)
    session.keys(window, "Tab", "Tab", "Tab")
    session.type(window, start_index)
    session.keys(window, "Tab")
    session.type(window, end_index)


def dismiss_box(session, key="Return"):
    box = session.wait_for_window(*BOX)
    session.keys(box, key)
    session.wait_until_gone(box)


def enter_runs_the_range_then_alt_c(session):
    window = start(session)
    fill_in(session, window, "report.txt", "1", "5")
    session.keys(window, "Return")  # Enter in a box presses Process, the default button
    dismiss_box(session)  # "Finished processing."
    session.keys(window, "alt+c")
    return {"report.txt": os.path.join(session.reference("tabulate", "1", "5", "report.txt"),
                                       "report.txt")}


def opens_centred_frame_and_all(session):
    window = start(session)
    session.wait_until_centred(window)
    session.keys(window, "alt+c")
    return {}


def alt_p_with_the_default_output_file_then_close_button(session):
    window = start(session)
    session.keys(window, "alt+p")
    dismiss_box(session)  # "Unable to process, insufficient info!!": nothing is written
    session.click(window, *CLOSE_BUTTON)
    return {}


def missing_run_files_show_two_boxes(session):
    window = start(session)
    session.type(window, "report.txt")  # the range stays 90 to 90: no run file 90
    session.keys(window, "alt+p")
    dismiss_box(session)  # the list of missing run files
    dismiss_box(session, "Escape")  # "Finished processing."
    session.keys(window, "alt+c")
    return {"report.txt": None}


def letters_in_start_index_show_the_error_box(session):
    window = start(session)
    fill_in(session, window, "report.txt", "abc", "5")
    session.keys(window, "alt+p")
    dismiss_box(session)  # the conversion error, in the standard error box: nothing written
    session.keys(window, "alt+p")  # the window is still usable
    dismiss_box(session)
    session.keys(window, "alt+c")
    return {}


def save_dialog_names_the_report(session):
    window = start(session)
    session.click(window, *SAVE_BUTTON)
    dialog = session.wait_for_window("dialog", "Save As")
    session.type(dialog, "picked.txt")
    session.keys(dialog, "Return")
    session.wait_until_gone(dialog)
    session.keys(window, "Tab", "Tab", "Tab")
    session.type(window, "1")
    session.keys(window, "Tab")
    session.type(window, "1")
    session.keys(window, "Return")
    dismiss_box(session)
    session.click(window, *CLOSE_BUTTON)
    return {"picked.txt": os.path.join(session.reference("tabulate", "1", "1", "picked.txt"),
                                       "picked.txt")}


def start_above_end_writes_nothing(session):
    window = start(session)
    fill_in(session, window, "report.txt", "5", "1")
    session.keys(window, "Return")
    dismiss_box(session)  # the warning that nothing was written
    session.keys(window, "alt+c")
    return {}


def save_dialog_over_a_file_not_a_report_asks_again(session):
    """The results table picked in the save dialog: the dialog asks before it accepts it, then
    Corvell asks before it replaces it, No by default, and the table is kept."""
    window = start(session)
    session.click(window, *SAVE_BUTTON)
    dialog = session.wait_for_window("dialog", "Save As")
    session.type(dialog, "Testdata.txt")
    session.keys(dialog, "Return")
    prompt = session.wait_for_window(*OVERWRITE_PROMPT)
    session.keys(prompt, "alt+y")
    session.wait_until_gone(dialog)
    session.keys(window, "alt+p")
    dismiss_box(session)  # Corvell's own question, answered with its default, No
    session.keys(window, "alt+c")
    return {}


def run_file_argument_sets_the_range(session):
    window = start(session)
    session.type(window, "report.txt")
    session.keys(window, "Return")
    dismiss_box(session)  # "Finished processing."
    session.keys(window, "alt+c")
    return {"report.txt": os.path.join(session.reference("tabulate", "3", "3", "report.txt"),
                                       "report.txt")}


LONG_RUN_END = "2000000"  # most of its run files are missing: it runs long enough to watch


def watch_long_run(session, window):
    """Starts a run of 1 to LONG_RUN_END with Enter and polls the caption until its progress
    "Velmora - N of LONG_RUN_END" has moved on three times; Alt+P meanwhile must start nothing.
    Returns the last N seen."""
    fill_in(session, window, "report.txt", "1", LONG_RUN_END)
    session.keys(window, "Return")
    seen = []

    def moved_on():
        found = re.fullmatch(r"Velmora - (\d+) of " + LONG_RUN_END, session.title_of(window.wid))
        if found and (not seen or int(found[1]) > seen[-1]):
            seen.append(int(found[1]))
        return len(seen) >= 3

    session.poll_until(moved_on, "the caption to show the run's progress moving on")
    session.keys(window, "alt+p")  # Process is disabled during the run
    return seen[-1]


def expect_stopped(session, shown):
    """The box that says the run stopped, dismissed; the report then holds the title block and
    whole rows from run 1 on, at least as many as the caption showed, and no more are written."""
    dismiss_box(session)
    with open(os.path.join(session.folder, "report.txt"), encoding="ascii") as report:
        text = report.read()
    lines = text.split("\n")
    rows = lines[6:-1]
    if lines[-1] != "" or not shown <= len(rows) < int(LONG_RUN_END):
        raise Failure(f"the report holds {len(rows)} rows and a last line {lines[-1]!r}; "
                      f"the caption showed {shown}")
    for index, row in enumerate(rows, start=1):
        start = f"               File {index}"
        if not row.startswith(start) or len(row) != len(start) + 16 * 20:
            raise Failure(f"row {index} of the report is not whole: {row!r}")
    return {"report.txt": None}


# Each way of closing the window during a run, by its name in the table that the GUI suites of
# every target read.
CLOSE_WAYS = {
    "CloseButton": lambda session, window: session.click(window, *CLOSE_BUTTON),
    "AltC": lambda session, window: session.keys(window, "alt+c"),
    "CloseBox": lambda session, window: session.close_through_window_manager(window),
    "AltF4": lambda session, window: session.keys(window, "alt+F4"),
}


def closing_during_a_run():
    """The table of the ways of closing the window during a run: each name, and whether the way
    is the window manager's own."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support", "cases",
                        "closing-during-a-run.txt")
    with open(path, encoding="utf-8") as table:
        for line in table:
            fields = line.split()
            if fields and not fields[0].startswith("#"):
                yield fields[0], "window-manager" in fields[1:]


def closing_stops_a_long_run(way):
    """The case of closing the window the way named while a long run goes on."""

    def steps(session):
        window = start(session)
        shown = watch_long_run(session, window)
        CLOSE_WAYS[way](session, window)
        return expect_stopped(session, shown)

    return steps


def case_name(way):
    """close_button for CloseButton."""
    return re.sub(r"(?<!^)(?=[A-Z])", "_", way).lower()


def close_box(session):
    session.close_through_window_manager(start(session))
    return {}


def alt_f4(session):
    session.keys(start(session), "alt+F4")  # the window manager's key for closing
    return {}


def close_box_after_a_run(session):
    window = start(session)
    fill_in(session, window, "report.txt", "2", "3")
    session.keys(window, "Return")
    dismiss_box(session)
    session.close_through_window_manager(window)
    return {"report.txt": os.path.join(session.reference("tabulate", "2", "3", "report.txt"),
                                       "report.txt")}


def missing_folder_argument_the_error_box(session):
    dismiss_box(session)  # "Unable to work in the folder given." and the folder
    return {}


CASES = {
    "enter_runs_the_range_then_alt_c": Case(enter_runs_the_range_then_alt_c, [WINDOW, BOX]),
    "opens_centred_frame_and_all": Case(opens_centred_frame_and_all, [WINDOW]),
    "alt_p_with_the_default_output_file_then_close_button":
        Case(alt_p_with_the_default_output_file_then_close_button, [WINDOW, BOX]),
    "missing_run_files_show_two_boxes": Case(missing_run_files_show_two_boxes,
                                             [WINDOW, BOX, BOX]),
    "letters_in_start_index_show_the_error_box":
        Case(letters_in_start_index_show_the_error_box, [WINDOW, BOX, BOX]),
    "save_dialog_names_the_report": Case(save_dialog_names_the_report,
                                         [WINDOW, ("dialog", "Save As"), BOX]),
    "start_above_end_writes_nothing": Case(start_above_end_writes_nothing, [WINDOW, BOX]),
    "save_dialog_over_a_file_not_a_report_asks_again":
        Case(save_dialog_over_a_file_not_a_report_asks_again,
             [WINDOW, ("dialog", "Save As"), OVERWRITE_PROMPT, BOX]),
    # A run file given: its folder is worked in, and the range is its index.
    "run_file_argument_sets_the_range": Case(run_file_argument_sets_the_range, [WINDOW, BOX],
                                             arguments=["{work}/3.txt"]),
    **{f"{case_name(way)}_stops_a_long_run":
       Case(closing_stops_a_long_run(way), [WINDOW, BOX], needs_window_manager=window_manager)
       for way, window_manager in closing_during_a_run()},
    "close_box": Case(close_box, [WINDOW], needs_window_manager=True),
    "alt_f4": Case(alt_f4, [WINDOW], needs_window_manager=True),
    "close_box_after_a_run": Case(close_box_after_a_run, [WINDOW, BOX],
                                  needs_window_manager=True),
    # The run files and the report of a relative name are in the folder given.
    "folder_argument": Case(enter_runs_the_range_then_alt_c, [WINDOW, BOX],
                            arguments=["{work}"]),
    "missing_folder_argument": Case(missing_folder_argument_the_error_box, [BOX],
                                    arguments=["{root}/missing"], status=2),
}

if __name__ == "__main__":
    desktop.main(CASES)
