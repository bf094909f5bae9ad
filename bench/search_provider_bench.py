"""Time of the desktop's search: the provider installed under a prefix of its own and started by
a private session bus from its service file, as GNOME Shell and KRunner reach it. Measures the
first search (the bus starts the provider), then RUNS searches one after another (the round
trip a shell waits for: GetInitialResultSet, then GetResultMetas), then a thousand questions
sent at once, and the provider's resident memory before and after.

    /usr/bin/python3 bench/search_provider_bench.py [BUILD_DIR] [RUNS]

BUILD_DIR defaults to build, RUNS to 200. Prints the median, minimum and maximum in ms.
"""

import os
import shutil
import statistics
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "search"))
from private_bus import (OBJECT, SERVICE, SHELL_INTERFACE, SessionBus, install,  # noqa: E402
                         temporary_folder, user_folders)

import gi  # noqa: E402

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

QUESTIONS = [["5", "ft", "in", "m"], ["100", "usd", "in", "eur"], ["20", "c", "to", "f"],
             ["3", "cups", "in", "ml"], ["firefox"]]


def resident_kib(pid):
    with open("/proc/%d/status" % pid) as status:
        return next(int(line.split()[1]) for line in status if line.startswith("VmRSS:"))


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "build")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 200
    work = temporary_folder("search-bench")
    bus = None
    try:
        prefix = install(build, work)
        env = {k: v for k, v in os.environ.items() if k not in ("DBUS_SESSION_BUS_ADDRESS",)}
        env.update(user_folders(work), XDG_DATA_DIRS=os.path.join(prefix, "share") + ":/usr/share")
        bus = SessionBus(work, env)
        connection = Gio.DBusConnection.new_for_address_sync(
            bus.address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
            Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)

        def call(method, signature, *arguments):
            return connection.call_sync(SERVICE, OBJECT, SHELL_INTERFACE, method,
                                        GLib.Variant(signature, arguments), None,
                                        Gio.DBusCallFlags.NONE, 25000, None).unpack()[0]

        def search(terms):
            ids = call("GetInitialResultSet", "(as)", terms)
            if ids:
                call("GetResultMetas", "(as)", ids)

        started = time.monotonic()
        search(QUESTIONS[0])
        print("first search, the provider started by the bus: %.1f ms" %
              (1000 * (time.monotonic() - started)))
        pid = bus.owner_pid(SERVICE)
        before = resident_kib(pid)
        for terms in QUESTIONS:
            times = []
            for _ in range(runs):
                started = time.monotonic()
                search(terms)
                times.append(1000 * (time.monotonic() - started))
            print("%-22s median %.3f ms, min %.3f, max %.3f" % (
                " ".join(terms), statistics.median(times), min(times), max(times)))
        loop = GLib.MainLoop()
        answered = []

        def done(source, result):
            source.call_finish(result)
            answered.append(1)
            if len(answered) == 1000:
                loop.quit()

        started = time.monotonic()
        for _ in range(1000):
            connection.call(SERVICE, OBJECT, SHELL_INTERFACE, "GetInitialResultSet",
                            GLib.Variant("(as)", (QUESTIONS[0],)), None, Gio.DBusCallFlags.NONE,
                            25000, None, done)
        loop.run()
        print("1000 questions at once: %.1f ms" % (1000 * (time.monotonic() - started)))
        print("resident memory: %d KiB after the first search, %d KiB at the end" %
              (before, resident_kib(pid)))
    finally:
        if bus is not None:
            bus.close()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
