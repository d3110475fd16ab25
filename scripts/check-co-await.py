#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Finds co_await full-expressions that build a temporary GCC 12 destroys twice.

GCC 12 runs the destructor of a braced list, of a lambda with captures and of a class object
yielded by a ?: inside a co_await full-expression twice; the freed memory is then reused and
values change silently. Such values are named in a local variable before the co_await.
Usage: check-co-await.py FOLDER...   (exit 1 and one line per finding when any is found)
"""
import pathlib
import re
import sys

SOURCE_SUFFIXES = {".cpp", ".h", ".hpp"}
# A lambda with something between its brackets captures; "[]" does not.
CAPTURING_LAMBDA = re.compile(r"\[[^\]\s][^\]]*\]\s*(\([^)]*\))?\s*(mutable\s*)?(->[^{]*)?\{")
BRACED_LIST = re.compile(r"[\w>)\s,(]\{")
TERNARY = re.compile(r"\?[^:]*:")


def strip_comments_and_strings(text):
    """Blanks comments and the insides of string and character literals, keeping line ends."""
    token = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)

    def blank(match):
        kept = match.group()
        inside = re.sub(r"[^\n]", " ", kept)
        return kept[0] + inside[1:-1] + kept[-1] if kept[0] in "\"'" else inside

    return token.sub(blank, text)


def full_expression(text, start):
    """The text from a co_await to the end of its statement (a ';' outside brackets)."""
    depth = 0
    for index in range(start, len(text)):
        char = text[index]
        if char in "([{":
            depth += 1
        elif char in ")]}":
            if depth == 0:
                return text[start:index]
            depth -= 1
        elif char == ";" and depth == 0:
            return text[start:index]
    return text[start:]


def statement_start(text, position):
    """Where the statement holding position begins: after the previous ';', '{' or '}'."""
    index = position
    while index > 0 and text[index - 1] not in ";{}":
        index -= 1
    return index


def findings(path):
    text = strip_comments_and_strings(path.read_text(encoding="utf-8"))
    for match in re.finditer(r"\bco_await\b", text):
        begin = statement_start(text, match.start())
        expression = text[begin:match.start()] + full_expression(text, match.start())
        if text[begin:match.start()].lstrip().startswith(("if", "while", "for", "switch")):
            expression = full_expression(text, match.start())
        line = text.count("\n", 0, match.start()) + 1
        for name, pattern in (("a capturing lambda", CAPTURING_LAMBDA),
                              ("a braced list", BRACED_LIST), ("a ?: yielding an object", TERNARY)):
            if pattern.search(expression):
                yield f"{path}:{line}: co_await full-expression holds {name}; name it first"


def main(folders):
    problems = [finding for folder in folders
                for path in sorted(pathlib.Path(folder).rglob("*"))
                if path.suffix in SOURCE_SUFFIXES and path.is_file()
                for finding in findings(path)]
    print("\n".join(problems) if problems else "no co_await temporaries found")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
