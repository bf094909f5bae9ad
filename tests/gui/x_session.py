"""What the tests of the program on a private X display share: the list of failed checks, the
X server of their own and the wait for something to show. The messages that end a test start
with the name of the test script that gives it (`tool`)."""
import os
import subprocess
import sys
import time

TIMEOUT = 30.0

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL: " + what, file=sys.stderr)


def start_display(tool):
    """Starts Xvfb on a free display number, which it writes to a pipe."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "640x480x24", "-nolisten", "tcp"],
        pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        number = pipe.readline().strip()
    if not number:
        sys.exit(tool + ": Xvfb did not start")
    return server, ":" + number


def wait_for(tool, what, probe):
    """What `probe` returns once that is true; it is asked every 0.1 s for TIMEOUT seconds."""
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        found = probe()
        if found:
            return found
        time.sleep(0.1)
    sys.exit(tool + ": timed out waiting for " + what)
