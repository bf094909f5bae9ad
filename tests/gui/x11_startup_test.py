#!/usr/bin/python3
"""The program on a private X display, as X11 docks and launchers see it: its window's class
is the StartupWMClass of its desktop entry, and a second start launched from the desktop
hands its startup id to the running copy, which sends the startup-notification "remove"
message for it (ending the launcher's busy cursor) and names the launch on its window.

usage: x11_startup_test.py PROGRAM LISTENER DESKTOP_ENTRY
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile

from x_session import TIMEOUT, check, failures, start_display, wait_for

TOOL = "x11_startup_test"
STARTUP_ID = "launcher-4242-host-vantiro-1_TIME1234"


def xprop(env, window, name):
    return subprocess.run(["xprop", "-id", window, name], env=env, capture_output=True,
                          text=True).stdout.strip()


def main():
    program, listener_program, entry = sys.argv[1:4]
    with open(entry, encoding="utf-8") as f:
        wm_class = re.search(r"^StartupWMClass=(.*)$", f.read(), re.M)
    check(wm_class is not None, "the desktop entry has no StartupWMClass")
    server, display = start_display(TOOL)
    root = tempfile.mkdtemp(prefix="vantiro-x11-")
    runtime = os.path.join(root, "run")
    os.mkdir(runtime, 0o700)
    env = {k: v for k, v in os.environ.items()
           if not k.startswith(("QT_", "WAYLAND_", "XDG_", "DESKTOP_STARTUP_"))}
    env.update(DISPLAY=display, XDG_RUNTIME_DIR=runtime, XDG_DATA_HOME=os.path.join(root, "data"),
               QT_QPA_PLATFORM="xcb")
    first = subprocess.Popen([program], env=env, stderr=subprocess.DEVNULL)
    try:
        window = wait_for(TOOL, "the window", lambda: subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", "^Vantiro$"], env=env,
            capture_output=True, text=True).stdout.split())[0]
        found = re.findall(r'"([^"]*)"', xprop(env, window, "WM_CLASS"))
        check(len(found) == 2, "WM_CLASS: " + xprop(env, window, "WM_CLASS"))
        if wm_class is not None and len(found) == 2:
            check(found[1] == wm_class.group(1),
                  "the window's class %r is not StartupWMClass %r" % (found[1], wm_class.group(1)))

        listener = subprocess.Popen([listener_program], env=env, stdout=subprocess.PIPE, text=True)
        check(listener.stdout.readline().strip() == "ready", "the listener did not start")
        second = subprocess.run([program], env=dict(env, DESKTOP_STARTUP_ID=STARTUP_ID),
                                capture_output=True, text=True, timeout=TIMEOUT)
        check(second.returncode == 0, "the second start ended with %d: %s"
              % (second.returncode, second.stderr))
        said, _ = listener.communicate(timeout=TIMEOUT)
        check(said.strip() == "remove: ID=" + STARTUP_ID, "startup message: %r" % said)
        check(xprop(env, window, "_NET_STARTUP_ID") ==
              '_NET_STARTUP_ID(UTF8_STRING) = "%s"' % STARTUP_ID,
              "the window's _NET_STARTUP_ID: " + xprop(env, window, "_NET_STARTUP_ID"))
        check(first.poll() is None, "the running copy ended")
    finally:
        first.send_signal(signal.SIGTERM)
        first.wait(timeout=TIMEOUT)
        server.terminate()
        server.wait()
        shutil.rmtree(root, ignore_errors=True)
    if failures:
        sys.exit(1)
    print("the launcher finds its window and its startup ends")


main()
