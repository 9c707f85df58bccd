#!/usr/bin/env python3
"""Window figures of Morvant under Xvfb, read from the program's MORVANT_TRACE=1
log: start-up to the first complete picture, and a typed key ("c", which
redraws the picture, beep and caption flashes included) to the finished one.

Usage: bench/window_figures.py build/release/morvant   (needs Xvfb and xdotool)
"""
import os, subprocess, sys, time, threading, queue, statistics

binary = sys.argv[1]
display = ":97"  # a display of its own
xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
time.sleep(1.0)
env = dict(os.environ, DISPLAY=display, MORVANT_TRACE="1")
env.pop("QT_QPA_PLATFORM", None)
lines = queue.Queue()
def run_once(keys):
    t0 = time.monotonic()
    p = subprocess.Popen([binary], env=env, stderr=subprocess.PIPE, stdout=subprocess.DEVNULL, text=True)
    def reader():
        for line in p.stderr:
            lines.put((time.monotonic(), line.strip()))
    threading.Thread(target=reader, daemon=True).start()
    def wait_for(prefix, limit=10):
        end = time.monotonic() + limit
        while time.monotonic() < end:
            try:
                t, line = lines.get(timeout=0.5)
            except queue.Empty:
                continue
            if line.startswith(prefix):
                return t, line
        raise SystemExit("timed out waiting for " + prefix)
    t_first, _ = wait_for("paint full")
    startup = t_first - t0
    time.sleep(0.5)
    wid = subprocess.run(["xdotool", "search", "--sync", "--pid", str(p.pid)], env=env, capture_output=True,
                         text=True).stdout.split()[-1]
    subprocess.run(["xdotool", "windowactivate", "--sync", wid], env=env, capture_output=True)
    while not lines.empty(): lines.get()
    keyfigs = []
    for _ in range(keys):
        sent = time.monotonic()
        subprocess.run(["xdotool", "key", "--window", wid, "c"], env=env, stderr=subprocess.DEVNULL)
        t_key, _ = wait_for("key ")
        t_paint, _ = wait_for("paint full")
        keyfigs.append((t_paint - t_key, t_paint - sent))
        time.sleep(0.1)
    p.terminate(); p.wait()
    return startup, keyfigs

try:
    startups, arrivals, sends = [], [], []
    for _ in range(5):
        s, k = run_once(10)
        startups.append(s)
        arrivals += [a for a, _ in k]
        sends += [b for _, b in k]
    ms = lambda v: f"{1000 * statistics.median(v):.1f} ms (min {1000 * min(v):.1f}, max {1000 * max(v):.1f})"
    print("start-up to first complete picture:", ms(startups))
    print("key arrival to finished picture:   ", ms(arrivals))
    print("key sent (xdotool) to picture:     ", ms(sends))
finally:
    xvfb.terminate(); xvfb.wait()
