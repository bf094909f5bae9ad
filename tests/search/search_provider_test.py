#!/usr/bin/python3
"""The search provider as the desktop's search reaches it: the build installed under a
prefix of its own, a private session bus that finds the provider through the service file
the install put there, and `gdbus call` for GNOME Shell's and KRunner's interfaces. The
answers, the ids that come back, hostile questions, a flood of questions, the window opened
on an answer (a new one, then the running one), KRunner's "Copy" through a clipboard
service of the test's own, and the provider leaving once idle.

usage: search_provider_test.py BUILD_DIR REPLAY_TOOL
"""
import hashlib
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from private_bus import (OBJECT, RUNNER_INTERFACE, SERVICE, SHELL_INTERFACE, SessionBus, check,
                         end_processes, finish, gvariant_string, install, processes_of, terms,
                         temporary_folder, user_folders, wait_for, window_state)

HERE = os.path.dirname(os.path.abspath(__file__))
# The provider starts the window program at most this often, in seconds.
START_INTERVAL = 0.5
SILENT_SOUND = os.path.join(HERE, "..", "gui", "silent_sound.conf")
BANK_FILE = """<?xml version="1.0" encoding="UTF-8"?>
<gesmes:Envelope xmlns:gesmes="http://www.gesmes.org/xml/2002-08-01" xmlns="http://www.ecb.int/vocabulary/2002-08-01/eurofxref">
<Cube><Cube time='2026-12-23'><Cube currency='USD' rate='1.25'/></Cube></Cube>
</gesmes:Envelope>
"""
# A clipboard service as KDE's (Klipper) offers it on the session bus; it writes what it is
# given into the file named by its first argument.
CLIPBOARD_SERVICE = r"""
import sys
from gi.repository import Gio, GLib
XML = '''<node><interface name="org.kde.klipper.klipper">
<method name="setClipboardContents"><arg type="s" direction="in"/></method>
</interface></node>'''
def called(connection, sender, path, interface, method, parameters, invocation):
    with open(sys.argv[1], "a") as out:
        out.write(parameters.unpack()[0] + "\n")
    invocation.return_value(None)
bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
bus.register_object("/klipper", Gio.DBusNodeInfo.new_for_xml(XML).interfaces[0], called)
Gio.bus_own_name_on_connection(bus, "org.kde.klipper", 0, lambda *a: print("ready", flush=True))
GLib.MainLoop().run()
"""
# Questions sent from this test's own client, where `gdbus call`'s command line cannot carry
# them: a million digits, a hundred thousand terms, and a thousand questions at once.
FLOOD_CLIENT = r"""
import sys, time
from gi.repository import Gio, GLib
bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
def call(method, parameters):
    return bus.call_sync(sys.argv[1], sys.argv[2], sys.argv[3], method, parameters, None,
                         Gio.DBusCallFlags.NONE, 25000, None).unpack()[0]
print(len(call("GetInitialResultSet", GLib.Variant("(as)", (["9" * 1000000, "ft", "in", "m"],)))))
print(len(call("GetInitialResultSet", GLib.Variant("(as)", (["5"] * 100000,)))))
answered = []
loop = GLib.MainLoop()
def done(connection, result):
    answered.append(len(connection.call_finish(result).unpack()[0]))
    if len(answered) == 1000:
        loop.quit()
start = time.monotonic()
for _ in range(1000):
    bus.call(sys.argv[1], sys.argv[2], sys.argv[3], "GetInitialResultSet",
             GLib.Variant("(as)", (["5", "ft", "in", "m"],)), None, Gio.DBusCallFlags.NONE, 25000,
             None, done)
loop.run()
print(sum(answered), "%.0f" % (1000 * (time.monotonic() - start)))
"""

# The same result activated a hundred times without waiting for an answer.
ACTIVATION_FLOOD = r"""
import sys
from gi.repository import Gio, GLib
bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
for _ in range(100):
    bus.call(sys.argv[1], sys.argv[2], sys.argv[3], "ActivateResult",
             GLib.Variant("(sasu)", ("7,1,4,5", ["5", "ft", "in", "m"], 0)), None,
             Gio.DBusCallFlags.NONE, 25000, None, None)
bus.flush_sync(None)
"""


def folder_digest(folder):
    digest = hashlib.sha256()
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), "rb") as f:
            digest.update(name.encode() + b"\0" + f.read())
    return digest.hexdigest()


def resident_kib(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def first_frame(pid):
    """Whether the window program `pid` has shown its first frame (its sound module loads
    right after)."""
    try:
        with open("/proc/%d/maps" % pid) as maps:
            return "libvantiro_sound" in maps.read()
    except OSError:
        return False


def main():
    build, replay_tool = sys.argv[1:3]
    work = temporary_folder("search")
    prefix = os.path.join(work, "prefix")
    provider_program = os.path.join(prefix, "libexec/vantiro/vantiro-search-provider")
    window_program = os.path.join(prefix, "bin/vantiro")
    bus = None
    try:
        install(build, work)
        folders = user_folders(work)
        env = {key: value for key, value in os.environ.items()
               if key not in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS",
                              "XDG_DATA_DIRS", "QT_QPA_PLATFORM")}
        # What the session bus starts finds the prefix's files first; a window opened on an
        # answer draws offscreen and plays its clicks to no sound card.
        env.update(folders, XDG_DATA_DIRS=os.path.join(prefix, "share") + ":/usr/share",
                   QT_QPA_PLATFORM="offscreen", ALSA_CONFIG_PATH=SILENT_SOUND)
        bank_file = os.path.join(work, "eurofxref-daily.xml")
        with open(bank_file, "w") as f:
            f.write(BANK_FILE)
        subprocess.run([window_program, "--update-rates", "--rates-source", bank_file], env=env,
                       check=True, stdout=subprocess.DEVNULL)
        state_folder = os.path.join(folders["XDG_DATA_HOME"], "vantiro")
        state_before = folder_digest(state_folder)
        bus = SessionBus(work, env)

        # -- answers
        check(bus.owner_pid(SERVICE) is None, "no provider runs before the first search")
        found = bus.provider(SHELL_INTERFACE, "GetInitialResultSet", terms("5 ft in m"))
        check(found == "(['7,1,4,5'],)", "5 ft in m: one result, Length 5 foot to meter: %s" % found)
        pid = bus.owner_pid(SERVICE)
        check(pid is not None and os.readlink("/proc/%d/exe" % pid) == provider_program,
              "the bus started the provider from the prefix's service file")
        with open("/proc/%d/maps" % pid) as maps:
            mapped = maps.read()
        check(not any(library in mapped for library in ("libQt6Gui", "libxcb", "libwayland")),
              "the provider loads no display library")
        metas = bus.provider(SHELL_INTERFACE, "GetResultMetas", "['7,1,4,5']")
        check(metas is not None and all(part in metas for part in (
            "'name': <'1.524 m'>", "'description': <'5 foot (ft) = 1.524 meter (m)'>",
            "'gicon': <'vantiro'>", "'id': <'7,1,4,5'>")), "the result's name, line and icon: %s" % metas)
        found = bus.provider(SHELL_INTERFACE, "GetSubsearchResultSet", "['7,1,4,5']",
                             terms("5 ft in mm"))
        check(found == "(['7,1,6,5'],)", "a longer question is answered afresh: %s" % found)
        found = bus.provider(SHELL_INTERFACE, "GetInitialResultSet", terms("100 usd in eur"))
        metas = bus.provider(SHELL_INTERFACE, "GetResultMetas", found[2:-3] and "[%s]" % found[2:-3])
        check(metas is not None and "100 US Dollar (USD) = 80 Euro (EUR); ECB reference rates of "
              "23 Dec 2026" in metas, "a currency answer says which rates it used: %s" % metas)
        matches = bus.provider(RUNNER_INTERFACE, "Match", gvariant_string("20 c to f"))
        check(matches is not None and matches.startswith("([('5,0,1,20', '68") and
              "'subtext': <'20 Celsius = 68 Fahrenheit'>" in matches and "'actions': <['copy']>" in matches,
              "KRunner's match for 20 c to f: %s" % matches)
        actions = bus.provider(RUNNER_INTERFACE, "Actions")
        check(actions == "([('copy', 'Copy the answer', 'edit-copy')],)", "KRunner's actions: %s" % actions)

        # -- hostile questions: no answer, nothing echoed, the same provider answers on
        hostile = {"long text": "x" * 100000, "control characters": "5\x1b[2J ft\x07 in m\x00",
                   "a refusal": "5 blorgs in m", "no conversion": "firefox",
                   "right-to-left and joiners": "5 \u202eft\u200d in m"}
        for name, question in hostile.items():
            question = question.replace("\x00", "")  # a D-Bus string holds no NUL
            found = bus.provider(SHELL_INTERFACE, "GetInitialResultSet", terms(question) if question.split() else "['']")
            check(found in ("(@as [],)",), "shell search, %s: no result (%s)" % (name, (found or "")[:60]))
            found = bus.provider(RUNNER_INTERFACE, "Match", gvariant_string(question))
            check(found == "(@a(sssida{sv}) [],)", "KRunner, %s: no match (%s)" % (name, (found or "")[:60]))
        ids = "['26,0,0,5', '7,1,4,5;touch x', '0,0,0,5', '%s']" % ("9" * 10000)
        metas = bus.provider(SHELL_INTERFACE, "GetResultMetas", ids)
        check(metas == "(@aa{sv} [],)", "ids the provider never gave have no metas: %s" % (metas or "")[:60])
        for bad in ("26,0,0,5", "7,1,4,5;touch x", "7,1,4,5 --update-rates", "-h", ""):
            bus.provider(SHELL_INTERFACE, "ActivateResult", gvariant_string(bad), "['x']", "0")
            bus.provider(RUNNER_INTERFACE, "Run", gvariant_string(bad), "''")
        time.sleep(0.5)
        check(not processes_of(window_program), "an id that is no valid conversion opens nothing")

        started = resident_kib(pid)
        flood = subprocess.run(["/usr/bin/python3", "-c", FLOOD_CLIENT, SERVICE, OBJECT, SHELL_INTERFACE],
                               env=bus.client_env, capture_output=True, text=True, timeout=120)
        lines = flood.stdout.split()
        check(lines[:3] == ["0", "0", "1000"], "a million digits and 100000 terms get no result; "
              "1000 questions at once get 1000 answers: %s %s" % (lines, flood.stderr[-200:]))
        check(bus.owner_pid(SERVICE) == pid, "the same provider answers on after them")
        print("   1000 questions at once answered in %s ms; resident %d KiB before, %d KiB after" %
              (lines[3] if len(lines) > 3 else "?", started, resident_kib(pid)))
        check(folder_digest(state_folder) == state_before, "no search touched a state file")

        # -- the window opened on an answer (once, however often it is asked for at a time),
        # then the running one shown another
        activations = subprocess.run(["/usr/bin/python3", "-c", ACTIVATION_FLOOD, SERVICE, OBJECT,
                                      SHELL_INTERFACE], env=bus.client_env, timeout=60)
        window = wait_for("the window to open", lambda: processes_of(window_program))
        check(activations.returncode == 0 and bool(window) and
              wait_for("its first frame", lambda: first_frame(window[0])),
              "activating a result 100 times at once opens the window")
        # At most twice a second: one start, or two on a machine slow to take the calls in.
        seen = set()
        deadline = time.monotonic() + 1.5
        while time.monotonic() < deadline:
            seen.update(processes_of(window_program))
            time.sleep(0.02)
        check(len(seen) <= 2 and wait_for("one window", lambda: processes_of(window_program) == window),
              "the 100 activations started at most two programs, and one window runs: %s" % seen)
        bus.provider(RUNNER_INTERFACE, "Match", gvariant_string("20 c to f"))
        bus.provider(RUNNER_INTERFACE, "Run", "'5,0,1,20'", "''")
        # A later start hands its request over to the running window and ends.
        later = wait_for("the later start", lambda: set(processes_of(window_program)) - set(window))
        check(bool(later) and wait_for("it to end", lambda: processes_of(window_program) == window),
              "KRunner's run reaches the running window")
        end_processes(window_program)
        check(window_state(replay_tool, folders["XDG_DATA_HOME"]) == (5, 0, 1, "20"),
              "the window shows the last conversion, 20 Celsius to Fahrenheit, and keeps it")
        check(window_state(replay_tool, folders["XDG_DATA_HOME"], 7) == (7, 1, 4, "5"),
              "and keeps the first, 5 foot to meter, as the user's own")
        found = bus.provider(SHELL_INTERFACE, "GetInitialResultSet", terms("2.5 kilometers in miles"))
        time.sleep(START_INTERVAL)
        bus.provider(SHELL_INTERFACE, "LaunchSearch", terms("2.5 kilometers in miles"), "0")
        window = wait_for("the window to open", lambda: processes_of(window_program))
        check(bool(window) and wait_for("its first frame", lambda: first_frame(window[0])),
              "a launched search opens the window")
        end_processes(window_program)
        shown = window_state(replay_tool, folders["XDG_DATA_HOME"])
        check(found == "(['%d,%d,%d,%s'],)" % shown, "on the question's conversion: %s, %s" % (found, shown))

        # -- KRunner's Copy: to the desktop's clipboard service, else the window opens
        copied = os.path.join(work, "clipboard")
        clipboard = subprocess.Popen(["/usr/bin/python3", "-c", CLIPBOARD_SERVICE, copied],
                                     env=bus.client_env, stdout=subprocess.PIPE, text=True)
        check(clipboard.stdout.readline().strip() == "ready", "a clipboard service runs")
        bus.provider(RUNNER_INTERFACE, "Match", gvariant_string("5 ft in m"))
        bus.provider(RUNNER_INTERFACE, "Run", "'7,1,4,5'", "'copy'")
        check(wait_for("the copy", lambda: os.path.exists(copied) and open(copied).read() == "1.524 m\n", 5),
              "Copy puts the answer on the clipboard")
        clipboard.terminate()
        clipboard.wait()
        time.sleep(START_INTERVAL)
        bus.provider(RUNNER_INTERFACE, "Run", "'7,1,4,5'", "'copy'")
        window = wait_for("the window to open", lambda: processes_of(window_program))
        check(bool(window), "without a clipboard service Copy opens the window on the answer")
        end_processes(window_program)

        # -- idle
        def gone():
            if bus.owner_pid(SERVICE) is not None:
                return False
            try:
                with open("/proc/%d/stat" % pid) as stat:
                    return stat.read().split(") ")[1].startswith("Z")  # ended, not yet waited for
            except OSError:
                return True
        check(wait_for("the provider to leave", gone, 20), "the provider leaves once idle")
    finally:
        end_processes(window_program)
        if bus is not None:
            bus.close()
        shutil.rmtree(work, ignore_errors=True)
    finish("the search provider answered through D-Bus activation from the installed files")


if __name__ == "__main__":
    main()
