"""Time of a rates update: `vantiro --update-rates` against the loopback HTTPS server of the
tests (the bank's full daily file, a certificate made for the run), and from a saved copy of
the same file, which leaves out TLS and HTTP. Each run stores into a state folder of its own.

    python3 bench/rates_update_bench.py [BIN_DIR] [RUNS]

BIN_DIR defaults to build-bench/bin, RUNS to 21; the two kinds run alternately after one
unmeasured warm-up of each. Prints every time, then the median, minimum and maximum in ms.
"""

import os
import statistics
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "rates"))
import ecb_server  # noqa: E402


def main():
    bin_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "build-bench", "bin")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 21
    program = os.path.join(bin_dir, "vantiro")
    root = tempfile.mkdtemp(prefix="vantiro-rates-bench-")
    ca_file = ecb_server.make_certificates(root)
    server = ecb_server.Server(root, "localhost")
    saved = os.path.join(root, "eurofxref-daily.xml")
    with open(saved, "wb") as f:
        f.write(ecb_server.FIXTURES["/good.xml"])
    sources = {"loopback https": server.url("/good.xml"), "saved copy": saved}
    times = {name: [] for name in sources}
    for run in range(runs + 1):
        for name, source in sources.items():
            home = os.path.join(root, f"home-{run}-{name.replace(' ', '-')}")
            env = {k: v for k, v in os.environ.items()
                   if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")
                   and not k.lower().endswith("_proxy")}
            env.update(XDG_DATA_HOME=home, SSL_CERT_FILE=ca_file)
            started = time.perf_counter()
            subprocess.run([program, "--update-rates", "--rates-source", source], env=env,
                           check=True, stdout=subprocess.DEVNULL)
            elapsed = (time.perf_counter() - started) * 1000
            if run > 0:
                times[name].append(elapsed)
    server.stop()
    subprocess.run(["rm", "-rf", root], check=False)
    for name, values in times.items():
        print(f"{name}: " + " ".join(f"{v:.1f}" for v in values))
        print(f"{name}: median {statistics.median(values):.1f} ms, "
              f"min {min(values):.1f} ms, max {max(values):.1f} ms")


if __name__ == "__main__":
    main()
