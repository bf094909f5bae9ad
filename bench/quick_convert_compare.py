"""One conversion question in a terminal: vantiro-convert beside GNU units, in one loop.

Usage: quick_convert_compare.py BIN_DIR [RUNS]

Each round starts `vantiro-convert "5 ft in m"` and `units -t "5 ft" m` once each (in turns
which goes first), with the output thrown away, and takes each process's wall time from its
start to its end (posix_spawn to waitpid). After five
unmeasured rounds, RUNS rounds (default 1000) are measured; the medians, the 10th and 90th
percentiles and the ratio of the medians are printed. Then the same for a currency question
with stored rates (`vantiro-convert "100 usd in eur"`; units has no stored rates, so it answers
"100 USD" in "EUR" from its own file) and for `vantiro --convert "5 ft in m"`, which loads the
widget libraries before it starts vantiro-convert. Nothing in the user's own state folder is
read: XDG_DATA_HOME points to a fresh folder. GNU units comes from `scripts/install-deps.sh
bench`; without it the script says so and ends with status 0.
"""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "rates"))
import ecb_server  # noqa: E402


def run_once(argv, env):
    """Wall time in microseconds of one run."""
    devnull = os.open(os.devnull, os.O_WRONLY)
    try:
        actions = [(os.POSIX_SPAWN_DUP2, devnull, 1)]
        started = time.perf_counter_ns()
        pid = os.posix_spawn(argv[0], argv, env, file_actions=actions)
        _, status = os.waitpid(pid, 0)
        ended = time.perf_counter_ns()
    finally:
        os.close(devnull)
    if os.waitstatus_to_exitcode(status) != 0:
        raise SystemExit(f"quick_convert_compare: {argv} failed with {status}")
    return (ended - started) / 1000.0


def compare(name, commands, env, runs):
    results = {label: [] for label, _ in commands}
    for round_number in range(5 + runs):
        order = commands if round_number % 2 == 0 else list(reversed(commands))
        for label, argv in order:
            wall = run_once(argv, env)
            if round_number >= 5:
                results[label].append(wall)
    print(f"== {name}: {runs} rounds")
    medians = {}
    for label, walls in results.items():
        deciles = statistics.quantiles(walls, n=10)
        medians[label] = statistics.median(walls)
        print(f"  {label:31s} median {medians[label]:8.0f} us  p10 {deciles[0]:8.0f} us  "
              f"p90 {deciles[-1]:8.0f} us")
    labels = [label for label, _ in commands]
    print(f"  ratio of the medians {labels[0]} / {labels[1]}: "
          f"{medians[labels[0]] / medians[labels[1]]:.2f}")


def main():
    if len(sys.argv) not in (2, 3):
        raise SystemExit(__doc__)
    bin_dir = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) == 3 else 1000
    units = shutil.which("units")
    if units is None:
        print("quick_convert_compare: GNU units is not installed "
              "(scripts/install-deps.sh bench installs it); skipped")
        return 0
    convert = os.path.join(bin_dir, "vantiro-convert")
    program = os.path.join(bin_dir, "vantiro")
    version = subprocess.run([units, "--version"], capture_output=True, text=True).stdout
    print(version.splitlines()[0])
    with tempfile.TemporaryDirectory() as data:
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LC_ALL": "C.UTF-8",
               "HOME": data, "XDG_DATA_HOME": data}
        # /bin/true shows what starting any program costs in this loop.
        compare("one question", [("vantiro-convert", [convert, "5 ft in m"]),
                                 ("units", [units, "-t", "5 ft", "m"]),
                                 ("true (a program doing nothing)", ["/bin/true"])], env, runs)
        folder = os.path.join(data, "vantiro")
        os.makedirs(folder)
        source = os.path.join(data, "rates.xml")
        with open(source, "wb") as f:
            f.write(ecb_server.envelope(ecb_server.BANK_RATES))
        subprocess.run([os.path.join(bin_dir, "vantiro-rates"), "--state-dir", folder,
                        "--source", source], check=True, capture_output=True)
        compare("a currency with stored rates",
                [("vantiro-convert", [convert, "100 usd in eur"]),
                 ("units", [units, "-t", "100 USD", "EUR"])], env, runs)
        if os.path.exists(program):
            compare("through the program", [("vantiro --convert",
                                             [program, "--convert", "5 ft in m"]),
                                            ("units", [units, "-t", "5 ft", "m"])],
                    env, max(runs // 5, 20))
    return 0


if __name__ == "__main__":
    sys.exit(main())
