#!/usr/bin/python3
"""Probes of the single-copy guard and the close, with their figures: simultaneous starts,
a stopped copy, idle connections, a held lock on the state folder. The program runs on Qt's
offscreen platform with a private runtime and data folder for each probe.

usage: guard_probe.py PROGRAM races ROUNDS STARTS | stopped | idle COUNT | lock SECONDS
"""
import fcntl
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time


class Folders:
    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="vantiro-probe-")
        self.run = os.path.join(self.root, "run")
        self.data = os.path.join(self.root, "data")
        os.mkdir(self.run, 0o700)
        os.mkdir(self.data)
        self.env = {k: v for k, v in os.environ.items()
                    if not k.startswith(("QT_", "WAYLAND_", "XDG_")) and k != "DISPLAY"}
        self.env.update(QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=self.run,
                        XDG_DATA_HOME=self.data)

    def start(self, **kwargs):
        return subprocess.Popen([PROGRAM], env=self.env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE, **kwargs)

    def socket_path(self):
        names = [n for n in os.listdir(self.run)
                 if n.startswith("vantiro-") and not n.endswith(".lock")]
        return os.path.join(self.run, names[0]) if names else None

    def wait_for_window(self, program):
        state = os.path.join(self.data, "vantiro", "VTcur")
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            if os.path.exists(state) and self.socket_path() and program.poll() is None:
                time.sleep(0.2)
                return
            time.sleep(0.02)
        sys.exit("the window did not start")

    def remove(self):
        shutil.rmtree(self.root, ignore_errors=True)


def races(rounds, starts):
    for before in ("no stale socket", "stale socket", "a copy closing as they start"):
        copies = {}
        for _ in range(rounds):
            folders = Folders()
            earlier = None
            if before != "no stale socket":
                earlier = folders.start()
                folders.wait_for_window(earlier)
                if before == "stale socket":
                    earlier.kill()
                    earlier.wait()
                else:
                    earlier.send_signal(signal.SIGTERM)
            programs = [folders.start() for _ in range(starts)]
            if earlier is not None:
                earlier.wait()
            # Every start that is not the running copy ends within seconds.
            deadline = time.monotonic() + 15
            while time.monotonic() < deadline:
                if sum(p.poll() is None for p in programs) <= 1:
                    break
                time.sleep(0.05)
            time.sleep(1.0)
            running = [p for p in programs if p.poll() is None]
            copies[len(running)] = copies.get(len(running), 0) + 1
            for p in running:
                p.send_signal(signal.SIGTERM)
            for p in programs:
                p.wait()
            folders.remove()
        print("races: %d rounds of %d simultaneous starts, %s: rounds by running copies %s"
              % (rounds, starts, before, dict(sorted(copies.items()))))


def stopped():
    folders = Folders()
    first = folders.start()
    folders.wait_for_window(first)
    first.send_signal(signal.SIGSTOP)
    times, statuses, hung = [], {}, 0
    for _ in range(12):
        begin = time.monotonic()
        later = folders.start()
        try:
            later.wait(timeout=20)
            times.append(time.monotonic() - begin)
            statuses[later.returncode] = statuses.get(later.returncode, 0) + 1
        except subprocess.TimeoutExpired:
            hung += 1
            later.kill()
            later.wait()
    waiting = folders.start()
    time.sleep(0.3)
    begin = time.monotonic()
    waiting.send_signal(signal.SIGTERM)
    try:
        waiting.wait(timeout=20)
        term = "%.3f s (status %d)" % (time.monotonic() - begin, waiting.returncode)
    except subprocess.TimeoutExpired:
        term = "not within 20 s"
        waiting.kill()
    first.send_signal(signal.SIGCONT)
    first.send_signal(signal.SIGTERM)
    first.wait()
    folders.remove()
    print("stopped copy: 12 later starts: %d hung over 20 s; ended in %s s (max %.3f), statuses %s; "
          "SIGTERM to a waiting start ended it in %s"
          % (hung, ", ".join("%.2f" % t for t in times), max(times or [0]), statuses, term))


def idle(count):
    folders = Folders()
    program = folders.start()
    folders.wait_for_window(program)
    path = folders.socket_path()
    clients = []
    for _ in range(count):
        client = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        client.setblocking(False)
        try:
            client.connect(path)
        except BlockingIOError:
            pass
        clients.append(client)
    # What the window's thread does next waits behind the idle connections: the time a
    # request takes to be answered (or its connection closed) is the event loop's latency.
    begin = time.monotonic()
    request = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    request.settimeout(30)
    request.connect(path)
    request.sendall(b"rates-changed\n")
    try:
        answer = request.recv(16)
    except (socket.timeout, ConnectionResetError):
        answer = b"?"
    latency = time.monotonic() - begin
    for client in clients:
        client.close()
    program.send_signal(signal.SIGTERM)
    program.wait()
    folders.remove()
    print("idle connections: %d idle, then one request: answered %r after %.3f s"
          % (count, answer, latency))


def lock(seconds):
    folders = Folders()
    program = folders.start()
    folders.wait_for_window(program)
    folder = os.path.join(folders.data, "vantiro")
    held = os.open(folder, os.O_RDONLY | os.O_DIRECTORY)
    fcntl.flock(held, fcntl.LOCK_EX)
    begin = time.monotonic()
    program.send_signal(signal.SIGTERM)
    # A start while the closing copy saves.
    time.sleep(0.2)
    later = folders.start()
    try:
        program.wait(timeout=seconds)
        closed = "%.3f s, status %d" % (time.monotonic() - begin, program.returncode)
    except subprocess.TimeoutExpired:
        closed = "still waiting after %d s" % seconds
    try:
        later.wait(timeout=5)
        later_said = "ended with status %d %r" % (later.returncode,
                                                  later.stderr.read().decode().strip())
    except subprocess.TimeoutExpired:
        later_said = "runs the window (it took the lock once the closing copy ended)"
    os.close(held)
    program.wait()
    saved = os.path.getsize(os.path.join(folder, "VTdat"))
    if later.poll() is None:
        later.send_signal(signal.SIGTERM)
    later.wait()
    folders.remove()
    print("held lock: the closing copy ended in %s (VTdat %d bytes); a start 0.2 s after the "
          "close request %s" % (closed, saved, later_said))


PROGRAM = sys.argv[1]
what = sys.argv[2]
if what == "races":
    races(int(sys.argv[3]), int(sys.argv[4]))
elif what == "stopped":
    stopped()
elif what == "idle":
    idle(int(sys.argv[3]))
elif what == "lock":
    lock(int(sys.argv[3]))
