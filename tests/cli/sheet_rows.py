"""Prints, for each sheet of a workbook, its name, how many rows it has and the references of
its first and last cell of column A that holds a number, or for a sheet without one the text
of its cell A1: cheap on a sheet of a million rows, which openpyxl would take minutes over."""
import re
import sys
import zipfile

with zipfile.ZipFile(sys.argv[1]) as book:
    names = re.findall(r'<sheet name="([^"]*)"', book.read("xl/workbook.xml").decode())
    for number, name in enumerate(names, 1):
        sheet = book.read(f"xl/worksheets/sheet{number}.xml").decode()
        rows = re.findall(r'<row r="([0-9]+)"', sheet)
        cells = re.findall(r'<c r="(A[0-9]+)"[^>]*><v>([^<]*)</v>', sheet)
        if cells:
            print(name, len(rows), rows[0], rows[-1], cells[0], cells[-1])
        else:
            text = re.findall(r'<c r="A1"[^>]*><is><t[^>]*>([^<]*)</t>', sheet)
            print(name, len(rows), *text)
