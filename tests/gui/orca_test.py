#!/usr/bin/python3
"""The program under the Orca screen reader, as a blind user hears it: the program and Orca
run on a private X display with the session bus of this process (run it under
dbus-run-session) and Orca's own settings folder; keys and taps go in through xdotool, and
every line Orca would speak is read from its debug log. One Orca run serves every story.

usage: orca_test.py PROGRAM
"""
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

from x_session import check, failures, start_display

# Generous: Orca starts slowly, and a loaded machine may take seconds for one key.
START_TIMEOUT = 90.0
LINE_TIMEOUT = 30.0
# "SPEECH OUTPUT: 'Value text.'{'established': False}"; the voice settings may be missing.
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)'\s*(?:\{[^{}]*\})?$", re.MULTILINE)
BAD_CONTENT = "bad content sent to speak()"

# Orca refuses to start while another Orca of the same user runs anywhere on the machine (and
# its --replace would end that one), which several developers testing at once must not
# meet. Orca's own start-up is run here without that check and under a name of its own, so
# this Orca and any other leave each other alone.
LAUNCHER = """
import shutil, sys
path = shutil.which("orca")
launcher = {"__name__": "vantiro_orca", "__file__": path}
exec(compile(open(path, encoding="utf-8").read(), path, "exec"), launcher)
launcher["otherOrcas"] = lambda: []
launcher["setProcessName"] = lambda name: False
sys.argv[0] = path
sys.exit(launcher["main"]())
"""

class OrcaLog:
    """The lines Orca spoke so far, read from its debug log. Orca writes the log through a
    pseudo-terminal, so that each line comes at once (to a file it would come in blocks of
    several kilobytes); a thread keeps the terminal drained and copies the log to `path`."""

    def __init__(self, path):
        self.path = path
        self._master, self._slave = os.openpty()
        self.terminal = os.ttyname(self._slave)
        self._text = []
        self._lock = threading.Lock()
        threading.Thread(target=self._drain, daemon=True).start()

    def _drain(self):
        with open(self.path, "w", encoding="utf-8") as copy:
            while True:
                try:
                    chunk = os.read(self._master, 65536)
                except OSError:
                    return
                if not chunk:
                    return
                text = chunk.decode("utf-8", errors="replace").replace("\r\n", "\n")
                copy.write(text)
                copy.flush()
                with self._lock:
                    self._text.append(text)

    def lines(self):
        with self._lock:
            text = "".join(self._text)
        return [m.group(1).strip() for m in SPOKEN.finditer(text)], text

    def spoken(self):
        return self.lines()[0]

    def wait_for(self, what, start, patterns, timeout=LINE_TIMEOUT):
        """Waits until `patterns` (regular expressions matched against whole lines) were
        spoken in this order after line `start`; returns whether they were."""
        deadline = time.monotonic() + timeout
        while True:
            spoken = self.spoken()[start:]
            at = 0
            for line in spoken:
                if at < len(patterns) and re.fullmatch(patterns[at], line):
                    at += 1
            if at == len(patterns):
                return True
            if time.monotonic() > deadline:
                check(False, "%s: %r not all spoken in %r" % (what, patterns, spoken))
                return False
            time.sleep(0.2)


def main():
    program = sys.argv[1]
    for tool in ("orca", "xdotool", "Xvfb"):
        if shutil.which(tool) is None:
            sys.exit("orca_test: %s is missing (scripts/install-deps.sh test installs it)" % tool)
    server, display = start_display("orca_test")
    root = tempfile.mkdtemp(prefix="vantiro-orca-")
    runtime = os.path.join(root, "run")
    home = os.path.join(root, "home")
    prefs = os.path.join(root, "orca")
    for folder in (runtime, home, prefs):
        os.mkdir(folder, 0o700)
    env = dict(os.environ, DISPLAY=display, XDG_RUNTIME_DIR=runtime, HOME=home,
               XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_DATA_HOME=os.path.join(root, "data"),
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
               GTK_USE_PORTAL="0")
    env.pop("WAYLAND_DISPLAY", None)
    # The program's clicks go nowhere.
    program_env = dict(env, ALSA_CONFIG_PATH=os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "silent_sound.conf"))
    # Orca's settings: no speech server (the debug log holds every line it would speak) and
    # no braille display.
    with open(os.path.join(prefs, "user-settings.conf"), "w", encoding="utf-8") as settings:
        json.dump({"general": {"speechServerFactory": "", "enableBraille": False},
                   "profiles": {"default": {"profile": ["Default", "default"],
                                            "pronunciations": {}, "keybindings": {}}},
                   "pronunciations": {}, "keybindings": {}}, settings)
    log = OrcaLog(os.path.join(root, "orca-debug.log"))
    processes = []

    def start(command, environment):
        process = subprocess.Popen(command, env=environment, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, start_new_session=True)
        processes.append(process)
        return process

    def keys(*names):
        for name in names:
            subprocess.run(["xdotool", "key", "--delay", "60", name], env=env, check=True,
                           timeout=LINE_TIMEOUT)
            # Orca takes each key in turn; a key sent while it still handles the last would
            # only queue behind it.
            time.sleep(0.4)

    def typed(text):
        # Faster than the pause after which the answer is told.
        subprocess.run(["xdotool", "type", "--delay", "60", "--", text], env=env, check=True,
                       timeout=LINE_TIMEOUT)

    stories = []

    lost = []

    def story(name, action, patterns, once=(), never=()):
        """Does `action` and waits for `patterns`; `once` must be spoken exactly once and
        `never` not at all before the next story starts. Each story starts where the one
        before left the window, so after a story that failed the rest are not run: they
        would only each wait out their time."""
        if lost:
            lost.append(name)
            return
        start_line = len(log.spoken())
        began = time.monotonic()
        action()
        if not log.wait_for(name, start_line, patterns):
            lost.append(name)
        stories.append((name, start_line, once, never, time.monotonic() - began))

    try:
        # Orca's own interpreter, from the first line of its script.
        with open(shutil.which("orca"), encoding="utf-8") as script:
            interpreter = script.readline()[2:].split()
        start(interpreter + ["-c", LAUNCHER, "--user-prefs", prefs, "--debug-file",
                             log.terminal], env)
        began = time.monotonic()
        if not log.wait_for("Orca's start", 0, [r"Screen reader on\."], START_TIMEOUT):
            return
        print("Orca started in %.1f s" % (time.monotonic() - began))
        began = time.monotonic()
        # Rates from a file that is not there: an automatic update fails at once, offline.
        app = start([program, "--rates-source", os.path.join(root, "absent.xml")], program_env)
        # The window's title, what it shows, then the focused control.
        if not log.wait_for("the window", 0, [r"Vantiro frame\.",
                                              r"Temperature, Celsius to Fahrenheit\.",
                                              r"Value text\."], START_TIMEOUT):
            return
        print("the window was read out in %.1f s" % (time.monotonic() - began))

        answer_221 = r"Result: 221 Fahrenheit\."
        story("typing", lambda: typed("105"), [answer_221], once=[answer_221],
              never=[r"Result: 33\.8 Fahrenheit\.", r"Result: 50 Fahrenheit\."])
        story("list entered", lambda: keys("Tab"),
              [r"From unit\.", r"Celsius\.", answer_221], once=[r"Celsius\."])
        answer_105 = r"Result: 105 Fahrenheit\."
        story("unit changed", lambda: keys("Down"), [r"Fahrenheit\.", answer_105],
              once=[r"Fahrenheit\.", answer_105])
        story("value read whole", lambda: keys("shift+Tab"), [r"Value text\.", r"105 selected\."])
        story("category on focus", lambda: keys("Tab", "Tab", "Tab"),
              [r"Category combo box\.", r"Temperature\."], never=[r"None"])
        story("category changed", lambda: keys("Down"), [r"Weight \(Mass\)\.?"],
              once=[r"Weight \(Mass\)\.?"])
        # A key on the closed box leaves the focus there, also where the input is empty.
        story("category keeps the focus", lambda: keys("Down", "Up"),
              [r"Length \(Distance\)\.?", r"Weight \(Mass\)\.?"], never=[r"Value text\."])
        story("unit list entered", lambda: keys("shift+Tab", "shift+Tab"),
              [r"To unit\.", r"From unit\.", r"gram\."])
        # Units chosen by keys with the input empty: the focus stays in the list.
        story("list keeps the focus", lambda: keys("Down", "Down"),
              [r"kilogram \(kg\)\.?", r"milligram \(mg\)\.?"], never=[r"Value text\."])
        story("more row passed over", lambda: keys("Down", "Down", "Down", "Up"),
              [r"ounce \(oz\)\.?", r"pound \(lb\)\.?", r"carat\.?", r"pound \(lb\)\.?"],
              never=[r"-- more.*"])
        story("home key", lambda: keys("Home"), [r"gram\.?"])
        story("ring on entering the keypad", lambda: keys("Tab", "Tab", "Tab"),
              [r"7 push button\."], once=[r"7 push button\."])
        # The one Tab passes the focus through the captions and the result to the empty
        # input: only the input is told, once.
        story("Tab from the keypad", lambda: keys("Tab"), [r"Value text\."],
              once=[r"Value text\."], never=[r"Result.*", r".*read only.*"])
        story("back to the keypad", lambda: keys("shift+Tab"), [r"7 push button\."],
              once=[r"7 push button\."], never=[r"Result.*", r".*read only.*"])
        # After each key the number being calculated, then the answer.
        result = r"%s\. Result: %s gram\.?"
        story("keyboard key", lambda: keys("5"), [result % ("5", "5")],
              once=[result % ("5", "5")])
        pending = r"5\. Result: 5 gram, plus pending\.?"
        story("operator pending", lambda: keys("plus"), [pending], once=[pending])
        story("equals", lambda: keys("2", "equal"),
              [r"2\. Result: 2 gram, plus pending\.?", result % ("7", "7")])
        story("key pressed with Space", lambda: keys("space"), [result % ("7", "7")],
              once=[result % ("7", "7")], never=[r"Keypad panel\."])
        swapped = r"gram to gram\. 7\. Result: 7 gram\.?"
        story("units swapped", lambda: keys("s"), [swapped], once=[swapped])

        def tap_one():
            window = subprocess.run(["xdotool", "search", "--sync", "--name", "^Vantiro$"],
                                    env=env, check=True, capture_output=True, text=True,
                                    timeout=LINE_TIMEOUT).stdout.split()[0]
            # The centre of key 1, in the window's pixels.
            subprocess.run(["xdotool", "mousemove", "--window", window, "51", "225", "click", "1"],
                           env=env, check=True, timeout=LINE_TIMEOUT)

        story("key tapped with the mouse", tap_one, [result % ("71", "71")],
              once=[result % ("71", "71")])
        added = r"Added to memory, memory now 71\. 71\. Result: 71 gram\.?"
        story("memory add", lambda: keys("ctrl+p"), [added], once=[added])
        recalled = r"Memory recalled, 71\. 71\. Result: 71 gram\.?"
        story("memory recall", lambda: keys("ctrl+r"), [recalled], once=[recalled])
        cleared = r"Memory cleared\. 71\. Result: 71 gram\.?"
        story("memory clear", lambda: keys("ctrl+l"), [cleared], once=[cleared])
        infinite = r"infinity\. Result: 0 gram\.?"
        story("division by zero", lambda: keys("slash", "0", "equal"), [infinite],
              once=[infinite], never=[r".*\binf\b.*"])
        story("number again", lambda: keys("shift+Delete", "7", "1"), [result % ("71", "71")])
        story("copy", lambda: keys("ctrl+shift+c"), [r"Copied 71\.?"], once=[r"Copied 71\.?"],
              never=[r".*selected\.?"])
        # A menu says its name before its first item, and what its command did is all that
        # is heard after it: the control that had the focus is not read again.
        edit_menu = r"Edit menu\."
        story("edit menu opened", lambda: keys("alt+e"), [edit_menu, r"Copy\."],
              once=[edit_menu], never=[r"expanded\.?"])
        story("copy from the menu", lambda: keys("Return"), [r"Copied 71\.?"],
              once=[r"Copied 71\.?"],
              never=[r"Vantiro frame\.", r".*text\.", r".*combo box\.", r".*push button\."])
        # A paste from outside the input; the focus then goes to the From list.
        pasted = r"Pasted 71\. Result: 71 gram\.?"
        story("paste", lambda: keys("ctrl+shift+v"), [pasted], once=[pasted],
              never=[r"Text unselected\."])
        big = r"Result: 1\.8 times ten to the 12 gram\."
        story("number with an exponent", lambda: (keys("shift+Tab"), typed("1800000000000")),
              [big], once=[big])
        # A paste, an undo and a redo in the input say the new text with the answer, at once.
        pasted_in = r"Pasted 180000000000071\. Result: 1\.8 times ten to the 14 gram\.?"
        story("paste in the input", lambda: keys("ctrl+v"), [pasted_in], once=[pasted_in])
        undone = r"Undone: 1800000000000\. " + big
        story("undo in the input", lambda: keys("ctrl+z"), [undone], once=[undone])

        # "-" chooses the currency converter; the focus stays on the box. Which rates are
        # in use is told with the title.
        # The factory rates are said to be old, and how to update them.
        factory = (r"factory rates; not current: to update them, choose Update Rates from the "
                   r"ECB\.\.\. in the Help\.\.\. menu")
        converter = [r"-Currency Converter-, " + factory + r"\.?"]
        # The title once, in the notice: not before it from the closed box's list.
        story("category chosen by its first letter", lambda: keys("Tab", "Tab", "Tab", "minus"),
              converter, once=converter, never=[r"-Currency Converter-\.?"])
        # The currencies are named without the dot of their rows.
        dots = [r".*·.*", r".*middle dot.*"]
        story("currency list entered", lambda: keys("shift+Tab", "shift+Tab"),
              [r"From unit\.", r"US Dollar\."], never=dots)
        codes = [r".*\((USD|EUR|AUD|JPY)\)\.?"]
        story("currency list by arrows", lambda: keys("Down", "Down"),
              [r"Euro\.", r"Australian Dollar\."], never=codes + dots + [r"Value text\."])
        story("currency by its letter", lambda: keys("j"), [r"Japanese Yen\."],
              once=[r"Japanese Yen\."], never=codes + dots)
        story("currency list back", lambda: keys("u"), [r"US Dollar\."], never=dots)
        rate_editor = [r"-Update Currency \(Manual\)-, " + factory + r"\.?"]
        story("rate editor chosen", lambda: keys("Tab", "Tab", "Down"), rate_editor,
              once=rate_editor)
        rate = r"[0-9.]+ Euro per US Dollar\."
        story("rate told on the right", lambda: keys("shift+Tab"), [r"=1 US Dollar \(USD\)\.?", rate],
              once=[rate])
        story("rate told on the left", lambda: keys("shift+Tab"), [r"Euro\.", rate], once=[rate],
              never=dots)

        story("back to the converter", lambda: keys("Tab", "Tab", "Up"), converter,
              once=converter)
        chart = r"Women's Shoes\.?"
        story("chart chosen", lambda: keys("Up"), [chart], once=[chart])
        unavailable = r"Unavailable: a chart has nothing to calculate\."
        story("chart's keys", lambda: keys("Tab"),
              [r"Keypad panel\.", r"7 push button grayed\.", unavailable], once=[unavailable])
        story("chart's columns", lambda: keys("shift+Tab", "shift+Tab", "shift+Tab"),
              [r"Right column\.", r"Left column\."])
        # A chart with a note says it once as it is chosen; its entries over several rows
        # are heard whole on each row.
        weights = r"Ideal Body Weight \(Range\)\. Note on the chart: Height vs\. Weight\.?"
        story("chart with a note chosen", lambda: keys("Tab", "Tab", "Home", "i"),
              [weights], once=[weights],
              never=[r".*Heightvs.*", r"Ideal Body Weight \(Range\)\.?"])
        calories = r"Food Calories\."
        story("calorie chart chosen", lambda: keys("Home", "f"),
              [calories + r" Note on the chart: Calories per serving\.?"])
        avocado = r"Avocado pear= 275\.?"
        story("entry over two rows", lambda: keys("shift+Tab", "shift+Tab", "Down", "Down"),
              [r"Left column\.", avocado], never=dots + [r"pear= 275\.?"])
        # The opened list is named after the box.
        story("category list opened", lambda: keys("Tab", "Tab", "alt+Down"),
              [r"Category\.", r"List with 53 items\."], never=[r"List\."])
        story("category list closed", lambda: keys("Escape"), [])
        # Chosen from the list: the box tells the title as it takes the focus back, the notice
        # only the note.
        fast_food = r"McDonald's & Burger King\.?"
        serving = r"Note on the chart: Calories per serving\.?"
        story("category chosen from its list", lambda: keys("alt+Down", "Down", "Return"),
              [fast_food, r"Category combo box\.", fast_food, serving], once=[serving],
              never=[r"McDonald's & Burger King[.,] .+"])
        # A scientific unit is heard in words, in its list and in the answer: "watt·hour" is
        # "watt hour", never with "middle dot".
        story("scientific entry chosen", lambda: keys("e"), [r"Energy\.?"], never=dots)
        story("unit with a dot in the to list", lambda: keys("shift+Tab", "w"),
              [r"To unit\.", r"watt hour\.?"], never=dots)
        story("unit with a dot in the from list", lambda: keys("shift+Tab", "n"),
              [r"From unit\.", r"newton meter\.?"], never=dots)
        watt_hours = r"Result: 0\.000555555556 watt hour\.?"
        story("answer in a unit with a dot", lambda: (keys("shift+Tab"), typed("2")),
              [watt_hours], once=[watt_hours], never=dots)
        story("back to the category box", lambda: keys("Tab", "Tab", "Tab"),
              [r"Category combo box\.", r"Energy\.?"], never=dots)
        # Orca reads a message box by itself, once.
        restored = r"Origina Currency Rates have been restored!\.?"
        story("menu opened", lambda: keys("alt+h"), [r"About Vantiro\."],
              never=[r"Vantiro frame\."])
        restore_menu = r"Restore Original Currency Rates menu\."
        story("rates restored", lambda: keys("r", "y"),
              [restore_menu, r"Yes, Do it !\.?", r"alert Currency Rates\.", restored],
              once=[restore_menu, restored])
        story("restored box closed", lambda: keys("space"), [])
        # Without a window manager nobody gives the window the keyboard back.
        subprocess.run(["xdotool", "search", "--name", "^Vantiro$", "windowfocus"], env=env,
                       check=False, timeout=LINE_TIMEOUT)
        about = (r"About Vantiro\. Vantiro for Pocket PC, version 1\.0\. Currency: " + factory +
                 r"\.?")
        story("about box", lambda: keys("F1"), [about], once=[about])
        story("about box closed", lambda: keys("Escape"), [])
        subprocess.run(["xdotool", "search", "--name", "^Vantiro$", "windowfocus"], env=env,
                       check=False, timeout=LINE_TIMEOUT)
        # The automatic update is a check box that tells its state, and says what it did.
        automatic = r"Update Rates Automatically.*"
        # Each key once the menu it goes to is open: a loaded machine may open it late.
        help_menu = r"Help\.\.\. menu\."
        story("help menu again", lambda: keys("alt+h"), [help_menu, r"About Vantiro\."],
              once=[help_menu])
        story("automatic update item", lambda: keys("Up"),
              [r"Update Rates Automatically.*not checked.*"])
        # The choice is confirmed; the update it starts fails at once, and says so once.
        turned_on = r"Automatic rates updates on\.?"
        failed = r"The automatic rates update failed: .*"
        story("automatic update on", lambda: keys("Return"), [turned_on, failed],
              once=[turned_on, failed], never=[r"Vantiro frame\.", r".*text\."])
        story("help menu once more", lambda: keys("alt+h"), [r"About Vantiro\."])
        story("automatic update checked", lambda: keys("Up"),
              [r"Update Rates Automatically.* checked.*"], never=[automatic + "not checked.*"])
        sounds_menu = r"Key Sounds menu\."
        story("key sounds menu", lambda: keys("Escape", "alt+k"), [sounds_menu, r"No Sound\."],
              once=[sounds_menu])
        story("click sound in use", lambda: keys("Up"), [r"Computer Keyboard #1.*in use.*"])
        story("other click sound", lambda: keys("Up"), [r"Computer Keyboard #2\.?"],
              never=[r".*in use.*"])
        story("menu to the right", lambda: keys("Right"), [help_menu, r"About Vantiro\."],
              once=[help_menu], never=[sounds_menu])
        story("menu closed", lambda: keys("Escape"), [])
        subprocess.run(["xdotool", "search", "--name", "^Vantiro$", "windowfocus"], env=env,
                       check=False, timeout=LINE_TIMEOUT)
        check(app.poll() is None, "the program still runs")

        # A folder where the state file belongs: the save at the close fails, and the box
        # says which folder, why and what the buttons do.
        blocked = os.path.join(root, "data", "vantiro", "VTdat")
        if os.path.exists(blocked):
            os.remove(blocked)
        os.makedirs(blocked)
        unsaved = (r".*could not write to the folder .*vantiro because a folder stands where a "
                   r"settings file belongs.*")
        story("failed save", lambda: keys("Escape"), [unsaved], once=[unsaved])
        # Escape keeps the work: the window comes back, as the close came from the user.
        # What was told before the close is not told again as the window comes back.
        story("escape back to the window", lambda: keys("Escape"), [r"Vantiro frame\."],
              never=[r".* menu\."])
        check(app.poll() is None, "the program runs on after Escape in the failed save's box")
        story("failed save again", lambda: keys("Escape"), [unsaved], once=[unsaved])
        story("Retry visited again", lambda: keys("Tab", "shift+Tab"),
              [r"Close without saving push button\.", r"Retry push button\."], never=[unsaved])
        story("closed without saving", lambda: keys("Tab", "space"), [])

        # The last story ends once Orca has had time to speak anything more.
        time.sleep(3)
        spoken, text = log.lines()
        bounds = [s[1] for s in stories[1:]] + [len(spoken)]
        for (name, start_line, once, never, took), end in zip(stories, bounds):
            lines = spoken[start_line:end]
            print("%s (%.1f s): %s" % (name, took, " | ".join(lines)))
            for pattern in once:
                count = sum(1 for line in lines if re.fullmatch(pattern, line))
                check(count == 1, "%s: %r spoken %d times in %r" % (name, pattern, count, lines))
            for pattern in never:
                check(not any(re.fullmatch(pattern, line) for line in lines),
                      "%s: %r spoken in %r" % (name, pattern, lines))
        check(BAD_CONTENT not in text, "Orca was sent bad content: %r" % [
            line for line in text.splitlines() if BAD_CONTENT in line])
    finally:
        for process in reversed(processes):
            if process.poll() is None:
                process.send_signal(signal.SIGTERM)
            try:
                process.wait(15)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()
        server.terminate()
        server.wait()
        if len(lost) > 1:
            print("orca_test: not run after the failed story %r: %s" % (lost[0], ", ".join(lost[1:])),
                  file=sys.stderr)
        if failures:
            print("orca_test: Orca's log is kept in " + log.path, file=sys.stderr)
        else:
            shutil.rmtree(root, ignore_errors=True)
    if failures:
        sys.exit("orca_test: %d failure(s)" % len(failures))
    print("orca_test: %d stories heard as they should be" % len(stories))


if __name__ == "__main__":
    main()
