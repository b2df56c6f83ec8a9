#!/usr/bin/env python3
"""Terminal front end benchmarks in tmux, against machine floors in the same run.

Measures, alternating the programs and taking medians:
  - start to first screen painted: tarvik-tty, `tput` (clear + a line), an empty ncurses program;
  - Enter into a directory of N files to the list painted, against `ls -l` of the same folder;
  - resident memory with the N entries listed;
  - bytes written to the terminal for one cursor move in a full list.
Times are from send-keys to the text on the screen (capture-pane polled; its own cost is
reported as the floor "echo").

    python3 tests/bench/tty_bench.py build/bin/tarvik-tty [files] [runs]
"""
import os, shutil, statistics, subprocess, sys, tempfile, time

TTY = os.path.abspath(sys.argv[1])
FILES = int(sys.argv[2]) if len(sys.argv) > 2 else 100000
RUNS = int(sys.argv[3]) if len(sys.argv) > 3 else 5
root = tempfile.mkdtemp(prefix="tty-bench-")
sock = os.path.join(root, "tmux.sock")
COLS, ROWS = 120, 40


def tmux(*args, out=False):
    r = subprocess.run(["tmux", "-S", sock, "-f", "/dev/null", *args], capture_output=True, text=True)
    return r.stdout if out else r.returncode


def screen():
    return tmux("capture-pane", "-p", "-t", "0", out=True)


def wait_for(text, deadline=120.0):
    start = time.monotonic()
    while time.monotonic() - start < deadline:
        if text in screen():
            return time.monotonic()
    raise RuntimeError("no %r on the screen:\n%s" % (text, screen()))


def keys(*k):
    tmux("send-keys", "-t", "0", *k)


def typed(line):
    tmux("send-keys", "-t", "0", "-l", line)
    keys("Enter")


def timed(command, marker):
    keys("C-l")
    t0 = time.monotonic()
    typed(command)
    t1 = wait_for(marker)
    return (t1 - t0) * 1000.0


def prog_pid():
    shell = tmux("list-panes", "-t", "0", "-F", "#{pane_pid}", out=True).strip()
    r = subprocess.run(["pgrep", "-P", shell], capture_output=True, text=True)
    return r.stdout.split()[0]


def rss_kib(pid):
    with open("/proc/%s/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def main():
    bin_dir = os.path.join(root, "bin")
    os.makedirs(bin_dir)
    shutil.copy(TTY, os.path.join(bin_dir, "tarvik-tty"))
    for name in os.listdir(os.path.dirname(TTY)):
        if name.endswith(".so"):
            os.symlink(os.path.join(os.path.dirname(TTY), name), os.path.join(bin_dir, name))
    tty = os.path.join(bin_dir, "tarvik-tty")
    curses_src = os.path.join(root, "empty.c")
    with open(curses_src, "w") as f:
        f.write('#include <curses.h>\nint main(void){initscr();mvprintw(0,0,"READY");refresh();getch();endwin();return 0;}\n')
    empty = os.path.join(root, "empty-curses")
    subprocess.run(["gcc", "-O2", "-o", empty, curses_src, "-lncursesw"], check=True)
    big = os.path.join(root, "big")
    os.makedirs(big)
    for i in range(FILES):
        open(os.path.join(big, "f%06d.txt" % i), "w").close()
    for d in ("home", "tmp"):
        os.makedirs(os.path.join(root, d))
    env = ("env -i PATH=/usr/bin:/bin HOME=%s/home TMPDIR=%s/tmp TERM=tmux-256color LANG=C.UTF-8 PS1='$ ' "
           "bash --norc --noprofile -i" % (root, root))
    tmux("new-session", "-d", "-x", str(COLS), "-y", str(ROWS), "-c", root, env)
    wait_for("$")
    # First start: the greeting is answered once, so later starts go straight to the list.
    typed("%s /NoTitle; echo END''-TTY" % tty)
    wait_for("[ OK ]")
    keys("Enter")
    wait_for("F1:")
    keys("q")
    wait_for("END-TTY")

    start = {"tarvik-tty": [], "tput": [], "ncurses": [], "echo": []}
    enter = {"tarvik-tty": [], "ls -l": []}
    rss = []
    per_key = []
    for run in range(RUNS):
        start["echo"].append(timed("echo RE''ADY", "READY"))
        start["tput"].append(timed("tput clear; echo RE''ADY", "READY"))
        t = timed(empty, "READY")
        start["ncurses"].append(t)
        keys("q")
        wait_for("$")
        t = timed("%s /NoTitle" % tty, "F1:")
        start["tarvik-tty"].append(t)
        # Into the big folder: .. then big (the first directory)
        keys("Down")
        wait_for("big")
        t0 = time.monotonic()
        keys("Enter")
        wait_for("f000037")
        enter["tarvik-tty"].append((time.monotonic() - t0) * 1000.0)
        pid = prog_pid()
        rss.append(rss_kib(pid))
        # Bytes for cursor moves: the terminal's output is copied to a file meanwhile.
        log = os.path.join(root, "out%d.bin" % run)
        tmux("pipe-pane", "-t", "0", "-O", "cat > %s" % log)
        moves = 20
        for i in range(moves):
            keys("Down")
            wait_for("ﾌｧｲﾙ: f%06d.txt" % i)
        tmux("pipe-pane", "-t", "0")
        time.sleep(0.2)
        per_key.append(os.path.getsize(log) / moves)
        keys("q")
        wait_for("$")
        keys("C-l")
        t = timed("ls -l big; echo LS''-DONE", "LS-DONE")
        enter["ls -l"].append(t)

    def med(v):
        return statistics.median(v)

    def spread(v):
        return "%.1f-%.1f" % (min(v), max(v))

    print("files: %d, runs: %d, terminal: tmux %dx%d" % (FILES, RUNS, COLS, ROWS))
    for k, v in start.items():
        print("start to first screen  %-11s median %8.1f ms  (spread %s)" % (k, med(v), spread(v)))
    for k, v in enter.items():
        print("list of %d   %-11s median %8.1f ms  (spread %s)" % (FILES, k, med(v), spread(v)))
    print("ratio tarvik-tty / ls -l: %.2f" % (med(enter["tarvik-tty"]) / med(enter["ls -l"])))
    print("resident memory with the list: median %d KiB (spread %d-%d)" % (med(rss), min(rss), max(rss)))
    print("bytes written per cursor key: median %.1f (spread %.1f-%.1f)" % (med(per_key), min(per_key), max(per_key)))


try:
    main()
finally:
    tmux("kill-server")
    shutil.rmtree(root, ignore_errors=True)
