#!/usr/bin/env python3
"""Measures the catalogue page of a large library in headless Chromium: the
time until the page has loaded, and the time a filter takes from the last
key to the final count.

    bench/page_bench.py <page.html> <filter text>
"""

import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "page"))
import cdp  # noqa: E402


def main():
    page, text = os.path.abspath(sys.argv[1]), sys.argv[2]
    with tempfile.TemporaryDirectory() as profile:
        browser = cdp.Browser("chromium", profile)
        try:
            start = time.monotonic()
            session = browser.open("file://" + page, 1280, 900)
            loaded = time.monotonic() - start
            before = browser.evaluate(session, "document.getElementById('n').textContent")
            rendered = browser.evaluate(session, "document.querySelectorAll('main li').length")
            # The longest the page's main thread was busy at a stretch while
            # the filter ran: what the user feels as a stall.
            browser.evaluate(session, """window.longest = 0;
                new PerformanceObserver(l => l.getEntries().forEach(e =>
                  window.longest = Math.max(window.longest, e.duration)))
                .observe({type: 'longtask', buffered: false}); 0""")
            browser.press(session, "/")
            start = time.monotonic()
            browser.type_text(session, text)
            browser.wait_for(session, "document.getElementById('n').textContent !== %r" % before,
                             60)
            filtered = time.monotonic() - start
            count = browser.evaluate(session, "document.getElementById('n').textContent")
            longest = browser.evaluate(session, "window.longest")
            print(f"{before}, {rendered} on screen, {os.path.getsize(page) / 1e6:.1f} MB: "
                  f"loaded in {loaded:.2f} s; "
                  f"filter '{text}' -> '{count}' in {filtered:.2f} s, "
                  f"longest task during the filter {longest:.0f} ms")
        finally:
            browser.close()


if __name__ == "__main__":
    main()
