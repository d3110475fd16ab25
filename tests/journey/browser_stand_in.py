#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A stand-in for the desktop's default web browser, for the journey test only (a test double).

Registered through xdg-mime as the handler of http and https, it receives the address that the
application opens, loads it with cookies and redirects as a browser does, and on the local
identity provider's sign-in page presses the button a person would: "Continue" or "Cancel",
as the file $MIRLO_BROWSER_DIR/answer says. Every page it ends on is appended to
$MIRLO_BROWSER_DIR/pages.log as one line of its visible text, so the test can read what a person
would have seen in the browser, after a line with the address it was given ("open ADDRESS").
"""
import html.parser
import http.cookiejar
import os
import pathlib
import re
import sys
import urllib.error
import urllib.parse
import urllib.request


class Page(html.parser.HTMLParser):
    """The visible text of a page and its forms with their buttons' labels."""

    def __init__(self):
        super().__init__()
        self.text, self.forms, self._form, self._button, self._skip = [], [], None, None, 0

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag in ("style", "script", "title"):
            self._skip += 1
        elif tag == "form":
            self._form = {"action": attrs.get("action", ""), "method": attrs.get("method", "get"),
                          "buttons": []}
            self.forms.append(self._form)
        elif tag == "button" and self._form is not None:
            self._button = []

    def handle_endtag(self, tag):
        if tag in ("style", "script", "title"):
            self._skip -= 1
        elif tag == "form":
            self._form = None
        elif tag == "button" and self._button is not None:
            self._form["buttons"].append(" ".join(self._button))
            self._button = None

    def handle_data(self, data):
        words = data.split()
        if self._skip or not words:
            return
        self.text.extend(words)
        if self._button is not None:
            self._button.extend(words)


def load(opener, address, data=None):
    try:
        with opener.open(address, data=data, timeout=30) as answer:
            return answer.geturl(), answer.read().decode("utf-8", "replace")
    except urllib.error.HTTPError as error:  # an error page is still a page a person sees
        return error.geturl(), error.read().decode("utf-8", "replace")
    except urllib.error.URLError as error:  # so is a browser's own page for a host out of reach
        return address, f"<p>Unreachable: {error.reason}</p>"


def main(address):
    folder = pathlib.Path(os.environ["MIRLO_BROWSER_DIR"])
    answer_file = folder / "answer"
    wanted = answer_file.read_text().strip() if answer_file.exists() else "Continue"
    opener = urllib.request.build_opener(
        urllib.request.HTTPCookieProcessor(http.cookiejar.CookieJar()))
    log = folder / "pages.log"
    with log.open("a") as pages:
        pages.write(f"open {address}\n")
    url, body = load(opener, address)
    for _ in range(5):  # a sign-in page, then the page its button leads to
        page = Page()
        page.feed(body)
        form = next((f for f in page.forms if any(b.startswith(wanted) for b in f["buttons"])), None)
        if form is None:
            break
        target = urllib.parse.urljoin(url, form["action"])
        url, body = load(opener, target, data=b"" if form["method"].lower() == "post" else None)
    with log.open("a") as pages:
        pages.write("page " + re.sub(r"\s+", " ", " ".join(page.text)).strip() + "\n")


if __name__ == "__main__":
    main(sys.argv[1])
