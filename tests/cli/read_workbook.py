"""Prints a workbook as an independent reader (openpyxl) sees it: each sheet's name, the row
it freezes below, then each row with its cells separated by tabs, numbers in the shortest text
that reads back as the same double (repr), an empty cell as nothing."""
import sys

import openpyxl

book = openpyxl.load_workbook(sys.argv[1])
for sheet in book.worksheets:
    print("sheet", sheet.title, "frozen", sheet.freeze_panes)
    for row in sheet.iter_rows(values_only=True):
        print("\t".join("" if cell is None else repr(cell) if isinstance(cell, float)
                        else str(cell) for cell in row))
