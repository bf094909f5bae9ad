"""A private session bus for the search provider's tests: the build installed with
`cmake --install` under a prefix of its own, a session bus whose services are found through
XDG_DATA_DIRS (the prefix's share/ before the system's), calls made with `gdbus call`, and
the provider's own process found by its bus name."""
import json
import os
import re
import signal
import subprocess
import sys
import tempfile
import time

SERVICE = "org.example.Vantiro.SearchProvider"
OBJECT = "/org/example/Vantiro/SearchProvider"
SHELL_INTERFACE = "org.gnome.Shell.SearchProvider2"
RUNNER_INTERFACE = "org.kde.krunner1"

failures = []


def check(condition, what):
    if condition:
        print("ok   " + what)
    else:
        print("FAIL " + what)
        failures.append(what)
    return condition


def finish(success):
    """Ends the test: with the number of failed checks, or saying `success`."""
    if failures:
        sys.exit("%d check(s) failed" % len(failures))
    print(success)


def wait_for(what, test, limit=20.0):
    """The first true value `test` gives within `limit` seconds; None after that."""
    deadline = time.monotonic() + limit
    while True:
        value = test()
        if value or time.monotonic() > deadline:
            if not value:
                print("gave up waiting for " + what)
            return value
        time.sleep(0.05)


def install(build, work):
    prefix = os.path.join(work, "prefix")
    subprocess.run(["cmake", "--install", build, "--prefix", prefix], check=True,
                   stdout=subprocess.DEVNULL)
    return prefix


def user_folders(work):
    """HOME, XDG_DATA_HOME and XDG_RUNTIME_DIR of a user of this test alone."""
    folders = {}
    for name, variable in (("home", "HOME"), ("data", "XDG_DATA_HOME"), ("run", "XDG_RUNTIME_DIR")):
        path = os.path.join(work, name)
        os.makedirs(path, mode=0o700, exist_ok=True)
        folders[variable] = path
    return folders


class SessionBus:
    """dbus-daemon --session on a socket in `work`, with `env` as the environment of what it
    starts."""

    def __init__(self, work, env):
        self.env = env
        read_end, write_end = os.pipe()
        self.daemon = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--nopidfile",
             "--address=unix:dir=" + work, "--print-address=%d" % write_end],
            env=env, pass_fds=(write_end,), stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as lines:
            self.address = lines.readline().strip()
        if not self.address:
            sys.exit("the private session bus did not start")
        self.client_env = dict(env, DBUS_SESSION_BUS_ADDRESS=self.address)

    def close(self):
        self.daemon.terminate()
        self.daemon.wait()

    def gdbus(self, *arguments, timeout=30):
        """`gdbus ARGUMENTS...` on this bus: (status, output, errors)."""
        done = subprocess.run(["gdbus", *arguments], env=self.client_env, capture_output=True,
                              text=True, timeout=timeout)
        return done.returncode, done.stdout.strip(), done.stderr.strip()

    def call(self, destination, path, method, *arguments, timeout=25):
        return self.gdbus("call", "--session", "--dest", destination, "--object-path", path,
                          "--method", method, "--timeout", str(timeout), *arguments,
                          timeout=timeout + 5)

    def provider(self, interface, method, *arguments):
        """A call to the search provider; its output, or None when it failed."""
        status, output, errors = self.call(SERVICE, OBJECT, interface + "." + method, *arguments)
        if status != 0:
            print("   %s.%s failed: %s" % (interface, method, errors))
            return None
        return output

    def bus_call(self, method, *arguments):
        status, output, _ = self.call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                      "org.freedesktop.DBus." + method, *arguments)
        return output if status == 0 else None

    def owner_pid(self, name):
        """The process id of the name's owner; None while nobody owns it."""
        output = self.bus_call("GetConnectionUnixProcessID", name)
        match = re.match(r"\(uint32 (\d+),\)", output or "")
        return int(match.group(1)) if match else None

    def update_activation_environment(self, variables):
        pairs = ", ".join("'%s': '%s'" % item for item in variables.items())
        return self.bus_call("UpdateActivationEnvironment", "{%s}" % pairs) is not None


def gvariant_string(text):
    """`text` as a GVariant text-format string, every character outside printable ASCII
    written as an escape."""
    out = []
    for character in text:
        code = ord(character)
        if 32 <= code < 127 and character not in "'\\":
            out.append(character)
        elif code < 0x10000:
            out.append("\\u%04x" % code)
        else:
            out.append("\\U%08x" % code)
    return "'" + "".join(out) + "'"


def terms(question):
    """GNOME Shell's terms for a question: split at blanks."""
    return "[" + ", ".join(gvariant_string(t) for t in question.split()) + "]"


def processes_of(program):
    """Ids of the running processes whose program file is `program`."""
    found = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                if os.readlink("/proc/%s/exe" % entry) == program:
                    found.append(int(entry))
            except OSError:
                pass
    return found


def end_processes(program):
    """Ends every process of `program` with SIGTERM (a window saves its state) and waits."""
    pids = processes_of(program)
    for pid in pids:
        os.kill(pid, signal.SIGTERM)
    wait_for("%s to end" % program, lambda: not processes_of(program), 20)
    return pids


def window_state(replay_tool, data_home, category=None):
    """What the window shows when it starts on the user's state, read by the replay tool
    with `show` (after picking `category`, when given): (category, from, to, input)."""
    script = ("category %d\n" % category if category is not None else "") + "show\n"
    done = subprocess.run([replay_tool, "--state-dir", os.path.join(data_home, "vantiro")],
                          input=script, capture_output=True, text=True, check=True)
    shown = json.loads(done.stdout.splitlines()[-1])
    return shown["category"], shown["from"], shown["to"], shown["input"]


def temporary_folder(tool):
    return tempfile.mkdtemp(prefix="vantiro-%s-" % tool)
