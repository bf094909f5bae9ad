#!/usr/bin/python3
"""The program as a screen reader sees it: started on a private X display, with the session
bus of this process (run it under dbus-run-session), it must show its controls and its 27
keys by name on the accessibility bus, and a key pressed there must act.

usage: atspi_test.py PROGRAM
"""
import os
import signal
import subprocess
import sys
import tempfile
import time

from x_session import TIMEOUT, check, failures, start_display, wait_for

TOOL = "atspi_test"

CONTROLS = {
    "combo box": ["Category"],
    "list": ["From unit", "To unit"],
    "label": ["Celsius", "Fahrenheit"],
    "text": ["Value", "Result"],
    "panel": ["Keypad"],
}
KEYS = ["0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "decimal point", "plus", "minus",
        "multiply", "divide", "equals", "change sign", "square root", "reciprocal", "percent",
        "backspace", "clear entry", "clear", "memory clear", "memory recall", "memory add",
        "swap units"]
MENUS = ["Edit", "Key Sounds", "Help..."]

def descendants(node):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def main():
    program = sys.argv[1]
    server, display = start_display(TOOL)
    root = tempfile.mkdtemp(prefix="vantiro-atspi-")
    runtime = os.path.join(root, "run")
    os.mkdir(runtime, 0o700)
    env = dict(os.environ, DISPLAY=display, XDG_RUNTIME_DIR=runtime,
               XDG_DATA_HOME=os.path.join(root, "data"), QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               QT_QPA_PLATFORM="xcb")
    env.pop("WAYLAND_DISPLAY", None)
    os.environ.update(DISPLAY=display, XDG_RUNTIME_DIR=runtime)
    import pyatspi  # only now: it finds the accessibility bus through the display

    app = subprocess.Popen([program], env=env)
    try:
        def find_window():
            desktop = pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                candidate = desktop.getChildAtIndex(i)
                if candidate is not None and candidate.get_process_id() == app.pid:
                    for j in range(candidate.childCount):
                        window = candidate.getChildAtIndex(j)
                        if window is not None and window.name == "Vantiro":
                            return window
            return None

        window = wait_for(TOOL, "the window on the accessibility bus", find_window)
        nodes = list(descendants(window))
        by_role = {}
        for node in nodes:
            by_role.setdefault(node.getRoleName(), []).append(node)

        for role, names in CONTROLS.items():
            shown = [n.name for n in by_role.get(role, [])]
            for name in names:
                check(name in shown, "%s %r among %r" % (role, name, shown))
        buttons = [n.name for n in nodes if n.getRoleName() in ("push button", "menu")]
        for name in MENUS:
            check(name in buttons, "menu button %r" % name)

        keypad = next(n for n in by_role["panel"] if n.name == "Keypad")
        keys = [keypad.getChildAtIndex(i) for i in range(keypad.childCount)]
        check([k.name for k in keys] == KEYS, "keys %r" % [k.name for k in keys])
        check(all(k.getRoleName() == "push button" for k in keys), "keys are push buttons")
        for key in keys:
            extents = key.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            check(extents.width >= 31 and extents.height >= 25, "%s has its size" % key.name)

        seven = keys[KEYS.index("7")]
        action = seven.queryAction()
        seven_action = action
        names = [action.getName(i) for i in range(action.nActions)]

        # One Tab from the keypad passes the focus through the captions and the result to
        # the empty input: only the input, where the focus ends, is told to have it.
        value = next(n for n in by_role["text"] if n.name == "Value")
        action.doAction(names.index("SetFocus"))
        wait_for(TOOL, "the keypad's focus before Tab",
                 lambda: seven.getState().contains(pyatspi.STATE_FOCUSED))
        from gi.repository import GLib
        context = GLib.MainContext.default()
        gained = []

        def on_focus(event):
            if event.detail1 == 1:
                gained.append("%s %s" % (event.source.getRoleName(), event.source.name))

        pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
        subprocess.run(["xdotool", "key", "Tab"], env=env, check=True, timeout=TIMEOUT)

        def focus_told():
            while context.pending():
                context.iteration(False)
            return value.getState().contains(pyatspi.STATE_FOCUSED) and gained

        wait_for(TOOL, "the input's focus after Tab", focus_told)
        deadline = time.monotonic() + 1.0
        while time.monotonic() < deadline:
            focus_told()
            time.sleep(0.05)
        pyatspi.Registry.deregisterEventListener(on_focus, "object:state-changed:focused")
        check(gained == ["text Value"], "focus told after one Tab: %r" % gained)
        check("Press" in names, "7 has a Press action among %r" % names)
        action.doAction(names.index("Press"))
        value = next(n for n in by_role["text"] if n.name == "Value")
        result = next(n for n in by_role["text"] if n.name == "Result")
        wait_for(TOOL, "7 in the input", lambda: text_of(value) == "7")
        check(text_of(result) == "44.6", "7 Celsius shown as 44.6, not %r" % text_of(result))

        # Shifted keypad keys through the X server, as a typist presses them: each acts once,
        # whether Shift goes up before or after the key (a US layout: "@" and "+" are shifted).
        def xdotool(*arguments):
            subprocess.run(["xdotool"] + list(arguments), env=env, check=True, timeout=TIMEOUT)

        def shifted(key, shift_first):
            last = ["keyup", "shift", "keyup", key] if shift_first else ["keyup", key,
                                                                         "keyup", "shift"]
            xdotool("keydown", "shift", "keydown", key, *last)

        names = [seven_action.getName(i) for i in range(seven_action.nActions)]
        seven_action.doAction(names.index("SetFocus"))
        wait_for(TOOL, "the keypad's focus",
                 lambda: seven.getState().contains(pyatspi.STATE_FOCUSED))
        xdotool("key", "--delay", "50", "shift+Delete", "9")
        wait_for(TOOL, "9 typed on the keypad", lambda: text_of(value) == "9")
        shifted("2", True)
        wait_for(TOOL, "the square root of 9", lambda: text_of(value) != "9")
        check(text_of(value) == "3", "@ with Shift let go first gives 3, not %r" % text_of(value))
        shifted("equal", True)
        xdotool("key", "--delay", "50", "4", "equal")
        wait_for(TOOL, "3 + 4 =", lambda: text_of(value) not in ("3", "4"))
        check(text_of(value) == "7", "+ with Shift let go first gives 7, not %r" % text_of(value))
        shifted("2", False)
        wait_for(TOOL, "the square root of 7", lambda: text_of(value) != "7")
        check(text_of(value) == "2.64575131",
              "@ with Shift let go last acts once: %r" % text_of(value))

        # The arrow, Page, Home and End keys and letters on the closed category box and in the
        # two currency lists, through the X server: they pass over the rows that cannot be
        # chosen (headings, code rows), and the focus stays where the key was pressed, also
        # while the input is empty.
        category = next(n for n in by_role["combo box"] if n.name == "Category")
        from_list = next(n for n in by_role["list"] if n.name == "From unit")
        to_list = next(n for n in by_role["list"] if n.name == "To unit")

        def focused(node):
            return node.getState().contains(pyatspi.STATE_FOCUSED)

        def chosen(node):
            for i in range(node.childCount):
                row = node.getChildAtIndex(i)
                if row is not None and row.getState().contains(pyatspi.STATE_SELECTED):
                    return row.name
            return None

        def after_keys(what, node, keys_pressed, expected, read):
            xdotool("key", "--delay", "50", *keys_pressed)
            wait_for(TOOL, what, lambda: read(node) == expected)
            check(focused(node), "%s: the focus stays where the key was pressed" % what)

        # The keypad has the focus; the category box comes before it.
        xdotool("key", "shift+Tab")
        wait_for(TOOL, "the category box's focus", lambda: focused(category))
        after_keys("'-' on the box", category, ["minus"], "-Currency Converter-", text_of)
        after_keys("Down on the box", category, ["Down"], "-Update Currency (Manual)-", text_of)
        after_keys("Down over the heading", category, ["Down"], "Acceleration", text_of)
        after_keys("Up over the heading", category, ["Up"], "-Update Currency (Manual)-",
                   text_of)
        after_keys("Up to the converter", category, ["Up"], "-Currency Converter-", text_of)
        check(text_of(value) == "", "the converter's input is empty: %r" % text_of(value))

        xdotool("key", "--delay", "50", "shift+Tab", "shift+Tab")
        wait_for(TOOL, "the From list's focus", lambda: focused(from_list))
        # The rows are named as readers say them, without the dot they show.
        for what, pressed, expected in [("Down", ["Down"], "Euro"),
                                        ("Down again", ["Down"], "Australian Dollar"),
                                        ("Up", ["Up"], "Euro"),
                                        ("End", ["End"], "Currency 'B'"),
                                        ("Home", ["Home"], "US Dollar"),
                                        ("j", ["j"], "Japanese Yen"),
                                        ("Down after j", ["Down"], "Korean Won"),
                                        ("u", ["u"], "US Dollar")]:
            after_keys("From list, " + what, from_list, pressed, expected, chosen)
        xdotool("key", "Next")
        wait_for(TOOL, "Page Down in the From list", lambda: chosen(from_list) != "US Dollar")
        # A code row is named with its code in brackets.
        check(not chosen(from_list).endswith(")") and focused(from_list),
              "Page Down lands on a currency's name: %r" % chosen(from_list))
        xdotool("key", "Tab")
        wait_for(TOOL, "the To list's focus", lambda: focused(to_list))
        start = chosen(to_list)
        xdotool("key", "Down")
        wait_for(TOOL, "Down in the To list", lambda: chosen(to_list) != start)
        check(not chosen(to_list).endswith(")") and focused(to_list),
              "Down in the To list lands on a currency's name: %r" % chosen(to_list))
        after_keys("To list, s", to_list, ["s"], "Singapore Dollar", chosen)

        # A menu button's action opens its menu, which is then in the tree.
        edit = next(n for n in nodes if n.name == "Edit")
        action = edit.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        check("ShowMenu" in names, "Edit has a ShowMenu action among %r" % names)
        action.doAction(names.index("ShowMenu"))
        menu = wait_for(TOOL, "the Edit menu",
                        lambda: edit.childCount == 1 and edit.getChildAtIndex(0))
        items = [menu.getChildAtIndex(i).name for i in range(menu.childCount)]
        check(menu.name == "Edit", "the Edit menu is named %r" % menu.name)
        check(items == ["Copy", "Paste"], "Edit menu items %r" % items)
        # The tree reads the same both ways, from the window down to an item and back up, so
        # that a reader finds the menu bar and the menu above an item.
        bar = edit.parent
        check(bar is not None and bar.getRoleName() == "menu bar",
              "the Edit button hangs from the menu bar, not %r" % bar)
        check(bar.parent == window, "the menu bar hangs from the window")
        check(bar.getChildAtIndex(edit.getIndexInParent()) == edit,
              "the Edit button is the menu bar's child at its index")
        check(menu.parent == edit and menu.getIndexInParent() == 0,
              "the open Edit menu hangs from its button, as its child")
        for i in range(menu.childCount):
            item = menu.getChildAtIndex(i)
            check(item.parent == menu and item.getIndexInParent() == i,
                  "item %r hangs from the Edit menu at its index" % item.name)
    finally:
        app.send_signal(signal.SIGTERM)
        try:
            status = app.wait(TIMEOUT)
        except subprocess.TimeoutExpired:
            app.kill()
            status = -1
        server.terminate()
        server.wait()
    check(status == 0, "the program ends with status 0 on SIGTERM, not %r" % status)
    if failures:
        sys.exit("atspi_test: %d failure(s)" % len(failures))
    print("atspi_test: controls and 27 keys named, 7 pressed through the accessibility bus")


if __name__ == "__main__":
    main()
