"""Sets the sheet "Summary" of a workbook against the summary of the same runs as a .csv table:
prints each row of the sheet that is not one of the table's (its notes and titles), then
"same" when every row of the table is a row of the sheet, in order, cell by cell, or else the
first that is not. A number is the same when it is the very double of the table's text. Reads
the one sheet alone, cheap beside a sheet of a million runs."""
import csv
import sys

import openpyxl


def same(cell, text):
    if cell is None:
        return text == ""
    if isinstance(cell, str):
        return cell == text
    try:
        number = float(text)
    except ValueError:
        return False
    return cell == number


book = openpyxl.load_workbook(open(sys.argv[1], "rb"), read_only=True)
sheet = [list(row) for row in book["Summary"].iter_rows(values_only=True)]
with open(sys.argv[2], newline="") as table:
    rows = [row for row in csv.reader(table) if row]
at = 0
for row in sheet:
    while row and row[-1] is None:
        row.pop()
    if not row:
        continue
    if at < len(rows) and len(row) <= len(rows[at]) and all(
            same(cell, text) for cell, text in zip(row + [None] * len(rows[at]), rows[at])):
        at += 1
    else:
        print("\t".join(str(cell) for cell in row))
print("same" if at == len(rows) else "differs at: " + ",".join(rows[at]))
