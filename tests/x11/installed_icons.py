"""Installs a build into a scratch folder, as a package would, and checks that each desktop
entry names an icon of its own that the icon theme holds: the SVG file, and a PNG file of each
size given, of that size.

Usage: installed_icons.py CMAKE BUILD_DIR SIZE...
"""
import configparser
import pathlib
import struct
import subprocess
import sys
import tempfile


def png_size(path):
    header = path.read_bytes()[:24]
    if header[:8] != b"\x89PNG\r\n\x1a\n" or header[12:16] != b"IHDR":
        raise SystemExit(f"{path}: not a PNG file")
    return struct.unpack(">II", header[16:24])


def main(cmake, build, sizes):
    with tempfile.TemporaryDirectory() as prefix:
        subprocess.run([cmake, "--install", build, "--prefix", prefix], check=True,
                       stdout=subprocess.DEVNULL)
        share = pathlib.Path(prefix, "share")
        entries = sorted(share.glob("applications/*.desktop"))
        if not entries:
            raise SystemExit("no desktop entry was installed")
        icons = {}
        for entry in entries:
            parser = configparser.ConfigParser(interpolation=None)
            parser.optionxform = str
            parser.read(entry)
            name = parser["Desktop Entry"]["Icon"]
            theme = share / "icons" / "hicolor"
            svg = theme / "scalable" / "apps" / f"{name}.svg"
            if not svg.is_file():
                raise SystemExit(f"{entry.name}: its icon {name} has no {svg.relative_to(prefix)}")
            for size in sizes:
                png = theme / f"{size}x{size}" / "apps" / f"{name}.png"
                if not png.is_file():
                    raise SystemExit(f"{entry.name}: its icon {name} has no "
                                     f"{png.relative_to(prefix)}")
                if png_size(png) != (size, size):
                    raise SystemExit(f"{png.relative_to(prefix)} is {png_size(png)} pixels")
            icons[entry.name] = (name, svg.read_bytes())
        for entry, (name, drawing) in icons.items():
            for other, (other_name, other_drawing) in icons.items():
                if entry < other and (name == other_name or drawing == other_drawing):
                    raise SystemExit(f"{entry} and {other} show the same icon")
        print(", ".join(f"{entry}: {name}" for entry, (name, _) in icons.items()))


if __name__ == "__main__":
    if len(sys.argv) < 4:
        raise SystemExit(__doc__)
    main(sys.argv[1], sys.argv[2], [int(size) for size in sys.argv[3:]])
