#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Compiles the Windows side of the Qt code for syntax with mingw-w64, from a Linux build.

Qt for Windows is not at hand on Linux, so the code behind `#if defined(_WIN32)` in the engine,
the plug-ins and the application would never be compiled here. Each given source is compiled
with -fsyntax-only by the mingw-w64 compiler, with the include folders and definitions its Linux
compilation uses (from compile_commands.json), against the Linux Qt headers: enough to catch
names, types and signatures, not what links or runs.
A Windows-only source takes the flags of a Linux source of the same library: SOURCE=LIKE.
Usage: check-windows-sources.py COMPILER BUILD_DIR SOURCE[=LIKE]...
"""
import json
import pathlib
import shlex
import subprocess
import sys

KEPT_PREFIXES = ("-I", "-isystem", "-D", "-std=", "-iquote")


def windows_arguments(command):
    """The include folders, definitions and language standard of a Linux compile command."""
    words = shlex.split(command)
    kept = []
    i = 1
    while i < len(words):
        word = words[i]
        if word in ("-isystem", "-I", "-D", "-iquote"):
            kept += [word, words[i + 1]]
            i += 2
            continue
        if word.startswith(KEPT_PREFIXES):
            kept.append(word)
        i += 1
    return kept


def main():
    compiler, build_dir, *sources = sys.argv[1:]
    commands = {}
    for entry in json.loads((pathlib.Path(build_dir) / "compile_commands.json").read_text()):
        commands.setdefault(str(pathlib.Path(entry["file"]).resolve()), entry)
    failed = False
    for given in sources:
        source, _, like = given.partition("=")
        entry = commands.get(str(pathlib.Path(like or source).resolve()))
        if entry is None:
            print(f"{like or source}: not compiled in {build_dir}")
            failed = True
            continue
        command = entry.get("command") or shlex.join(entry["arguments"])
        # QT_STATIC: the Linux headers would otherwise mark Qt's functions dllimport.
        arguments = [compiler, "-fsyntax-only", "-w", "-DQT_STATIC", "-DUNICODE", "-D_UNICODE",
                     *windows_arguments(command), str(pathlib.Path(source).resolve())]
        result = subprocess.run(arguments, cwd=entry["directory"], capture_output=True, text=True)
        print(f"{source}: {'ok' if result.returncode == 0 else 'FAILED'}")
        if result.returncode != 0:
            print(result.stderr)
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
