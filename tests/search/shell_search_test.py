#!/usr/bin/python3
"""GNOME Shell's own search through the provider, end to end: the real GNOME Shell of the
machine, headless on a virtual monitor, with a private system bus and a private session bus
that finds the build installed under a prefix of its own (XDG_DATA_DIRS). The overview's
search entry is given questions through the shell's Eval (unsafe mode), the results the
shell shows are read back, and activating one opens the window on the shell's own Wayland
display, on that conversion. Skipped, saying why, where GNOME Shell is not installed.

usage: shell_search_test.py BUILD_DIR REPLAY_TOOL
"""
import ast
import json
import os
import shutil
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from private_bus import (SessionBus, check, end_processes, finish, install, processes_of,
                         temporary_folder, user_folders, wait_for, window_state)

SKIPPED = 77
SYSTEM_BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=%s</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""
# The results the shell shows for the program's provider: id, name and description each.
READ_RESULTS = """
(() => {
  const view = Main.overview._overview.controls._searchController._searchResults;
  const provider = view._providers.find(p => p.id === 'org.example.Vantiro.desktop');
  if (!provider || !provider.display || !provider.display.visible)
    return [];
  return provider.display._content.get_children().filter(c => c.visible)
      .map(c => [c.metaInfo.id, c.metaInfo.name, c.metaInfo.description]);
})()
"""
ACTIVATE_FIRST = """
(() => {
  const view = Main.overview._overview.controls._searchController._searchResults;
  const provider = view._providers.find(p => p.id === 'org.example.Vantiro.desktop');
  provider.display._content.get_child_at_index(0).activate();
  return true;
})()
"""
WINDOWS = "global.get_window_actors().map(a => [a.meta_window.get_title(), " \
          "a.meta_window.get_gtk_application_id() || a.meta_window.get_wm_class()])"


class Shell:
    def __init__(self, bus, log):
        self.bus = bus
        self.process = subprocess.Popen(
            ["gnome-shell", "--headless", "--unsafe-mode", "--no-x11", "--virtual-monitor",
             "1024x768"], env=bus.client_env, stdout=log, stderr=subprocess.STDOUT)

    def eval(self, script):
        """The value of `script` in the shell's JavaScript, as JSON; None when it failed."""
        status, output, _ = self.bus.call("org.gnome.Shell", "/org/gnome/Shell",
                                          "org.gnome.Shell.Eval", json.dumps(script), timeout=10)
        # (true, 'JSON'), the JSON written as a GVariant string, which Python reads alike.
        if status != 0 or not output.startswith("(true, "):
            return None
        return json.loads(ast.literal_eval(output[len("(true, "):-1]))

    def close(self):
        self.process.send_signal(signal.SIGKILL)
        self.process.wait()


def search(shell, question):
    """What the shell shows from the provider for `question` typed into the overview, once
    the results of an earlier question have gone."""
    shell.eval("Main.overview.searchEntry.set_text(''); true")
    wait_for("the earlier results to go", lambda: shell.eval(READ_RESULTS) == [], 10)
    started = time.monotonic()
    shell.eval("Main.overview.show(); Main.overview.searchEntry.set_text(%s); true" %
               json.dumps(question))
    shown = wait_for("the shell's results for %r" % question,
                     lambda: shell.eval(READ_RESULTS) or None, 10) or []
    print("   %r: shown within %.0f ms" % (question, 1000 * (time.monotonic() - started)))
    return shown


def main():
    build, replay_tool = sys.argv[1:3]
    if shutil.which("gnome-shell") is None:
        print("SKIPPED: GNOME Shell is not installed (scripts/install-deps.sh test installs it)")
        sys.exit(SKIPPED)
    work = temporary_folder("shell")
    prefix = os.path.join(work, "prefix")
    window_program = os.path.join(prefix, "bin/vantiro")
    provider_program = os.path.join(prefix, "libexec/vantiro/vantiro-search-provider")
    system_bus = bus = shell = None
    try:
        install(build, work)
        folders = user_folders(work)
        # The machine's seats would have the shell ask the machine's login manager for one;
        # on a private system bus it runs as a session of its own.
        config = os.path.join(work, "system.conf")
        system_socket = os.path.join(work, "system_bus")
        with open(config, "w") as f:
            f.write(SYSTEM_BUS_CONFIG % system_socket)
        system_bus = subprocess.Popen(["dbus-daemon", "--config-file=" + config, "--nofork",
                                       "--nopidfile"], stderr=subprocess.DEVNULL)
        wait_for("the private system bus", lambda: os.path.exists(system_socket), 10)
        env = {key: value for key, value in os.environ.items()
               if key not in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS",
                              "QT_QPA_PLATFORM", "XDG_SESSION_TYPE")}
        # The desktop entry's program is found on the PATH, or the shell does not list it.
        env.update(folders, PATH=os.path.join(prefix, "bin") + ":" + os.environ["PATH"],
                   XDG_CONFIG_HOME=os.path.join(folders["HOME"], "config"),
                   XDG_DATA_DIRS=os.path.join(prefix, "share") + ":/usr/share",
                   DBUS_SYSTEM_BUS_ADDRESS="unix:path=" + system_socket,
                   ALSA_CONFIG_PATH=os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                 "..", "gui", "silent_sound.conf"))
        bus = SessionBus(work, env)
        with open(os.path.join(work, "gnome-shell.log"), "w") as log:
            shell = Shell(bus, log)
        if not wait_for("GNOME Shell", lambda: shell.eval("true") is True, 20):
            with open(os.path.join(work, "gnome-shell.log")) as log:
                print(log.read()[-3000:])
            sys.exit("GNOME Shell did not start")
        # As a desktop session does: what the session bus starts finds the shell's display.
        displays = [name for name in os.listdir(folders["XDG_RUNTIME_DIR"])
                    if name.startswith("wayland-") and not name.endswith(".lock")]
        check(bool(displays) and bus.update_activation_environment(
            {"WAYLAND_DISPLAY": displays[0], "QT_QPA_PLATFORM": "wayland"}),
            "the shell's Wayland display is handed to what the bus starts")

        shown = search(shell, "5 ft in m")
        check(shown == [["7,1,4,5", "1.524 m", "5 foot (ft) = 1.524 meter (m)"]],
              "the shell shows 1.524 m for 5 ft in m: %s" % shown)
        shown = search(shell, "20 c to f")
        check(shown == [["5,0,1,20", "68 °F", "20 Celsius = 68 Fahrenheit"]],
              "and 68 °F for 20 c to f: %s" % shown)

        shell.eval(ACTIVATE_FIRST)
        window = wait_for("the window to open", lambda: processes_of(window_program), 15)
        titles = wait_for("the window on the shell's display", lambda: [
            w for w in shell.eval(WINDOWS) or [] if w[0] == "Vantiro"], 15)
        check(bool(window) and bool(titles), "activating the result opens the window on the "
              "shell's display: %s" % titles)
        end_processes(window_program)
        check(window_state(replay_tool, folders["XDG_DATA_HOME"]) == (5, 0, 1, "20"),
              "on that conversion, 20 Celsius to Fahrenheit")
        # The session ends: its bus goes, and the provider with it.
        shell.close()
        shell = None
        bus.close()
        bus = None
        check(wait_for("the provider to end", lambda: not processes_of(provider_program), 5),
              "the provider ends with the session's bus")
    finally:
        if shell is not None:
            shell.close()
        # The provider would leave by itself once idle; the test leaves nothing behind.
        end_processes(window_program)
        end_processes(provider_program)
        if bus is not None:
            bus.close()
        if system_bus is not None:
            system_bus.terminate()
            system_bus.wait()
        shutil.rmtree(work, ignore_errors=True)
    finish("GNOME Shell searched through the provider")


if __name__ == "__main__":
    main()
