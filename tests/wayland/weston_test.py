#!/usr/bin/env python3
"""The program as a native Wayland client under Weston.

Weston runs with its X11 back end on a private Xvfb (which gives it a seat: a pointer and a
keyboard) and its desktop shell, without a panel, on a plain background. The test starts the
program there and finds its window on the screen by the keypad picture, shown pixel for pixel,
and checks its size; it taps the key "5", starts the program a second time (which must hand
over to the running copy and end), opens the category list and presses Escape (the window
must stay), clicks the title bar's maximise button (the window must stay
as it is and go on working: it takes a tap on "1"), and its close button. The replay tool then
reads the saved state back: both taps must have been saved.

    weston_test.py VANTIRO VANTIRO_SCRIPT KEYPAD_BMP [SCREENSHOT_FOLDER]

SCREENSHOT_FOLDER, when given, receives what the screen showed and Weston's log.

Needs Xvfb, weston, xdotool and ImageMagick (import, convert).
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

SCREEN = (800, 600)
OUTPUT = (640, 560)
BACKGROUND = (0x20, 0x40, 0x60)
CLIENT_SIZE = (240, 296)
KEYPAD_TOP = 153  # the first row of the picture that no control covers
KEY_5_CENTRE = (85, 197)
KEY_1_CENTRE = (51, 225)
CATEGORY_BOX = (90, 14)
# Qt's own title bar on a compositor that leaves decorations to the client: a 3-pixel frame,
# a 30-pixel bar, the buttons 18 pixels wide, 5 apart and 8 from the right edge.
FRAME, BAR, BUTTON, SPACING, RIGHT_MARGIN = 3, 30, 18, 5, 8
WAIT = 30.0


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def read_ppm(data):
    """Width, height and RGB bytes of an 8-bit binary PPM."""
    fields = []
    position = 0
    while len(fields) < 4:
        while data[position:position + 1].isspace():
            position += 1
        end = position
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[position:end])
        position = end
    if fields[0] != b"P6" or fields[3] != b"255":
        fail("unexpected picture format")
    return int(fields[1]), int(fields[2]), data[position + 1:]


class Session:
    def __init__(self, work, program, screenshots):
        self.work = work
        self.program = program
        self.screenshots = screenshots
        self.processes = []
        self.runtime = os.path.join(work, "run")
        self.data = os.path.join(work, "data")
        os.mkdir(self.runtime, 0o700)
        os.mkdir(self.data, 0o700)
        self.display = None

    def start_xvfb(self):
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
             "%dx%dx24" % SCREEN, "-nolisten", "tcp", "-noreset"],
            pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.processes.append(xvfb)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            fail("Xvfb did not start")
        self.display = ":" + number

    def start_weston(self):
        config = os.path.join(self.work, "weston.ini")
        with open(config, "w", encoding="ascii") as ini:
            ini.write("[core]\nidle-time=0\n\n[shell]\npanel-position=none\n"
                      "background-color=0xff%02x%02x%02x\n\n[input-method]\npath=\n"
                      % BACKGROUND)
        env = dict(os.environ, DISPLAY=self.display, XDG_RUNTIME_DIR=self.runtime)
        env.pop("WAYLAND_DISPLAY", None)
        weston = subprocess.Popen(
            ["weston", "--backend=x11-backend.so", "--use-pixman", "--socket=vantiro-test",
             "--width=%d" % OUTPUT[0], "--height=%d" % OUTPUT[1], "--config=" + config],
            env=env, stdout=subprocess.DEVNULL,
            stderr=open(os.path.join(self.work, "weston.log"), "w", encoding="utf-8"))
        self.processes.append(weston)
        socket = os.path.join(self.runtime, "vantiro-test")
        deadline = time.monotonic() + WAIT
        while not os.path.exists(socket):
            if weston.poll() is not None or time.monotonic() > deadline:
                fail("Weston did not start")
            time.sleep(0.1)

    def program_env(self):
        env = {name: value for name, value in os.environ.items()
               if not name.startswith(("QT_", "WAYLAND_", "XDG_")) and name != "DISPLAY"}
        env.update(QT_QPA_PLATFORM="wayland", WAYLAND_DISPLAY="vantiro-test",
                   XDG_RUNTIME_DIR=self.runtime, XDG_DATA_HOME=self.data)
        return env

    def start_program(self):
        program = subprocess.Popen([self.program], env=self.program_env(),
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.processes.append(program)
        return program

    def screen(self):
        shot = subprocess.run(["import", "-display", self.display, "-window", "root",
                               "-depth", "8", "ppm:-"], capture_output=True, check=True)
        return read_ppm(shot.stdout)

    def save_screen(self, name):
        if self.screenshots:
            subprocess.run(["import", "-display", self.display, "-window", "root",
                            os.path.join(self.screenshots, name + ".png")], check=True)

    def pointer(self, *actions):
        subprocess.run(["xdotool"] + [str(a) for a in actions], check=True,
                       env=dict(os.environ, DISPLAY=self.display))

    def enter_pointer(self):
        """Weston follows the pointer only after it has seen it enter its output, which it
        does not when its output opens under the pointer: the pointer leaves and comes in."""
        self.pointer("mousemove", SCREEN[0] - 1, SCREEN[1] - 1)
        time.sleep(0.3)
        self.park_pointer()

    def park_pointer(self):
        """Weston draws its pointer where it last was on its output: in the bottom-right
        corner it covers no part of a window that a grab needs."""
        self.pointer("mousemove", OUTPUT[0] - 1, OUTPUT[1] - 1)
        time.sleep(0.3)

    def click(self, x, y):
        # Weston takes the press where it has last seen the pointer: it must see it arrive.
        self.pointer("mousemove", x, y)
        time.sleep(0.5)
        self.pointer("click", 1)

    def stop(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()


def keypad_at(pixels, width, keypad, keypad_width, keypad_height, x, y):
    """Whether the rows of the keypad picture that no control covers are on the screen with
    their top-left corner at (x, y), pixel for pixel."""
    for row in range(KEYPAD_TOP, keypad_height):
        start = ((y + row) * width + x) * 3
        if pixels[start:start + keypad_width * 3] != \
                keypad[row * keypad_width * 3:(row + 1) * keypad_width * 3]:
            return False
    return True


def find_client(session, keypad, keypad_width, keypad_height, program):
    """The top-left corner of the window's client area, once the keypad is on the screen."""
    first_row = keypad[KEYPAD_TOP * keypad_width * 3:(KEYPAD_TOP + 1) * keypad_width * 3]
    deadline = time.monotonic() + WAIT
    while time.monotonic() < deadline:
        if program.poll() is not None:
            fail("the program ended: " + program.stderr.read().decode(errors="replace"))
        width, height, pixels = session.screen()
        for y in range(height - keypad_height + KEYPAD_TOP):
            line = pixels[y * width * 3:(y + 1) * width * 3]
            found = line.find(first_row)
            while found >= 0:
                if found % 3 == 0 and keypad_at(pixels, width, keypad, keypad_width,
                                                keypad_height, found // 3, y - KEYPAD_TOP):
                    return found // 3, y - KEYPAD_TOP
                found = line.find(first_row, found + 1)
        time.sleep(0.2)
    session.save_screen("not-found")
    fail("no window shows the keypad as drawn")
    return None


def check_size(session, client):
    """The client area is 240 x 296: the title bar's frame lies right beside it."""
    width, _, pixels = session.screen()
    x, y = client
    bottom = y + CLIENT_SIZE[1] - 1
    inside = pixels[(bottom * width + x) * 3:(bottom * width + x) * 3 + 3]
    below = pixels[((bottom + FRAME + 1) * width + x) * 3:((bottom + FRAME + 1) * width + x) * 3 + 3]
    if tuple(below) != BACKGROUND or tuple(inside) == BACKGROUND:
        fail("the window is not %d x %d pixels" % CLIENT_SIZE)


def main():
    if len(sys.argv) not in (4, 5):
        print(__doc__, file=sys.stderr)
        return 2
    program, script, keypad_file = sys.argv[1:4]
    screenshots = sys.argv[4] if len(sys.argv) == 5 else None
    keypad_width, keypad_height, keypad = read_ppm(subprocess.run(
        ["convert", keypad_file, "-depth", "8", "ppm:-"], capture_output=True,
        check=True).stdout)
    with tempfile.TemporaryDirectory(prefix="vantiro-weston-") as work:
        session = Session(work, program, screenshots)
        try:
            session.start_xvfb()
            session.start_weston()
            session.enter_pointer()
            first = session.start_program()
            client = find_client(session, keypad, keypad_width, keypad_height, first)
            session.save_screen("started")
            check_size(session, client)

            session.click(client[0] + KEY_5_CENTRE[0], client[1] + KEY_5_CENTRE[1])

            second = session.start_program()
            try:
                if second.wait(WAIT) != 0:
                    fail("the second start ended with %d: %s" % (
                        second.returncode, second.stderr.read().decode(errors="replace")))
            except subprocess.TimeoutExpired:
                fail("the second start did not hand over to the running copy")
            if first.poll() is not None:
                fail("the running copy ended on the second start")

            # Escape in the open category list closes the list, not the window.
            session.click(client[0] + CATEGORY_BOX[0], client[1] + CATEGORY_BOX[1])
            time.sleep(0.5)
            session.pointer("key", "Escape")
            time.sleep(0.5)
            if first.poll() is not None:
                fail("Escape in the category list ended the program")
            session.park_pointer()

            right = client[0] + CLIENT_SIZE[0] + FRAME - RIGHT_MARGIN
            bar_middle = client[1] - BAR + BAR // 2
            session.click(right - 2 * BUTTON - SPACING + BUTTON // 2, bar_middle)
            time.sleep(1.0)
            session.park_pointer()
            if first.poll() is not None:
                fail("maximise ended the program: "
                     + first.stderr.read().decode(errors="replace"))
            # The window still takes taps and shows their results at its own size.
            client = find_client(session, keypad, keypad_width, keypad_height, first)
            session.click(client[0] + KEY_1_CENTRE[0], client[1] + KEY_1_CENTRE[1])
            session.park_pointer()
            client = find_client(session, keypad, keypad_width, keypad_height, first)
            session.save_screen("after-maximise")
            check_size(session, client)

            right = client[0] + CLIENT_SIZE[0] + FRAME - RIGHT_MARGIN
            session.click(right - BUTTON // 2, client[1] - BAR + BAR // 2)
            try:
                status = first.wait(WAIT)
            except subprocess.TimeoutExpired:
                session.save_screen("not-closed")
                fail("the close button did not close the window")
            if status != 0:
                fail("the program ended with %d: %s"
                     % (status, first.stderr.read().decode(errors="replace")))
        finally:
            session.stop()
            if screenshots:
                shutil.copy(os.path.join(work, "weston.log"), screenshots)

        replay = subprocess.run([script, "--state-dir", os.path.join(session.data, "vantiro")],
                                input=b"show\n", capture_output=True, check=True)
        shown = json.loads(replay.stdout.decode().splitlines()[-1])
        if (shown["input"], shown["result"]) != ("51", "123.8"):
            fail("saved state shows %r -> %r instead of 51 -> 123.8"
                 % (shown["input"], shown["result"]))
    print("Weston: started, tapped, handed over, kept its size and closed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
