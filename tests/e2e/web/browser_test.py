#!/usr/bin/env python3
"""The browser build in headless Chromium, against the desktop's headless run of the same input script.

  browser_test.py same-run SCRIPT  the script in the page and on the desktop: the same screenshots (byte
                                   for byte) and the same log lines of the game's progress
  browser_test.py pages FIRST [NEXT...]
                                   each script in the page in turn, the page opened again for each with the
                                   same browser profile: what one stored must still be there for the next

The page runs with --headless (unless --live), the virtual clock of a headless run, and the same libraries built from
the same sources draw the same pixels: a still picture is the same byte for byte. Loads complete on later
frames by the clock, on the desktop's worker thread and between the page's frames, so a wait in a script
may end a few frames apart (the desktop alone varies so from run to run), and a picture taken while
something moves shows it a little further on: each picture must be the same, or within a PSNR of
--psnr dB with no more than --far per cent of its pixels more than 32 levels off.
Every page run writes its log, screenshots and statistics into its own folder under --work.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "web"))
import serve  # noqa: E402

# Lines of the game's own progress, the same wherever it runs.
PROGRESS = re.compile(r"is ready, back stack|Broadcast Game State|Input script line|Wheel Dragged|comes in painted")
CHROMIUM_FLAGS = ["--headless=new", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                  "--disable-component-update", "--disable-sync", "--disable-extensions", "--mute-audio",
                  "--window-size=1280,720", "--autoplay-policy=no-user-gesture-required"]
GAME_ARGS = ["--headless", "--size", "1280x720"]


def chromium_command(profile, url):
    browser = os.environ.get("CHROMIUM") or shutil.which("chromium") or shutil.which("chromium-browser")
    if not browser:
        sys.exit("browser_test: no chromium on PATH (set CHROMIUM)")
    flags = list(CHROMIUM_FLAGS)
    # Chromium's sandbox refuses to start as root; users never run the game as root.
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        flags.append("--no-sandbox")
    return [browser] + flags + ["--user-data-dir=" + profile, url]


def run_page(web, work, profile, script, extra_args, port, timeout):
    """Plays SCRIPT in the page; returns (exit status, log lines, output folder)."""
    os.makedirs(work, exist_ok=True)
    server = serve.PageServer(web, port, extra={"fixtures": os.path.dirname(os.path.abspath(script))}, uploads=work)
    import threading
    threading.Thread(target=server.serve_forever, daemon=True).start()
    name = os.path.basename(script)
    args = GAME_ARGS + extra_args + ["--input-script", "/in/" + name, "--stats", "/out/stats.json"]
    url = server.address + "index.html?upload=1&files=/fixtures/" + name + "&args=" + "+".join(args)
    start = time.monotonic()
    browser = subprocess.Popen(chromium_command(profile, url), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    finished = server.done.wait(timeout)
    browser.terminate()
    try:
        browser.wait(10)
    except subprocess.TimeoutExpired:
        browser.kill()
    server.shutdown()
    server.server_close()
    log_file = os.path.join(work, "log.txt")
    lines = open(log_file, encoding="utf-8", errors="replace").read().splitlines() if os.path.exists(log_file) else []
    print("page: %s in %.1f s, status %s" % (name, time.monotonic() - start, server.status if finished else "none"))
    if not finished:
        print("page: the run did not end within %d s" % timeout)
        return None, lines
    return server.status, lines


def run_desktop(app, work, script, extra_args):
    os.makedirs(work, exist_ok=True)
    data = os.path.join(work, "data")
    shutil.rmtree(data, ignore_errors=True)
    command = [app] + GAME_ARGS + extra_args + ["--data-dir", data, "--input-script", os.path.abspath(script)]
    done = subprocess.run(command, cwd=work, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    print("desktop: %s, status %d" % (os.path.basename(script), done.returncode))
    return done.returncode, done.stdout.splitlines()


def progress(lines):
    # How long a wait took depends on the loads, which the page runs differently.
    return [re.sub(r" after [0-9.]+ s$", "", line) for line in lines if PROGRESS.search(line)]


def same_pictures(compare, desktop, page, psnr_floor, far_percent):
    ok = True
    names = sorted(n for n in os.listdir(desktop) if n.endswith(".png"))
    if not names:
        print("FAILED: the desktop run left no screenshots")
        return False
    for name in names:
        theirs = os.path.join(page, name)
        if not os.path.exists(theirs):
            print("FAILED: %s: the page did not write it" % name)
            ok = False
            continue
        if open(os.path.join(desktop, name), "rb").read() == open(theirs, "rb").read():
            print("%s: byte for byte the same" % name)
            continue
        result = subprocess.run([compare, os.path.join(desktop, name), theirs, str(psnr_floor), str(far_percent)],
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if result.returncode == 0:
            print("%s: close: %s" % (name, result.stdout.strip()))
        else:
            print("FAILED: %s differs: %s" % (name, result.stdout.strip()))
            ok = False
    return ok


def same_run(o):
    script = os.path.join(o.fixtures, o.scripts[0])
    status, desktop_log = run_desktop(o.app, os.path.join(o.work, "desktop"), script, o.game_args)
    if status != 0:
        print("\n".join(desktop_log[-30:]))
        print("FAILED: the desktop run failed")
        return 1
    page_dir = os.path.join(o.work, "page")
    shutil.rmtree(page_dir, ignore_errors=True)
    with tempfile.TemporaryDirectory(prefix="dd-chromium-") as profile:
        status, page_log = run_page(o.web, page_dir, profile, script, o.game_args, 0, o.timeout)
    ok = status == 0
    if not ok:
        print("\n".join(page_log[-40:]))
        print("FAILED: the page's run ended with status %s" % status)
    if progress(page_log) != progress(desktop_log):
        print("FAILED: the page's progress differs from the desktop's:")
        for a, b in zip(progress(desktop_log) + [""] * 100, progress(page_log)):
            print("  desktop: %s\n  page:    %s" % (a, b))
        ok = False
    else:
        print("the same %d progress lines as the desktop" % len(progress(page_log)))
    ok = same_pictures(o.compare, os.path.join(o.work, "desktop"), page_dir, o.psnr, o.far) and ok
    for line in page_log:
        if line.startswith("Page: first frame"):
            print(line)
    print("passed" if ok else "FAILED")
    return 0 if ok else 1


def pages(o):
    ok = True
    with tempfile.TemporaryDirectory(prefix="dd-chromium-") as profile:
        # The same address twice: the page's storage belongs to its origin, port included.
        probe = serve.PageServer(o.web, 0)
        port = probe.server_address[1]
        probe.server_close()
        for n, name in enumerate(o.scripts):
            folder = os.path.join(o.work, "page-%d" % (n + 1))
            shutil.rmtree(folder, ignore_errors=True)
            status, lines = run_page(o.web, folder, profile, os.path.join(o.fixtures, name), o.game_args,
                                     port, o.timeout)
            if status != 0:
                print("\n".join(lines[-40:]))
                print("FAILED: %s ended with status %s" % (name, status))
                ok = False
                break
            for pattern in o.expect[n:n + 1]:
                if not any(re.search(pattern, line) for line in lines):
                    print("FAILED: %s: no line matches '%s'" % (name, pattern))
                    ok = False
    print("passed" if ok else "FAILED")
    return 0 if ok else 1


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("mode", choices=["same-run", "pages"])
    parser.add_argument("scripts", nargs="+", help="input scripts, in the fixtures folder")
    parser.add_argument("--web", required=True, help="the browser build's folder")
    parser.add_argument("--app", help="the desktop executable (same-run)")
    parser.add_argument("--compare", help="picture_compare, for the figures of pictures that differ")
    parser.add_argument("--fixtures", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--game-args", default="", help="more arguments for both runs, separated by spaces")
    parser.add_argument("--expect", action="append", default=[], help="pages: a log line of each run, in order")
    parser.add_argument("--live", action="store_true", help="pages: the wall clock and sound, as a child plays")
    parser.add_argument("--psnr", type=float, default=30)
    parser.add_argument("--far", type=float, default=3)
    parser.add_argument("--timeout", type=int, default=120)
    o = parser.parse_args()
    o.game_args = o.game_args.split()
    for name in ("web", "app", "compare", "fixtures", "work"):
        if getattr(o, name):
            setattr(o, name, os.path.abspath(getattr(o, name)))
    if not os.path.exists(os.path.join(o.web, "index.html")):
        print("browser_test: no browser build in %s (scripts/build-web makes it)" % o.web)
        return 77
    if o.live:
        GAME_ARGS.remove("--headless")
    return same_run(o) if o.mode == "same-run" else pages(o)


if __name__ == "__main__":
    sys.exit(main())
