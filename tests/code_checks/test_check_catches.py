#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs a source check on its folder of known-bad samples: it must fail and report exactly the
samples it exists to catch, so that a check which has stopped finding anything cannot pass.

    test_check_catches.py co_await CHECK FOLDER   lines marked "// finding" in FOLDER's sources
    test_check_catches.py include_layers CHECK FOLDER   the same
    test_check_catches.py spdx CHECK FOLDER       the files listed in FOLDER/expected-findings
"""
import pathlib
import re
import subprocess
import sys


def marked_lines(folder):
    return {f"{path}:{number}" for path in sorted(folder.rglob("*")) if path.suffix in (".h", ".cpp")
            for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1)
            if line.rstrip().endswith("// finding")}


def reported_co_await(output):
    return set(re.findall(r"^(.+?:\d+): co_await", output, re.M))


def reported_include_layers(output):
    return set(re.findall(r"^(.+?:\d+): includes", output, re.M))


def expected_spdx(folder):
    return set((folder / "expected-findings").read_text(encoding="utf-8").split())


def reported_spdx(output):
    return set(re.findall(r"^(\S+): no '", output, re.M))


def main(kind, check, folder):
    folder = pathlib.Path(folder).resolve()
    expected = {"co_await": marked_lines, "include_layers": marked_lines, "spdx": expected_spdx}[kind](folder)
    run = subprocess.run([sys.executable, check, str(folder)], capture_output=True, text=True)
    reported = {"co_await": reported_co_await, "include_layers": reported_include_layers,
                "spdx": reported_spdx}[kind](run.stdout)
    print(run.stdout, end="")
    problems = []
    if run.returncode != 1:
        problems.append(f"the check exited with {run.returncode}, not 1")
    problems += [f"not caught: {item}" for item in sorted(expected - reported)]
    problems += [f"caught by mistake: {item}" for item in sorted(reported - expected)]
    if not expected:
        problems.append("the samples expect nothing")
    for problem in problems:
        print(f"FAIL: {problem}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
