#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Prints which feature folders of a source tree include which, and fails when a folder includes
a header of a folder above it in the tree's include-layers file (folders from the bottom up).
Headers are included by feature path ("records/backend.h"), so the folder is the path's first
part.

    check-include-layers.py SOURCE_DIR
"""
import collections
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([A-Za-z0-9_]+)/[^"]+"')


def main(source_dir):
    root = pathlib.Path(source_dir)
    layers = [line.strip() for line in (root / "include-layers").read_text(encoding="utf-8").splitlines()
              if line.strip() and not line.startswith("#")]
    rank = {folder: index for index, folder in enumerate(layers)}
    graph = collections.defaultdict(collections.Counter)
    findings = []
    for path in sorted(root.rglob("*")):
        if path.suffix not in (".h", ".cpp") or len(path.relative_to(root).parts) < 2:
            continue
        folder = path.relative_to(root).parts[0]
        if folder not in rank:
            findings.append(f"{path}: its folder is not in include-layers")
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match or match.group(1) == folder:
                continue
            target = match.group(1)
            graph[folder][target] += 1
            if target not in rank:
                findings.append(f"{path}:{number}: includes {target}/, a folder not in include-layers")
            elif rank[target] > rank[folder]:
                findings.append(f"{path}:{number}: includes {target}/, a folder above {folder}/")
    for folder in layers:
        targets = ", ".join(f"{target} ({count})" for target, count in sorted(graph[folder].items(),
                                                                            key=lambda item: rank.get(item[0], -1)))
        print(f"{folder} -> {targets or 'nothing'}")
    for finding in findings:
        print(finding)
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
