"""Prints each chart of a workbook, in the order of its parts: its title, then the ranges its
lines refer to (each line's x and y), tab-separated. openpyxl reads charts poorly; the chart
parts are read as they are."""
import re
import sys
import zipfile

with zipfile.ZipFile(sys.argv[1]) as book:
    charts = [name for name in book.namelist() if re.fullmatch(r"xl/charts/chart[0-9]+\.xml", name)]
    for name in sorted(charts, key=lambda name: int(re.findall(r"[0-9]+", name)[0])):
        chart = book.read(name).decode()
        title = re.search(r"<c:title>.*?<a:t>([^<]*)</a:t>", chart).group(1)
        print("\t".join([title] + re.findall(r"<c:f>([^<]*)</c:f>", chart)))
