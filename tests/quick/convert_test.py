"""`vantiro --convert` and `vantiro-convert` as a user runs them in a terminal, without a display.

Usage: convert_test.py VANTIRO VANTIRO_CONVERT VANTIRO_RATES

The state folder holds the rates of an update (stored by the rates helper from a saved copy of
the bank's file). Each case checks the exit status, standard output and standard error; hostile
questions (a million digits, terminal escapes, bytes that are not UTF-8, an endless line, many
thousands of questions) are refused or answered on their own lines, nothing raw echoed. At the
end every entry of the data folder has the bytes and the modification time it had, and a
missing state folder was not made.
"""

import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "rates"))
import ecb_server  # noqa: E402

VANTIRO, CONVERT, RATES = sys.argv[1], sys.argv[2], sys.argv[3]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what, flush=True)


def environment(data_home):
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR")}
    env.update(XDG_DATA_HOME=data_home, HOME=data_home, LC_ALL="C.UTF-8")
    return env


def snapshot(root):
    """Every entry under `root`: its bytes (for a file) and its modification time."""
    entries = {}
    for folder, _, files in os.walk(root):
        for name in [""] + files:
            path = os.path.join(folder, name)
            status = os.lstat(path)
            data = None
            if name:
                with open(path, "rb") as f:
                    data = f.read()
            entries[os.path.relpath(path, root)] = (data, status.st_mtime_ns)
    return entries


def run(program, arguments, env, stdin=b""):
    done = subprocess.run([program] + arguments, input=stdin, env=env, capture_output=True,
                          timeout=60)
    return done.returncode, done.stdout.decode("utf-8", "replace"), done.stderr


def main():
    with tempfile.TemporaryDirectory() as root:
        home = os.path.join(root, "data")
        folder = os.path.join(home, "vantiro")
        os.makedirs(folder, mode=0o700)
        source = os.path.join(root, "rates.xml")
        with open(source, "wb") as f:
            f.write(ecb_server.envelope(ecb_server.BANK_RATES))
        subprocess.run([RATES, "--state-dir", folder, "--source", source], check=True,
                       capture_output=True)
        env = environment(home)
        before = snapshot(home)
        ecb = "; ECB reference rates of 23 Dec 2026"

        for program, prefix in ((VANTIRO, ["--convert"]), (CONVERT, [])):
            name = os.path.basename(program)
            cases = [
                ("one question", ["5 ft in m"], 0, "5 foot (ft) = 1.524 meter (m)\n", b""),
                ("the question's words as arguments", ["5ft", "to", "m"], 0,
                 "5 foot (ft) = 1.524 meter (m)\n", b""),
                ("a currency with the stored rates", ["100 usd in eur"], 0,
                 "100 US Dollar (USD) = 95.9048624 Euro (EUR)" + ecb + "\n", b""),
                ("a reading a line", ["5 ton in kg"], 0,
                 "5 ton(long) = 5080.23455 kilogram (kg)\n5 ton(metric) = 5000 kilogram (kg)\n"
                 "5 ton(short) = 4535.9237 kilogram (kg)\n", b""),
                ("an unknown unit", ["5 blorgs in m"], 2, "",
                 b'vantiro: no unit "blorgs"; did you mean "slug", "BRL" or "barn"?\n'),
                # One argument holds at most 128 KiB; a million digits come on standard input.
                ("a hundred thousand digits", ["9" * 100000 + " m in ft"], 2, "",
                 b"vantiro: the question is longer than 512 bytes\n"),
                ("a terminal's escape", ["5 ft\x1b]0;owned\x07 in m"], 2, "",
                 b'vantiro: the question holds a control character: '
                 b'"5 ft\\x1b]0;owned\\x07 in m"\n'),
            ]
            for what, arguments, status, out, err in cases:
                got = run(program, prefix + arguments, env)
                check(got == (status, out, err), f"{name}: {what}: {got!r}")

            got = run(program, prefix + [os.fsdecode(b"5 ft in \xff\xfe")], env)
            check(got == (2, "",
                          b'vantiro: the question is not UTF-8 text: "5 ft in \\xff\\xfe"\n'),
                  f"{name}: bytes that are not UTF-8: {got!r}")

            status, out, err = run(program, prefix + ["--help"], env)
            check(status == 0 and "Usage: " in out and "QUESTION" in out and err == b"",
                  f"{name}: --help: {status} {out!r} {err!r}")
            status, out, err = run(program, prefix, env)
            check(status == 2 and out == "" and err.startswith(b"Usage: "),
                  f"{name}: no question: {status} {out!r} {err!r}")

            # One question a line, the bad ones told on standard error in order, the others
            # answered; blank lines passed over, a carriage return before the line's end too.
            questions = (b"5 ft in m\n\n20 c to f\r\nzz\n\xff\n" + b"7" * 1000000 +
                         b" m in ft\n1 usd in eur")
            status, out, err = run(program, prefix + ["-"], env, questions)
            check(status == 2 and
                  out == "5 foot (ft) = 1.524 meter (m)\n20 Celsius = 68 Fahrenheit\n"
                  "1 US Dollar (USD) = 0.959048624 Euro (EUR)" + ecb + "\n",
                  f"{name}: questions from standard input: {status} {out!r}")
            check(err == b'vantiro: no number at the start of "zz"; ask as in "5 ft in m"\n'
                  b'vantiro: the question is not UTF-8 text: "\\xff"\n'
                  b"vantiro: the question is longer than 512 bytes\n",
                  f"{name}: refusals from standard input: {err!r}")

            # Many questions at once: every one answered, one line each.
            many = b"2.5 kilometers in miles\n" * 20000
            status, out, err = run(program, prefix + ["-"], env, many)
            check(status == 0 and out == "2.5 kilometer (km) = 1.55342798 mile\n" * 20000 and
                  err == b"", f"{name}: 20000 questions: {status} {len(out)} {err!r}")

            # An answer that cannot be written ends with status 1.
            with open("/dev/full", "wb") as full:
                done = subprocess.run([program] + prefix + ["5 ft in m"], env=env, stdout=full,
                                      stderr=subprocess.DEVNULL, timeout=60)
            check(done.returncode == 1, f"{name}: output on a full disk: {done.returncode}")

        check(snapshot(home) == before, "the data folder changed")

        # A program without its converter beside it or in its prefix says so.
        alone = os.path.join(root, "alone")
        os.makedirs(alone)
        shutil.copy(VANTIRO, alone)
        got = run(os.path.join(alone, os.path.basename(VANTIRO)), ["--convert", "5 ft in m"], env)
        check(got == (1, "", b"vantiro: cannot run vantiro-convert: No such file or directory\n"),
              f"no converter: {got!r}")

        # Without a state folder the factory rates are used, and no folder is made.
        empty = os.path.join(root, "empty")
        os.makedirs(empty)
        got = run(CONVERT, ["1 usd in eur"], environment(empty))
        factory = "1 US Dollar (USD) = 0.808 Euro (EUR); factory rates; not current\n"
        check(got == (0, factory, b""), f"factory rates: {got!r}")
        check(os.listdir(empty) == [], "a state folder was made")

    print(f"{len(failures)} failures" if failures else "all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
