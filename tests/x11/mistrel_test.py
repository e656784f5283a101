#!/usr/bin/env python3
"""Mistrel on a real X display: it sorts at start-up, shows one box (a results table) or two
(none), and ends once the last box is dismissed, however that is done: with exit status 0 after a
sort, 2 when no group file was changed. Its
window "Results Mistrel" never appears. Given a folder, or the table in it, it sorts there;
given a folder that does not exist, it shows the standard error box and ends with status 2.
Started without either in a folder without the table, it first offers the open dialog: the
table picked there is sorted in its folder; cancelled, the two boxes follow.
Run from CTest; see desktop.py for the command line."""
import os

import desktop
from desktop import Case

BOX = ("dialog", "Velmora")
OPEN_DIALOG = ("dialog", "Pick the results table to sort")
GROUP_FILES = [f"vat{group:02}.txt" for group in range(1, 16)]


def dismiss_box(session, key="Return"):
    box = session.wait_for_window(*BOX)
    session.keys(box, key)
    return box


def group_files_as_the_batch_tool_writes_them(session):
    reference = session.reference("sort")
    return {name: os.path.join(reference, name) for name in GROUP_FILES}


def results_table_one_box(session):
    dismiss_box(session)  # "File processing complete."
    return group_files_as_the_batch_tool_writes_them(session)


def no_results_table_two_boxes(session):
    session.keys(session.wait_for_window(*OPEN_DIALOG), "Escape")
    dismiss_box(session)  # "Unable to open input file."
    dismiss_box(session, "Escape")  # "File processing complete." and no group file changed
    return {}


def table_picked_in_the_open_dialog(session):
    dialog = session.wait_for_window(*OPEN_DIALOG)
    session.type(dialog, os.path.join(session.folder, "Testdata.txt"))
    session.keys(dialog, "Return")
    return results_table_one_box(session)


def box_closed_by_the_window_manager(session):
    session.close_through_window_manager(session.wait_for_window(*BOX))
    return group_files_as_the_batch_tool_writes_them(session)


def dialog_and_both_boxes_closed_by_the_window_manager(session):
    session.close_through_window_manager(session.wait_for_window(*OPEN_DIALOG))
    session.close_through_window_manager(session.wait_for_window(*BOX))
    session.close_through_window_manager(session.wait_for_window(*BOX))
    return {}


def missing_folder_the_error_box(session):
    dismiss_box(session)  # "Unable to work in the folder given." and the folder
    return {}


CASES = {
    "results_table_one_box": Case(results_table_one_box, [BOX]),
    "no_results_table_two_boxes": Case(no_results_table_two_boxes, [OPEN_DIALOG, BOX, BOX],
                                       left_out=["Testdata.txt"], status=2),
    "table_picked_in_the_open_dialog": Case(table_picked_in_the_open_dialog, [OPEN_DIALOG, BOX],
                                            starts_beside=True),
    "box_closed_by_the_window_manager": Case(box_closed_by_the_window_manager, [BOX],
                                             needs_window_manager=True),
    "dialog_and_both_boxes_closed_by_the_window_manager":
        Case(dialog_and_both_boxes_closed_by_the_window_manager, [OPEN_DIALOG, BOX, BOX],
             needs_window_manager=True, left_out=["Testdata.txt"], status=2),
    "folder_argument": Case(results_table_one_box, [BOX], arguments=["{work}"]),
    "table_argument": Case(results_table_one_box, [BOX], arguments=["{work}/Testdata.txt"]),
    "missing_folder_argument": Case(missing_folder_the_error_box, [BOX],
                                    arguments=["{root}/missing"], status=2),
}

if __name__ == "__main__":
    desktop.main(CASES)
