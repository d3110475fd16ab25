#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Names the Debian packages that hold the QML modules a set of QML files needs at run time.

    qml-module-packages.py --qml-dir DIR [--style NAME] [--own URI ...] PATH...

Reads the `import` lines of the QML files under each PATH, then follows every module found in
DIR (the system's QML folder): the imports and dependencies its qmldir declares, the imports of
the QML files it ships (only the style-specific ones of the given style), and the modules its
plug-in loads by itself. Each module's qmldir is looked up with `dpkg -S`; the packages are
printed on one line, comma-separated and sorted. A module that is not on this machine is an
error, so a package is never built without one of its modules.
"""
import argparse
import pathlib
import re
import subprocess
import sys

IMPORT = re.compile(r"^\s*import\s+([A-Za-z_][\w.]*)", re.MULTILINE)
QMLDIR_DEPENDENCY = re.compile(r"^\s*(?:import|depends)\s+([A-Za-z_][\w.]*)", re.MULTILINE)
# Modules whose plug-in loads another module that neither its qmldir nor its QML names: the
# dialogs fall back to their Qt Quick implementation where the platform has no native dialog.
LOADED_BY_PLUGIN = {"QtQuick.Dialogs": ["QtQuick.Dialogs.quickimpl"]}


def imports_of(files):
    found = set()
    for path in files:
        found.update(IMPORT.findall(path.read_text(encoding="utf-8")))
    return found


def module_qml_files(folder, style):
    """The QML files a module ships, without nested modules, other styles' variants and the
    property sheets it ships for Qt Design Studio (designer/), which no program loads."""
    for path in sorted(folder.iterdir()):
        if path.is_dir():
            if (path / "qmldir").exists() or path.name == "designer":
                continue
            if path.name.startswith("+") and path.name != f"+{style}":
                continue
            yield from module_qml_files(path, style)
        elif path.suffix == ".qml":
            yield path


def packages_of(files):
    """dpkg -S once for all files (each call reads the whole database): {package, ...}."""
    result = subprocess.run(["dpkg", "-S", *map(str, files)], capture_output=True, text=True)
    if result.returncode != 0:
        raise SystemExit(f"not every module belongs to a Debian package:\n{result.stderr}")
    return {line.split(":", 1)[0] for line in result.stdout.splitlines()}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--qml-dir", required=True, type=pathlib.Path)
    parser.add_argument("--style", default="Material")
    parser.add_argument("--own", action="append", default=[], help="a module of the program itself")
    parser.add_argument("paths", nargs="+", type=pathlib.Path)
    args = parser.parse_args()

    sources = [p for path in args.paths for p in ([path] if path.is_file() else sorted(path.rglob("*.qml")))]
    pending = sorted(imports_of(sources) - set(args.own))
    seen, qmldirs = set(), []
    while pending:
        uri = pending.pop()
        if uri in seen:
            continue
        seen.add(uri)
        folder = args.qml_dir / uri.replace(".", "/")
        qmldir = folder / "qmldir"
        if not qmldir.exists():
            sys.exit(f"the QML module {uri} is not installed ({qmldir} is missing)")
        qmldirs.append(qmldir)
        needed = set(QMLDIR_DEPENDENCY.findall(qmldir.read_text(encoding="utf-8")))
        needed |= imports_of(module_qml_files(folder, args.style))
        needed |= set(LOADED_BY_PLUGIN.get(uri, []))
        pending.extend(sorted(needed - seen))
    print(", ".join(sorted(packages_of(qmldirs))))


if __name__ == "__main__":
    main()
