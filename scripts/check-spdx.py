#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Finds the project's own source files that do not name their licence.

Every C and C++, QML, JavaScript, CMake, shell, Python, Lua and NSIS file of the project carries
the line "SPDX-License-Identifier: GPL-3.0-or-later" in a comment among its first lines; installed
npm packages (node_modules), build folders and files that are not source are not looked at.
Usage: check-spdx.py [--add] [ROOT]   (exit 1 and one line per file without it; --add writes
the line at the top of each such file instead, after its "#!" line)
"""
import pathlib
import sys

TAG = "SPDX-License-Identifier: GPL-3.0-or-later"
SUFFIXES = {".c", ".cpp", ".h", ".qml", ".js", ".mjs", ".cmake", ".sh", ".py", ".lua", ".rc", ".nsi"}
NAMES = {"CMakeLists.txt"}
SCRIPTS = {".ci/run"}  # executables without a suffix
# known_bad: the samples this check is tested on (tests/code_checks/).
SKIPPED_FOLDERS = {".git", "node_modules", "build", ".scratch", "known_bad"}
HEADER_LINES = 3  # after a "#!" line
SLASH_COMMENTS = {".c", ".cpp", ".h", ".qml", ".js", ".mjs", ".rc"}


def own_sources(root):
    for path in sorted(root.rglob("*")):
        relative = path.relative_to(root)
        if SKIPPED_FOLDERS.intersection(relative.parts[:-1]) or not path.is_file():
            continue
        if path.suffix in SUFFIXES or path.name in NAMES or relative.as_posix() in SCRIPTS:
            yield path, relative


def names_licence(path):
    with open(path, encoding="utf-8", errors="replace") as source:
        lines = [source.readline() for _ in range(HEADER_LINES + 1)]
    if not lines[0].startswith("#!"):
        lines = lines[:HEADER_LINES]
    return any(TAG in line for line in lines)


def add_licence(path):
    comment = "//" if path.suffix in SLASH_COMMENTS else "--" if path.suffix == ".lua" else "#"
    with open(path, encoding="utf-8", newline="") as source:  # line ends stay as they are
        text = source.read()
    head, rest = "", text
    if text.startswith("#!"):
        first, _, rest = text.partition("\n")
        head = first + "\n"
    with open(path, "w", encoding="utf-8", newline="") as source:
        source.write(f"{head}{comment} {TAG}\n{rest}")


def main():
    arguments = sys.argv[1:]
    add = "--add" in arguments
    folders = [argument for argument in arguments if argument != "--add"]
    root = pathlib.Path(folders[0] if folders else ".").resolve()
    missing = [(path, relative) for path, relative in own_sources(root) if not names_licence(path)]
    for path, relative in missing:
        if add:
            add_licence(path)
            print(f"{relative}: licence line added")
        else:
            print(f"{relative}: no '{TAG}' line at the top")
    if add:
        return 0
    checked = sum(1 for _ in own_sources(root))
    print(f"{checked} source files checked, {len(missing)} without the licence line")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
