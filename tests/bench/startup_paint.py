#!/usr/bin/python3
# Start-up to a painted list: the program started on a directory, timed from the start of the
# process to the paint that finishes its screen, next to an xterm started the same way, runs
# alternated in one Xvfb; medians and the spread of the runs. Paints are seen as the X server's
# damage reports on the new top-level windows. "first" is the first paint; "painted" is the last
# paint of the start, after which the window stays unchanged for QUIET seconds (the list drawn,
# the xterm's prompt shown). Not a test: it prints figures.
# Usage: tests/bench/startup_paint.py [build dir] [runs] [another Tarvik]
# (needs Xvfb, xterm, python3-xlib); another Tarvik, an earlier build say, joins the rounds.
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

from Xlib import X, display
from Xlib.ext import damage

QUIET = 0.3     # seconds without a paint that end a start
TIMEOUT = 10.0  # seconds a start may take at most


def start_xvfb():
    read_fd, write_fd = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
        pass_fds=[write_fd], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_fd, 16)
        if not chunk:
            raise SystemExit("Xvfb did not start")
        number += chunk
    os.close(read_fd)
    return server, ":" + number.decode().strip()


def time_start(conn, command, env):
    """Seconds from the process start to its first and to its finishing paint."""
    root = conn.screen().root
    watched = []
    paints = []
    began = time.monotonic()
    child = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL, start_new_session=True)
    try:
        while True:
            now = time.monotonic()
            if paints and now - paints[-1] >= QUIET:
                break
            if now - began > TIMEOUT:
                break
            if not conn.pending_events():
                time.sleep(0.0005)
                continue
            event = conn.next_event()
            if event.type == X.CreateNotify and event.parent == root:
                # Watch every new top-level window before it can draw.
                w = event.window
                watched.append(w.damage_create(damage.DamageReportRawRectangles))
            elif event.type == conn.extension_event.DamageNotify:
                paints.append(time.monotonic())
    finally:
        os.killpg(child.pid, signal.SIGTERM)
        child.wait()
        for d in watched:
            try:
                d.destroy()
            except Exception:
                pass
        conn.sync()
        while conn.pending_events():
            conn.next_event()
    if not paints:
        return None
    return paints[0] - began, paints[-1] - began


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 9
    other = os.path.abspath(sys.argv[3]) if len(sys.argv) > 3 else None
    program = os.path.join(build, "bin", "Tarvik")
    if not os.access(program, os.X_OK):
        raise SystemExit("no " + program)
    work = tempfile.mkdtemp(prefix="tarvik-startup.")
    try:
        # A copy of the program keeps its settings file (beside the program) apart from the
        # build's; the settings skip the greeting, the library report and the title screen.
        binary = os.path.join(work, "bin")
        os.mkdir(binary)
        for name in os.listdir(os.path.join(build, "bin")):
            source = os.path.join(build, "bin", name)
            if name == "Tarvik" or name.endswith(".so"):
                shutil.copy2(source, binary)
        settings = "[Tarvik]\r\nVersion=069.402\r\nNotDLLVersionCheck=True\r\nSkipTitle=True\r\n"
        with open(os.path.join(binary, "Tarvik.Ini"), "w", newline="") as f:
            f.write(settings)
        if other:
            # Beside the same libraries, with its own settings file.
            other_binary = os.path.join(work, "other")
            shutil.copytree(binary, other_binary)
            shutil.copy2(other, os.path.join(other_binary, "Tarvik"))
        listed = os.path.join(work, "list")
        os.mkdir(listed)
        for i in range(200):
            open(os.path.join(listed, "file_%03d.txt" % i), "w").close()

        server, name = start_xvfb()
        try:
            env = dict(os.environ, DISPLAY=name)
            env.pop("QT_QPA_PLATFORM", None)
            conn = display.Display(name)
            if not conn.has_extension("DAMAGE"):
                raise SystemExit("the X server has no damage extension")
            conn.damage_query_version()
            conn.screen().root.change_attributes(event_mask=X.SubstructureNotifyMask)
            conn.sync()
            contestants = [
                # The plain shell, so the figure is xterm's and not a login shell's start.
                ("xterm", ["xterm", "-e", "/bin/sh"]),
                ("Tarvik", [os.path.join(binary, "Tarvik"), listed]),
            ]
            if other:
                contestants.append(("other", [os.path.join(other_binary, "Tarvik"), listed]))
            figures = {label: [] for label, _ in contestants}
            for _, command in contestants:
                time_start(conn, command, env)  # a first start warms the caches
            for _ in range(runs):
                for label, command in contestants:
                    result = time_start(conn, command, env)
                    if result is None:
                        print(label, "painted nothing", file=sys.stderr)
                    else:
                        figures[label].append(result)
        finally:
            server.terminate()
            server.wait()

        print("medians of %d alternated runs, milliseconds from the process start" % runs)
        print("%-8s %8s %8s %8s %17s" % ("", "first", "painted", "x xterm", "spread"))
        base = statistics.median(p for _, p in figures["xterm"]) if figures["xterm"] else 0
        for label, _ in contestants:
            values = figures[label]
            if not values:
                continue
            first = statistics.median(f for f, _ in values) * 1000
            painted = [p * 1000 for _, p in values]
            print("%-8s %8.1f %8.1f %8.2f %8.1f-%-8.1f" % (
                label, first, statistics.median(painted),
                statistics.median(painted) / (base * 1000) if base else 0,
                min(painted), max(painted)))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
