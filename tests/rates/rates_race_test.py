"""The rates helper raced against itself, killed at random moments, and raced against a
closing window (the replay tool's close), on real files; then stopped (SIGSTOP) after each step
of its store, and slowed by a disk whose every flush takes 1.5 s, while a window with typed
rates closes.

Usage: rates_race_test.py VANTIRO_RATES VANTIRO_SCRIPT [ROUNDS]

Two saved copies of the bank's file differ in their day and their rates. After every round
the rates file and the record must agree: every currency the record says the update carried
has the record's rate in the rates file, and that rate belongs to the record's day. A helper
that said it stored the newer day's rates (exit status 0) must find them in the rates file
afterwards; the older day's never replace them. The counts and times are printed; only the
counts of pairs that disagree and of lost updates are checked.

Then the helper stopped by strace at each of its steps in the state folder: killed there, the
next start settles the record, and the user's restore of the built-in rates (which writes back
the very rates file the update replaced) stays at the start after; failing there, the two
files stay as they were, also for the start after.
"""

import os
import json
import random
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ecb_server  # noqa: E402

HELPER, SCRIPT = sys.argv[1], sys.argv[2]
OLDER, NEWER = "2026-12-22", "2026-12-23"
ROUNDS = int(sys.argv[3]) if len(sys.argv) > 3 else 300
EURO, YEN = 2, 24
# The two days: the Euro's rate in US Dollars tells which one a rates file holds.
DAYS = {"2026-12-22": ("1.10", "150"), "2026-12-23": ("1.25", "160")}
ENV = {k: v for k, v in os.environ.items() if k != "VANTIRO_RATES_SOURCE"}
ENV["LC_ALL"] = "C.UTF-8"
# The sanitizer build's leak check at the exit stops the threads with ptrace, which strace
# holds: a helper under strace is not leak-checked (the other rounds check it).
TRACED_ENV = dict(ENV, ASAN_OPTIONS=":".join(
    filter(None, [os.environ.get("ASAN_OPTIONS"), "detect_leaks=0"])))
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what, flush=True)


def euro_rate(day):
    return 1.0 / float(DAYS[day][0])


def fnv1a(data):
    value = 0xcbf29ce484222325
    for byte in data:
        value = ((value ^ byte) * 0x100000001b3) & 0xffffffffffffffff
    return value


def fingerprint(data):
    return fnv1a(data) or 1


def mark_of(record):
    """The record's mark; 0 for the oldest layout, None for a record that is not whole."""
    if len(record) == 424:
        if struct.unpack_from("<Q", record, 416)[0] != fnv1a(record[:416]):
            return None
        return struct.unpack_from("<Q", record, 408)[0]
    return struct.unpack_from("<Q", record, 408)[0] if len(record) == 416 else 0


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return None


def pair(folder):
    """What a reader makes of the two files: (day, rates) or a word for what is wrong."""
    rates_file = read(os.path.join(folder, "VTcur"))
    record = read(os.path.join(folder, "VTecb"))
    if rates_file is None or len(rates_file) != 400:
        return "no rates file"
    if record is None or len(record) not in (408, 416, 424) or mark_of(record) is None:
        return "no record"
    day = record[:10].decode()
    carried = struct.unpack_from("<Q", record, 16)[0]
    recorded = struct.unpack_from("<48d", record, 24)
    mark = mark_of(record)
    rates = list(struct.unpack_from("<48d", rates_file, 16))
    if mark != 0 and mark == fingerprint(rates_file):
        # Stopped before the rates file was replaced: the reader takes the record's rates.
        for slot in range(48):
            if carried >> slot & 1:
                rates[slot] = recorded[slot]
    if any(carried >> slot & 1 and rates[slot] != recorded[slot] for slot in range(48)):
        return "disagree"
    if day not in DAYS or rates[EURO] != euro_rate(day):
        return "disagree"
    return day, rates


def marked_and_stopped(folder):
    record = read(os.path.join(folder, "VTecb"))
    rates_file = read(os.path.join(folder, "VTcur"))
    if record is None or rates_file is None:
        return False
    mark = mark_of(record)
    return bool(mark) and mark == fingerprint(rates_file)


def helper(folder, source):
    return subprocess.Popen([HELPER, "--state-dir", folder, "--source", source], env=ENV,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE)


def primed(root, n, source):
    """A state folder of round n whose pair holds the update of `source`."""
    folder = os.path.join(root, f"round-{n}")
    os.mkdir(folder, 0o700)
    done = subprocess.run([HELPER, "--state-dir", folder, "--source", source], env=ENV,
                          capture_output=True)
    check(done.returncode == 0, f"priming: {done.stderr!r}")
    return folder


def racing_updates(root, sources):
    disagree = lost = 0
    started = time.monotonic()
    for n in range(ROUNDS):
        folder = os.path.join(root, f"race-{n}")
        os.mkdir(folder, 0o700)
        first, second = helper(folder, sources[OLDER]), helper(folder, sources[NEWER])
        codes = [first.wait(30), second.wait(30)]
        for process in (first, second):
            process.communicate()
        seen = pair(folder)
        # The older day's update, second, finds the newer rates in use and stores nothing.
        if isinstance(seen, str):
            disagree += 1
        elif codes[1] != 0 or seen[0] != NEWER:
            lost += 1
        shutil.rmtree(folder)
    per_round = (time.monotonic() - started) / ROUNDS * 1000
    print(f"two updates at once: {ROUNDS} rounds, {disagree} pairs disagree, {lost} not stored, "
          f"{per_round:.1f} ms a round", flush=True)
    check(disagree == 0 and lost == 0, f"two updates at once: {disagree} disagree, {lost} lost")


def killed_updates(root, sources):
    # How long a helper takes, to spread the kills over its whole run.
    runs = []
    for n in range(20):
        folder = primed(root, f"timing-{n}", sources[OLDER])
        started = time.monotonic()
        helper(folder, sources[NEWER]).communicate()
        runs.append(time.monotonic() - started)
        shutil.rmtree(folder)
    runs.sort()
    run = runs[len(runs) // 2]
    disagree = stopped = after_reader = 0
    for n in range(ROUNDS):
        folder = primed(root, f"kill-{n}", sources[OLDER])
        process = helper(folder, sources[NEWER])
        time.sleep(random.uniform(0, run * 1.2))
        process.send_signal(signal.SIGKILL)
        process.communicate()
        seen = pair(folder)
        disagree += isinstance(seen, str)
        stopped += marked_and_stopped(folder)
        # The window's start (here the replay tool's) finishes a stopped update on disk.
        subprocess.run([SCRIPT, "--state-dir", folder], input=b"close\n", env=ENV, check=True,
                       capture_output=True)
        after = pair(folder)
        after_reader += isinstance(after, str) or marked_and_stopped(folder) or (
            not isinstance(seen, str) and after[0] != seen[0])
        shutil.rmtree(folder)
    print(f"helper killed at random: {ROUNDS} rounds over a run of {run * 1000:.1f} ms, "
          f"{stopped} stopped between the record and the rates file, {disagree} pairs "
          f"disagree, {after_reader} wrong after the next start", flush=True)
    check(disagree == 0 and after_reader == 0,
          f"killed helper: {disagree} disagree, {after_reader} wrong after the next start")


def closing_window(root, sources):
    rounds = max(ROUNDS // 5, 10)
    disagree = lost = 0
    for n in range(rounds):
        folder = primed(root, f"close-{n}", sources[OLDER])
        window = subprocess.Popen([SCRIPT, "--state-dir", folder], stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE, env=ENV)
        # The window has loaded the older update's rates and shows a currency.
        window.stdin.write(b'category 25\nfrom 0\nto 2\ntype "100"\nshow\n')
        window.stdin.flush()
        window.stdout.readline()
        update = helper(folder, sources[NEWER])
        time.sleep(random.uniform(0, 0.01))
        window.stdin.write(b"close\n")
        window.stdin.close()
        window.wait(30)
        window.stdout.close()
        update.communicate()
        seen = pair(folder)
        if isinstance(seen, str):
            disagree += 1
        elif update.returncode == 0 and seen[1][EURO] != euro_rate(NEWER):
            lost += 1
        shutil.rmtree(folder)
    print(f"an update while the window closes: {rounds} rounds, {disagree} pairs disagree, "
          f"{lost} updates written over", flush=True)
    check(disagree == 0 and lost == 0, f"closing window: {disagree} disagree, {lost} lost")


def script(folder, commands):
    return subprocess.run([SCRIPT, "--state-dir", folder], input=commands.encode(), env=ENV,
                          capture_output=True, check=True).stdout


def euros_for_100_dollars(folder):
    shown = script(folder, 'category 25\nfrom 0\nto 2\ntype "100"\nshow\n')
    return json.loads(shown.decode().splitlines()[-1])["result"]


def steps_in_folder(root, source, primed_with=None):
    """The helper's calls on the state folder's files, as (call, its count among the calls of
    that name, what it touches), from a traced run on the files of a first start, or of an
    update from `primed_with`."""
    if primed_with:
        folder = primed(root, "traced", primed_with)
    else:
        folder = os.path.join(root, "traced")
        os.mkdir(folder, 0o700)
        script(folder, "close\n")
    calls = os.path.join(root, "calls")
    subprocess.run(["strace", "-f", "-qq", "-y", "-o", calls, "-e",
                    "trace=openat,fchmod,write,fsync,rename", HELPER, "--state-dir", folder,
                    "--source", source], env=TRACED_ENV, capture_output=True, check=True)
    counts = {}
    steps = []
    with open(calls) as f:
        for line in f:
            found = re.match(r"\d+ +(\w+)\(", line)
            if not found:
                continue
            name = found.group(1)
            counts[name] = counts.get(name, 0) + 1
            touched = re.search(re.escape(folder) + r"/?([^\">]*)", line)
            if touched:
                steps.append((name, counts[name], touched.group(1) or "the folder"))
    shutil.rmtree(folder)
    return steps


def stopped_at_each_step(root, sources):
    steps = steps_in_folder(root, sources[NEWER])
    wrong = []
    started = time.monotonic()
    for n, (name, when, touched) in enumerate(steps):
        # The built-in rates in the rates file, as a first start leaves it.
        folder = os.path.join(root, f"step-{n}")
        os.mkdir(folder, 0o700)
        script(folder, "close\n")
        factory = read(os.path.join(folder, "VTcur"))
        subprocess.run(["strace", "-f", "-qq", "-o", "/dev/null", "-e", f"trace={name}", "-e",
                        f"inject={name}:error=EIO:signal=KILL:when={when}", HELPER,
                        "--state-dir", folder, "--source", sources[NEWER]], env=TRACED_ENV,
                       capture_output=True)
        seen = pair(folder)
        # The next start, the restore of the built-in rates, the close; and the start after.
        script(folder, "menu 32805\nclose\n")
        restored = read(os.path.join(folder, "VTcur")) == factory
        shown = euros_for_100_dollars(folder)
        if seen == "disagree" or not restored or shown != "80.8":
            wrong.append(f"{name} #{when} on {touched}: {seen if isinstance(seen, str) else seen[0]}"
                         f", restored {restored}, 100 US Dollars are {shown} euros")
        shutil.rmtree(folder)
    took = (time.monotonic() - started) / max(len(steps), 1) * 1000
    print(f"helper killed at each of its {len(steps)} steps in the folder, then a restore: "
          f"{len(wrong)} wrong, {took:.0f} ms a step", flush=True)
    for what in wrong:
        print("  ", what, flush=True)
    check(len(steps) >= 15 and not wrong, f"killed at a step: {len(steps)} steps, {wrong}")

    # A failing step of the rates file's write: the record goes back as it was, and the next
    # start has the older update's rates.
    failed = []
    writes = [step for step in steps_in_folder(root, sources[NEWER], sources[OLDER])
              if step[2].startswith(".VTcur.")]
    for name, when, _ in writes:
        folder = primed(root, f"fail-{name}-{when}", sources[OLDER])
        before = (read(os.path.join(folder, "VTcur")), read(os.path.join(folder, "VTecb")))
        done = subprocess.run(["strace", "-f", "-qq", "-o", "/dev/null", "-e", f"trace={name}",
                               "-e", f"inject={name}:error=EIO:when={when}", HELPER,
                               "--state-dir", folder, "--source", sources[NEWER]],
                              env=TRACED_ENV, capture_output=True)
        after = (read(os.path.join(folder, "VTcur")), read(os.path.join(folder, "VTecb")))
        shown = euros_for_100_dollars(folder)
        if done.returncode != 1 or after != before or shown != "%.9g" % (100 * euro_rate(OLDER)):
            failed.append(f"{name} #{when}: exit {done.returncode}, files kept {after == before}"
                          f", 100 US Dollars are {shown} euros")
        shutil.rmtree(folder)
    print(f"the rates file's write failing at each of its {len(writes)} steps: "
          f"{len(failed)} wrong", flush=True)
    check(len(writes) >= 4 and not failed, f"failed write: {len(writes)} steps, {failed}")


# What the window types before it closes: the Russian Rouble's rate (row 32 of the rate editor,
# a currency the bank's file does not carry) and the first custom currency's (row 42).
TYPED = b'category 26\nfrom 32\nedit "55.5"\nfrom 42\nedit "9.75"\nshow\n'
TYPED_RATES = (55.5, 9.75)


def traced(process):
    """The helper that `process`, its strace, runs; None before it is started."""
    try:
        with open(f"/proc/{process.pid}/task/{process.pid}/children") as f:
            children = f.read().split()
    except OSError:
        return None
    return int(children[0]) if children else None


def stopped(process):
    """Whether the helper under `process` has stopped: it stays stopped for 0.2 s, where
    strace's own stops at each traced call are brief."""
    for _ in range(10):
        helper_pid = traced(process)
        try:
            with open(f"/proc/{helper_pid}/stat") as f:
                state = f.read().rsplit(")", 1)[1].split()[0]
        except (OSError, TypeError):
            return False
        if state not in "tT":
            return False
        time.sleep(0.02)
    return True


def go_on(process):
    """Lets the stopped helper under `process` go on."""
    os.kill(traced(process), signal.SIGCONT)


def traced_helper(folder, source, inject):
    return subprocess.Popen(["strace", "-f", "-qq", "-o", "/dev/null", "-e", inject, HELPER,
                             "--state-dir", folder, "--source", source], env=TRACED_ENV,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE)


def typing_window(folder):
    window = subprocess.Popen([SCRIPT, "--state-dir", folder], stdin=subprocess.PIPE,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=ENV)
    window.stdin.write(TYPED)
    window.stdin.flush()
    window.stdout.readline()
    return window


def close(window):
    window.stdin.write(b"close\n")
    window.stdin.close()
    window.stdin = None


def outcome(folder, window, update):
    """Counts of (pairs that disagree, rates lost) once both ended."""
    window.wait(30)
    window.communicate()
    update.communicate(timeout=30)
    seen = pair(folder)
    if isinstance(seen, str):
        return 1, 0
    kept = [rate for rate in TYPED_RATES if rate in seen[1]]
    lost = len(TYPED_RATES) - len(kept)
    # The update said it stored its rates: they are in the rates file.
    if update.returncode == 0 and seen[1][EURO] != euro_rate(NEWER):
        lost += 1
    return 0, lost


def stalled_helper(root, sources):
    """The helper stopped (SIGSTOP) after each step of its store, holding the folder, while a
    window with typed rates closes; then with every fsync of its store delayed 1.5 s."""
    steps = {"the lock taken": "inject=flock:signal=SIGSTOP:when=1",
             "the record marked": "inject=rename:signal=SIGSTOP:when=1",
             "the rates file written": "inject=rename:signal=SIGSTOP:when=2",
             "the record unmarked": "inject=rename:signal=SIGSTOP:when=3"}
    disagree = lost = 0
    waits = []
    for n, (step, inject) in enumerate(steps.items()):
        folder = primed(root, f"stopped-{n}", sources[OLDER])
        window = typing_window(folder)
        update = traced_helper(folder, sources[NEWER], inject)
        while not stopped(update) and update.poll() is None:
            time.sleep(0.01)
        started = time.monotonic()
        close(window)
        # Stopped for longer than a close used to wait before it wrote anyway (3.3 s).
        time.sleep(4)
        check(window.poll() is None, f"stopped after {step}: the window did not wait")
        go_on(update)
        window.wait(30)
        waits.append(time.monotonic() - started)
        check(window.returncode == 0, f"stopped after {step}: window status {window.returncode}")
        counts = outcome(folder, window, update)
        disagree, lost = disagree + counts[0], lost + counts[1]
        shutil.rmtree(folder)
    print(f"helper stopped for 4 s after each of its {len(steps)} steps while a window "
          f"closes: {disagree} pairs disagree, {lost} rates lost, the closes took "
          f"{min(waits):.2f} to {max(waits):.2f} s", flush=True)
    check(disagree == 0 and lost == 0, f"stopped helper: {disagree} disagree, {lost} lost")

    # Stopped for good after its record: the close gives up, writes nothing, and says so.
    folder = primed(root, "stopped-for-good", sources[OLDER])
    window = typing_window(folder)
    update = traced_helper(folder, sources[NEWER], steps["the record marked"])
    while not stopped(update) and update.poll() is None:
        time.sleep(0.01)
    before = (read(os.path.join(folder, "VTdat")), read(os.path.join(folder, "VTcur")))
    started = time.monotonic()
    close(window)
    window.wait(30)
    gave_up = time.monotonic() - started
    said = window.stderr.read().decode()
    check(window.returncode == 1, f"held for good: window status {window.returncode}")
    check("settings not saved (the folder is in use by another program)" in said,
          f"held for good: said {said!r}")
    untouched = before == (read(os.path.join(folder, "VTdat")), read(os.path.join(folder, "VTcur")))
    check(untouched, "held for good: the window wrote without the lock")
    go_on(update)
    update.communicate(timeout=30)
    whole = not isinstance(pair(folder), str)
    check(whole, "held for good: the pair disagrees")
    shutil.rmtree(folder)
    print(f"helper stopped for good after its record: the close gave up after {gave_up:.2f} s "
          f"with status {window.returncode}, "
          f"{'nothing written' if untouched else 'written without the lock'}, the pair "
          f"{'agrees' if whole else 'disagrees'}", flush=True)

    # A slow disk: each fsync of the helper waits 1.5 s, and the window closes meanwhile.
    folder = primed(root, "slow-disk", sources[OLDER])
    window = typing_window(folder)
    update = traced_helper(folder, sources[NEWER], "inject=fsync:delay_enter=1500000")
    # The helper holds the folder once its first temporary file is there.
    while update.poll() is None and not any(name.startswith(".VT") for name in os.listdir(folder)):
        time.sleep(0.01)
    started = time.monotonic()
    close(window)
    window.wait(30)
    took = time.monotonic() - started
    check(window.returncode == 0, f"slow disk: window status {window.returncode}")
    disagree, lost = outcome(folder, window, update)
    shutil.rmtree(folder)
    print(f"helper's fsync delayed 1.5 s while a window closes: {disagree} pairs disagree, "
          f"{lost} rates lost, the close took {took:.2f} s", flush=True)
    check(disagree == 0 and lost == 0, f"slow disk: {disagree} disagree, {lost} lost")


def main():
    root = tempfile.mkdtemp(prefix="vantiro-rates-race-")
    sources = {}
    for day, (usd, yen) in DAYS.items():
        sources[day] = os.path.join(root, f"{day}.xml")
        rates = [("USD", usd), ("JPY", yen)] + [r for r in ecb_server.BANK_RATES
                                                if r[0] not in ("USD", "JPY")]
        with open(sources[day], "wb") as f:
            f.write(ecb_server.envelope(rates, date=day))
    random.seed(25)
    racing_updates(root, sources)
    killed_updates(root, sources)
    closing_window(root, sources)
    stopped_at_each_step(root, sources)
    stalled_helper(root, sources)
    shutil.rmtree(root, ignore_errors=True)
    if failures:
        print(f"{len(failures)} checks failed", flush=True)
        return 1
    print("all rounds agree", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
