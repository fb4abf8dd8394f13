#!/usr/bin/env python3
"""Render test of the catalogue page in a real browser.

    catalogue_page_test.py <swatcher> <work-dir>

Writes a /COLORS scene of flat colours with /G for each built-in layout,
renders it with POV-Ray 3.7, opens the page in headless Chromium and checks
from a screenshot that the centre of every thumbnail has the colour of the
name below it (so a wrong crop, frame number or order fails). On the 4 x 3
page it also copies a name from the keyboard, types a filter into the
search box and sees one entry left,
shows that a source path with markup in it stays text, and that with
scripts off every entry is still there.

    catalogue_page_test.py --sample <swatcher> <work-dir> <screenshot.png>

instead writes, renders and photographs the page of examples/library.

Exit status 77 (a skip for CTest) when POV-Ray, its include files, the label
font or Chromium are missing. Environment: SWATCHER_POV_INCLUDE,
SWATCHER_LABEL_FONT (as for the render tests), SWATCHER_CHROMIUM.
"""

import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
INCLUDE_DIR = os.environ.get("SWATCHER_POV_INCLUDE", "/usr/share/povray-3.7/include")
FONT = os.environ.get("SWATCHER_LABEL_FONT",
                      "/usr/share/fonts/truetype/liberation/LiberationMono-Bold.ttf")

# Fourteen colours whose channel ratios all differ, so that a thumbnail cut
# from the wrong cell shows the wrong colour however the sphere is lit.
COLOURS = [
    ("Flat_Red", (1, 0, 0)), ("Flat_Green", (0, 1, 0)), ("Flat_Blue", (0, 0, 1)),
    ("Flat_Yellow", (1, 1, 0)), ("Flat_Cyan", (0, 1, 1)), ("Flat_Magenta", (1, 0, 1)),
    ("Flat_White", (1, 1, 1)), ("Flat_Orange", (1, 0.5, 0)), ("Flat_Lime", (0.5, 1, 0)),
    ("Flat_Azure", (0, 0.5, 1)), ("Flat_Violet", (0.5, 0, 1)), ("Flat_Rose", (1, 0, 0.5)),
    ("Flat_Mint", (0, 1, 0.5)), ("Flat_Peach", (1, 0.5, 0.5)),
]
# A directory name that would be markup if the page did not escape it.
HOSTILE_DIR = "x&amp;<b>'<script>alert(1)"

LAYOUTS = [  # option, width, frames
    ("/2", 320, 2), ("/3", 448, 1), ("/4", 640, 1), ("/1", 64, 14),
]


def skip(message):
    print("SKIP: " + message)
    sys.exit(77)


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def find_chromium():
    for name in (os.environ.get("SWATCHER_CHROMIUM"), "chromium", "chromium-browser"):
        if name and shutil.which(name):
            return shutil.which(name)
    skip("Chromium is not installed (Debian package chromium)")


def check_tools():
    if not shutil.which("povray"):
        skip("povray is not on PATH (install the povray package)")
    if not os.path.isfile(os.path.join(INCLUDE_DIR, "colors.inc")):
        skip(f"POV-Ray include files not found in {INCLUDE_DIR}")
    if not os.path.isfile(FONT):
        skip(f"label font {FONT} not found (install fonts-liberation)")
    return find_chromium()


def run_swatcher(swatcher, cwd, args):
    result = subprocess.run([swatcher] + args, cwd=cwd, stdin=subprocess.DEVNULL,
                            capture_output=True, text=True)
    if result.returncode not in (0, 1):
        fail(f"swatcher {' '.join(args)} ended with {result.returncode}:\n{result.stdout}")
    return result.stdout


def render(cwd, ini, extra=()):
    shutil.copy(FONT, os.path.join(cwd, "COURBD.TTF"))
    result = subprocess.run(["povray", ini, "+L" + INCLUDE_DIR, "+L.", "-D", "-V", *extra], cwd=cwd,
                            stdin=subprocess.DEVNULL, capture_output=True, text=True)
    if result.returncode != 0:
        fail(f"povray {ini} in {cwd} failed:\n{result.stderr[-3000:]}")


def write_library(lib):
    os.makedirs(os.path.join(lib, HOSTILE_DIR), exist_ok=True)

    def declare(path, colours):
        with open(path, "w") as out:
            for name, (r, g, b) in colours:
                out.write(f"#declare {name} = color rgb <{r}, {g}, {b}>;\n")
    declare(os.path.join(lib, "flat.inc"), COLOURS[:10])
    declare(os.path.join(lib, HOSTILE_DIR, "more.inc"), COLOURS[10:])


def entries(browser, session):
    return browser.evaluate(session, """
        Array.from(document.querySelectorAll('main li')).map(li => {
          const r = li.querySelector('.t').getBoundingClientRect();
          return {name: li.querySelector('.n').textContent,
                  x: Math.round(r.x + r.width / 2), y: Math.round(r.y + r.height / 2),
                  shown: li.offsetParent !== null};
        })""")


def colour_at(png, x, y):
    width, height, channels, rows = png
    total = [0, 0, 0]
    for dy in (-1, 0, 1):
        row = rows[y + dy]
        for dx in (-1, 0, 1):
            i = (x + dx) * channels
            for c in range(3):
                total[c] += row[i + c]
    return [t / 9 for t in total]


def matches(seen, expected):
    top = max(seen)
    if top < 40:
        return False
    return all(abs(s / top - e) < 0.2 for s, e in zip(seen, expected))


def check_centres(browser, session, label, shot_path):
    if not browser.wait_for(session, "Array.from(document.images).every(i => i.complete "
                                     "&& i.naturalWidth > 0)"):
        fail(f"{label}: not every frame image loaded")
    found = entries(browser, session)
    if [e["name"] for e in found] != sorted([e["name"] for e in found],
                                           key=lambda n: order_in_scene.index(n)):
        fail(f"{label}: entries not in scene order: {[e['name'] for e in found]}")
    if len(found) != len(COLOURS):
        fail(f"{label}: {len(found)} entries instead of {len(COLOURS)}")
    png_bytes = browser.screenshot(session)
    with open(shot_path, "wb") as out:
        out.write(png_bytes)
    png = cdp.read_png(png_bytes)
    wanted = dict(COLOURS)
    for entry in found:
        seen = colour_at(png, entry["x"], entry["y"])
        if not matches(seen, wanted[entry["name"]]):
            fail(f"{label}: thumbnail of {entry['name']} shows {[round(s) for s in seen]} "
                 f"at its centre (screenshot {shot_path})")


def check_keyboard(browser, session, first_name):
    # Tab reaches the filter box, then the first name; Enter copies it.
    browser.press(session, "Tab")
    browser.press(session, "Tab")
    focused = browser.evaluate(session, "document.activeElement.textContent")
    if focused != first_name:
        fail(f"the second Tab lands on {focused!r}, not on the first name {first_name!r}")
    browser.press(session, "Enter")
    if not browser.wait_for(session, "!!document.querySelector('.n.copied')", 5):
        fail("Enter on a name does not copy it")


def check_filter_and_markup(browser, session):
    browser.press(session, "/")
    browser.type_text(session, "oRANGE")
    if not browser.wait_for(session, "document.getElementById('n').textContent === "
                                     "'1 of 14 shown'"):
        fail("filter: count is " + repr(browser.evaluate(
            session, "document.getElementById('n').textContent")))
    shown = [e["name"] for e in entries(browser, session) if e["shown"]]
    if shown != ["Flat_Orange"]:
        fail(f"filter 'oRANGE' leaves {shown}")
    browser.evaluate(session, "document.getElementById('q').select()")
    browser.type_text(session, "more.inc")
    if not browser.wait_for(session, "document.getElementById('n').textContent === "
                                     "'4 of 14 shown'"):
        fail("filter by file: count is " + repr(browser.evaluate(
            session, "document.getElementById('n').textContent")))
    markup = browser.evaluate(session, """({
        scripts: document.scripts.length,
        bold: document.querySelectorAll('main b').length,
        path: Array.from(document.querySelectorAll('h2 small')).map(s => s.textContent)})""")
    if markup["scripts"] != 1 or markup["bold"] != 0:
        fail(f"a source path became markup: {markup}")
    if not any(HOSTILE_DIR in p for p in markup["path"]):
        fail(f"the source path is not shown as text: {markup['path']}")


def check_without_scripts(browser, page_url):
    session = browser.open(page_url, 1000, 900, scripts=False)
    # The page's own script does not run; the driver's evaluation still does.
    state = browser.evaluate(session, "({js: document.documentElement.classList.contains('js'),"
                                      " shown: Array.from(document.querySelectorAll('main li'))"
                                      ".filter(li => li.offsetParent !== null).length})")
    if state["js"] or state["shown"] != len(COLOURS):
        fail(f"without scripts: {state}")


order_in_scene = []


def main():
    args = sys.argv[1:]
    sample = args[:1] == ["--sample"]
    if sample:
        args = args[1:]
    if len(args) != (3 if sample else 2):
        print(__doc__)
        sys.exit(2)
    swatcher, work = os.path.abspath(args[0]), os.path.abspath(args[1])
    chromium = check_tools()
    if os.path.isdir(work):
        shutil.rmtree(work)
    os.makedirs(work)
    browser = cdp.Browser(chromium, os.path.join(work, "profile"))
    try:
        if sample:
            make_sample(swatcher, work, browser, os.path.abspath(args[2]))
            return
        lib = os.path.join(work, "lib")
        write_library(lib)
        for option, width, frames in LAYOUTS:
            label = "layout " + option
            run = os.path.join(work, option.strip("/"))
            os.makedirs(run)
            out = run_swatcher(swatcher, run, ["../lib/*.inc", "/R", "/COLORS", "/G", "-a",
                                               option, f"/W{width}", "-Oflat"])
            if "Written catalogue page" not in out:
                fail(f"{label}: no page reported:\n{out}")
            render(run, "flat.ini")
            pngs = sorted(f for f in os.listdir(run) if f.endswith(".png"))
            if len(pngs) != frames:
                fail(f"{label}: POV-Ray wrote {pngs}, expected {frames} frames")
            page = os.path.join(run, "flat.html")
            with open(page, encoding="utf-8") as text:
                html = text.read()
            for name in pngs:
                if f'src="{name}"' not in html:
                    fail(f"{label}: the page does not refer to frame {name}")
            if not order_in_scene:
                with open(os.path.join(run, "flat.pov")) as scene:
                    order_in_scene.extend(line.split('"')[1] for line in scene
                                          if "#declare ColorName =" in line)
            session = browser.open("file://" + page, 1000, 900)
            check_centres(browser, session, label, os.path.join(work, f"page{option[1]}.png"))
            if option == "/2":
                check_keyboard(browser, session, order_in_scene[0])
                check_filter_and_markup(browser, session)
                check_without_scripts(browser, "file://" + page)
        print(f"OK: {len(LAYOUTS)} pages checked; screenshots in {work}")
    finally:
        browser.close()


def make_sample(swatcher, work, browser, shot):
    # A copy of the library, so that the page shows short paths.
    shutil.copytree(os.path.join(ROOT, "examples", "library"), os.path.join(work, "library"))
    out = run_swatcher(swatcher, work, [os.path.join(work, "library", "*.inc"), "-R", "/G",
                                        "/W640", "-Olibrary"])
    if "Written catalogue page" not in out:
        fail("no page written:\n" + out)
    # The antialiasing of the installed configuration file, which keeps the
    # underscores of the labels.
    render(work, "library.ini", ["+A0.0", "+AM1", "+R3"])
    page = "file://" + os.path.join(work, "library.html")
    for width, height, path in ((1100, 820, shot), (390, 844, shot[:-4] + "-phone.png")):
        session = browser.open(page, width, height)
        browser.wait_for(session, "Array.from(document.images).every(i => i.complete)")
        with open(path, "wb") as out_file:
            out_file.write(browser.screenshot(session))
        print("Screenshot: " + path)


if __name__ == "__main__":
    main()
