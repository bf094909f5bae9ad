#!/usr/bin/python3
"""How long a paste holds up the window when the clipboard's owner never answers: the window
runs on a private X display, a silent owner takes the clipboard, Ctrl+Shift+V pastes, and a
request to the window's single-copy socket measures when its event loop runs again; then keys
are pressed while the paste waits, each measured the same way.

usage: clipboard_probe.py PROGRAM OWNER
"""
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time


def start_display():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "640x480x24", "-nolisten", "tcp"],
        pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        return server, ":" + pipe.readline().strip()


def answer_time(path):
    begin = time.monotonic()
    request = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    request.settimeout(60)
    request.connect(path)
    request.sendall(b"rates-changed\n")
    request.recv(16)
    return time.monotonic() - begin


def main():
    program, owner_program = sys.argv[1:3]
    server, display = start_display()
    root = tempfile.mkdtemp(prefix="vantiro-clip-")
    run = os.path.join(root, "run")
    os.mkdir(run, 0o700)
    env = {k: v for k, v in os.environ.items() if not k.startswith(("QT_", "WAYLAND_", "XDG_"))}
    env.update(DISPLAY=display, XDG_RUNTIME_DIR=run, XDG_DATA_HOME=os.path.join(root, "data"),
               QT_QPA_PLATFORM="xcb")
    window = subprocess.Popen([program], env=env, stderr=subprocess.DEVNULL)
    try:
        deadline = time.monotonic() + 30
        found = []
        while not found and time.monotonic() < deadline:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Vantiro$"],
                                   env=env, capture_output=True, text=True).stdout.split()
            time.sleep(0.1)
        path = next(os.path.join(run, n) for n in os.listdir(run)
                    if n.startswith("vantiro-") and not n.endswith(".lock"))
        print("event loop, idle: %.3f s" % answer_time(path))
        owner = subprocess.Popen([owner_program], env=env, stdout=subprocess.PIPE, text=True)
        owner.stdout.readline()
        subprocess.run(["xdotool", "windowfocus", "--sync", found[0]], env=env)
        subprocess.run(["xdotool", "key", "--window", found[0], "ctrl+shift+v"], env=env)
        time.sleep(0.1)
        print("paste from a clipboard owner that never answers: the window answered after "
              "%.3f s" % (answer_time(path) + 0.1))
        # Keys pressed while the paste waits (it gives up after a second): each answered at once.
        times = []
        for digit in "123456789":
            subprocess.run(["xdotool", "key", "--window", found[0], digit], env=env)
            times.append(answer_time(path))
        print("9 keys pressed while the paste waits: the window answered after %.3f s at most, "
              "%.3f s on average" % (max(times), sum(times) / len(times)))
        owner.kill()
    finally:
        window.send_signal(signal.SIGTERM)
        window.wait()
        server.terminate()
        server.wait()
        shutil.rmtree(root, ignore_errors=True)


main()
