"""`vantiro --update-rates` against a loopback HTTPS server, without a display.

Usage: rates_update_test.py VANTIRO VANTIRO_SCRIPT

Each case runs the program on a state folder of its own that holds the rates file of a
previous run, and checks the exit status, the one line, and that on a failure the rates file
is byte for byte as it was and no record of an update appeared. The good case reads the
converted rates back through the replay tool.

Then the window itself (offscreen) with the automatic update: off by default (no request),
on (the start takes up the rates by itself), no request while the record is current, a
request all the same while the record is dated after tomorrow, and a failure that stores
nothing. Then the record against newer and older sources and a damaged rate under a mark
that matches the rates file.
"""

import datetime
import json
import os
import signal
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ecb_server  # noqa: E402

VANTIRO, SCRIPT = sys.argv[1], sys.argv[2]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what, flush=True)


def environment(data_home, ca_file, **extra):
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "VANTIRO_RATES_SOURCE")
           and not k.lower().endswith("_proxy")}
    env.update(XDG_DATA_HOME=data_home, SSL_CERT_FILE=ca_file, LC_ALL="C.UTF-8")
    env.update(extra)
    return env


def state_folder(root, name):
    """A data home whose state folder holds the files a first run of the replay tool made."""
    home = os.path.join(root, name)
    folder = os.path.join(home, "vantiro")
    os.makedirs(folder, mode=0o700)
    subprocess.run([SCRIPT, "--state-dir", folder], input=b"close\n", check=True)
    return home, folder


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return None


def start(home, ca_file, source, **extra):
    command = [VANTIRO, "--update-rates"] + (["--rates-source", source] if source else [])
    return subprocess.Popen(command, env=environment(home, ca_file, **extra),
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE)


def finish(process, limit):
    started = time.monotonic()
    out, err = process.communicate(timeout=limit)
    return process.returncode, out.decode(), err.decode(), time.monotonic() - started


def euros_for_100_dollars(folder):
    shown = subprocess.run([SCRIPT, "--state-dir", folder],
                           input=b'category 25\nfrom 0\nto 2\ntype "100"\nshow\n',
                           capture_output=True, check=True).stdout
    return json.loads(shown.decode().splitlines()[-1])["result"]


def fnv1a(data):
    value = 0xcbf29ce484222325
    for byte in data:
        value = ((value ^ byte) * 0x100000001b3) & 0xffffffffffffffff
    return value


def rewrite_record(folder, date=None, mark=None, damage=None):
    """The record in `folder` with another date or mark and its checksum made anew; then, with
    `damage` (slot, factor), one rate changed under that checksum."""
    path = os.path.join(folder, "VTecb")
    record = bytearray(read(path))
    if date:
        record[:10] = date.encode()
    if mark is not None:
        struct.pack_into("<Q", record, 408, mark)
    struct.pack_into("<Q", record, 416, fnv1a(record[:416]))
    if damage:
        slot, factor = damage
        rate = struct.unpack_from("<d", record, 24 + 8 * slot)[0]
        struct.pack_into("<d", record, 24 + 8 * slot, rate * factor)
    with open(path, "wb") as f:
        f.write(record)


def wait_for(condition, limit):
    started = time.monotonic()
    while not condition():
        if time.monotonic() - started > limit:
            return False
        time.sleep(0.01)
    return True


def open_window(home, ca_file, source, automatic, record_date=None):
    """The window on a state folder of its own, the automatic update on or not, with a
    record of `record_date` (which may lie after tomorrow) or none."""
    folder = os.path.join(home, "vantiro")
    if automatic:
        with open(os.path.join(folder, "VTauto"), "w") as f:
            f.write("on\n")
    if record_date:
        saved = os.path.join(home, "saved.xml")
        with open(saved, "wb") as f:
            f.write(ecb_server.envelope(ecb_server.BANK_RATES, "2026-12-22"))
        code, _, err, _ = finish(start(home, ca_file, saved), 60)
        check(code == 0, f"record of {record_date}: {err!r}")
        rewrite_record(folder, date=record_date)
    runtime = os.path.join(home, "runtime")
    os.makedirs(runtime, mode=0o700)
    # Closed as its background update ends, the window can leave an object of Qt's own behind
    # (allocated inside QtCore) for the sanitizer build's leak check; the window's own leaks
    # are found by the window tests, which run in one process, and the helper's by the cases
    # that run it from the command line.
    return subprocess.Popen([VANTIRO, "--rates-source", source],
                            env=environment(home, ca_file, QT_QPA_PLATFORM="offscreen",
                                            XDG_RUNTIME_DIR=runtime,
                                            LSAN_OPTIONS="detect_leaks=0"),
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def close_window(name, window):
    window.send_signal(signal.SIGTERM)
    try:
        _, err = window.communicate(timeout=30)
    except subprocess.TimeoutExpired:
        window.kill()
        window.communicate()
        check(False, f"{name}: the window did not close")
        return
    check(window.returncode == 0, f"{name}: the window ended with {window.returncode}: {err!r}")


def automatic_update_cases(root, ca_file, good):
    # Today, in the bank's time zone or a neighbour's: never older than the newest published day.
    today = datetime.datetime.now(datetime.timezone.utc).date().isoformat()
    cases = [
        # name, automatic, record's date, path, whether a request is made and rates stored
        ("automatic off", False, None, "/good.xml", False, False),
        ("automatic on", True, None, "/good.xml", True, True),
        ("automatic on, record current", True, today, "/good.xml", False, False),
        # A record no update can have written stops nothing.
        ("automatic on, record of 2099", True, "2099-06-01", "/good.xml", True, True),
        ("automatic on, server error", True, None, "/500", True, False),
    ]
    for name, automatic, record_date, path, asks, stores in cases:
        home, folder = state_folder(root, name.replace(" ", "-").replace(",", ""))
        asked_before = len(good.requests())
        window = open_window(home, ca_file, good.url(path), automatic, record_date)
        record_path = os.path.join(folder, "VTecb")
        before = read(record_path)
        if asks:
            check(wait_for(lambda: len(good.requests()) > asked_before, 30),
                  f"{name}: no request")
        if stores:
            check(wait_for(lambda: read(record_path) not in (None, before), 30),
                  f"{name}: no record of the update")
        else:
            # Long enough for a helper started after the first frame to have asked.
            time.sleep(1.5)
        check(window.poll() is None, f"{name}: the window ended")
        close_window(name, window)
        asked = good.requests()[asked_before:]
        print(f"{name}: asked for {asked}", flush=True)
        check(bool(asked) == asks, f"{name}: requests {asked}")
        record = read(record_path)
        if stores:
            check(record is not None and record[:10] == b"2026-12-23", f"{name}: record {record!r}")
            # The window saved the rates it took up at once.
            check(euros_for_100_dollars(folder) == "%.9g" % (100 / 1.0427),
                  f"{name}: 100 US Dollars are not {100 / 1.0427:.9g} euros")
        else:
            check(record == before, f"{name}: the record changed")


def record_cases(root, ca_file, good):
    home, folder = state_folder(root, "newer-record")
    code, _, err, _ = finish(start(home, ca_file, good.url("/good.xml")), 60)
    check(code == 0, f"newer record: {err!r}")
    files = (read(os.path.join(folder, "VTcur")), read(os.path.join(folder, "VTecb")))
    check(len(files[1]) == 424, f"a record of {len(files[1])} bytes")
    code, out, err, _ = finish(start(home, ca_file, good.url("/older.xml")), 60)
    print(f"older source: {code} {err.strip()}", flush=True)
    check(code == 1 and out == "" and err == "the source's rates of 20 Dec 2026 are older than "
          "those in use, of 23 Dec 2026: nothing changed\n", f"older source: {code} {err!r}")
    check((read(os.path.join(folder, "VTcur")), read(os.path.join(folder, "VTecb"))) == files,
          "older source: the files changed")

    # A record whose mark names the rates file there, one of its rates damaged to another
    # fine rate (the Yen a million times over): the start takes nothing from it.
    rates_file = files[0]
    rewrite_record(folder, mark=fnv1a(rates_file) or 1, damage=(24, 1e6))
    yen = subprocess.run([SCRIPT, "--state-dir", folder],
                         input=b'category 25\nfrom 0\nto 24\ntype "100"\nshow\nclose\n',
                         capture_output=True, check=True).stdout
    shown = json.loads(yen.decode().splitlines()[-1])["result"]
    expected = "%.9g" % (100 * 163.54 / 1.0427)
    print(f"damaged rate under a matching mark: 100 US Dollars are {shown} yen", flush=True)
    check(shown == expected, f"damaged record: 100 US Dollars are {shown} yen, not {expected}")
    check(read(os.path.join(folder, "VTcur")) == rates_file, "damaged record: VTcur changed")


def main():
    root = tempfile.mkdtemp(prefix="vantiro-rates-test-")
    certificates = os.path.join(root, "certificates")
    os.mkdir(certificates)
    ca_file = ecb_server.make_certificates(certificates)
    good = ecb_server.Server(certificates, "localhost")
    other = ecb_server.Server(certificates, "other")
    mirror = ecb_server.Server(certificates, None, https_target=good.url("/good.xml"))
    saved_copy = os.path.join(root, "eurofxref-daily.xml")
    with open(saved_copy, "wb") as f:
        f.write(ecb_server.FIXTURES["/good.xml"])
    kept_line = ("rates of 2026-12-23 from the European Central Bank: 20 updated; "
                 "kept: Russian Rouble, Currency 'A', Currency 'B'")
    # A saved copy whose name holds a byte that is not UTF-8, as a str of those bytes.
    not_utf8_copy = os.fsdecode(os.path.join(os.fsencode(root), b"rates-\xff.xml"))
    with open(not_utf8_copy, "wb") as f:
        f.write(ecb_server.FIXTURES["/good.xml"])

    # name, source, environment, exit status, words of the line
    cases = [
        ("good", good.url("/good.xml"), {}, 0, kept_line),
        ("with the rouble", good.url("/rub.xml"), {}, 0,
         "21 updated; kept: Currency 'A', Currency 'B'"),
        ("saved copy", saved_copy, {}, 0, kept_line),
        ("file address", "file://" + saved_copy, {}, 0, kept_line),
        ("from the variable", None, {"VANTIRO_RATES_SOURCE": good.url("/good.xml")}, 0,
         kept_line),
        ("without the dollar", good.url("/no-usd.xml"), {}, 1,
         "rates not updated: the file has no rate of the US Dollar (USD)"),
        ("negative rate", good.url("/negative.xml"), {}, 1,
         "rates not updated: the rate of JPY is negative"),
        ("malformed XML", good.url("/malformed.xml"), {}, 1,
         "rates not updated: the answer is not the expected XML (line "),
        ("entity bomb", good.url("/bomb.xml"), {}, 1,
         "rates not updated: the answer is not the expected XML (it declares a document type)"),
        ("over the limit", good.url("/big.xml"), {}, 1,
         "rates not updated: the answer is longer than 256 KiB"),
        ("over the limit without a length", good.url("/unsized.xml"), {}, 1,
         "rates not updated: the answer is longer than 256 KiB"),
        ("header of a mebibyte", good.url("/huge-header"), {}, 1,
         "rates not updated: the server sent a header longer than libcurl accepts"),
        ("loopback mirror sends on to https", mirror.url("/redirect-https", "127.0.0.1"), {}, 0,
         kept_line),
        ("loopback mirror sends on to http", mirror.url("/redirect-http", "127.0.0.1"), {}, 1,
         "rates not updated: the server sent the request on to an address that is not https"),
        ("line break in the date", good.url("/newline-date.xml"), {}, 1,
         'rates not updated: the date "2026-12-23\\x0arates of 2026-12-23 from the European '
         'Central Bank: 20 updated" of the rates is not a real date'),
        ("controls in the date", good.url("/control-date.xml"), {}, 1,
         'rates not updated: the date "2026-12-23\\x0d\\xc2\\x85\\xe2\\x80\\xa8\\x09" of'),
        ("direction controls in the date", good.url("/direction-date.xml"), {}, 1,
         'rates not updated: the date "\\xe2\\x80\\xae2026-12-23\\xe2\\x81\\xa6\\xe2\\x80\\x8f'
         '\\xd8\\x9c\\xe2\\x80\\xaa\\xe2\\x81\\xa9" of the rates is not a real date'),
        ("a date after tomorrow", good.url("/future.xml"), {}, 1,
         "rates not updated: the date 2099-06-01 of the rates lies in the future"),
        # The path's bytes reach the helper as they are, from the option and the variable.
        ("a path that is not UTF-8", not_utf8_copy, {}, 0, kept_line),
        ("a path that is not UTF-8, from the variable", None,
         {"VANTIRO_RATES_SOURCE": not_utf8_copy}, 0, kept_line),
        ("a missing path that is not UTF-8", os.fsdecode(os.path.join(os.fsencode(root),
                                                                      b"gone-\xfe.xml")), {}, 1,
         "rates not updated: cannot read " + root + "/gone-\\xfe.xml (No such file"),
        ("a date of 200,000 bytes", good.url("/long-date.xml"), {}, 1,
         'rates not updated: the date "7777'),
        ("a code listed twice", good.url("/twice.xml"), {}, 1,
         "rates not updated: the answer is not the expected XML (it lists XYZ\\x0arates of "),
        ("line break in the path", os.path.join(root, "no\nrates of 2026-12-23 from the "
                                                "European Central Bank: 20 updated"), {}, 1,
         "rates not updated: cannot read "),
        ("HTTP 404", good.url("/404"), {}, 1, "rates not updated: the server answered HTTP 404"),
        ("HTTP 500", good.url("/500"), {}, 1, "rates not updated: the server answered HTTP 500"),
        ("redirect to http", good.url("/redirect-http"), {}, 1,
         "rates not updated: the server sent the request on to an address that is not https"),
        ("certificate for another name", other.url("/good.xml"), {}, 1,
         "rates not updated: the certificate of localhost was not accepted"),
        ("unknown authority", good.url("/good.xml"), {"SSL_CERT_FILE": os.path.join(
            certificates, "other.pem")}, 1,
         "rates not updated: the certificate of localhost was not accepted"),
        ("closed port", f"https://127.0.0.1:{ecb_server.closed_port()}/good.xml", {}, 1,
         "rates not updated: the connection to 127.0.0.1 was refused"),
        ("http to another machine", "http://192.0.2.1/eurofxref-daily.xml", {}, 1,
         "rates not updated: http is used only to this machine; 192.0.2.1 needs https"),
        ("unknown scheme", "ftp://127.0.0.1/x.xml", {}, 1,
         "rates not updated: the source ftp://127.0.0.1/x.xml is neither"),
        ("missing file", os.path.join(root, "nothing.xml"), {}, 1,
         "rates not updated: cannot read "),
        ("slow server", good.url("/slow.xml"), {}, 1,
         "rates not updated: timed out: localhost did not send the whole file within 20 s"),
    ]
    runs = []
    for name, source, extra, status, words in cases:
        home, folder = state_folder(root, name.replace(" ", "-"))
        before = read(os.path.join(folder, "VTcur"))
        runs.append((name, status, words, folder, before, start(home, ca_file, source, **extra)))

    for name, status, words, folder, before, process in runs:
        code, out, err, _ = finish(process, 60)
        line = (out if status == 0 else err).strip()
        print(f"{name}: {code} {line}", flush=True)
        check(code == status, f"{name}: exit status {code}, not {status}")
        # splitlines also breaks at a carriage return, the C1 next line and U+2028.
        check(len(line.splitlines()) == 1, f"{name}: not one line: {line!r}")
        check(len(line.encode()) <= 400, f"{name}: a line of {len(line.encode())} bytes")
        check(words in line, f"{name}: {line!r} does not say {words!r}")
        check((err if status == 0 else out) == "", f"{name}: more output: {out!r} {err!r}")
        after = read(os.path.join(folder, "VTcur"))
        record = read(os.path.join(folder, "VTecb"))
        if status == 0:
            check(after is not None and len(after) == 400 and after != before,
                  f"{name}: the rates file was not updated")
            check(after[:16] == before[:16], f"{name}: the rates file's stamp changed")
            check(record is not None and record[:10] == b"2026-12-23",
                  f"{name}: no record of the update")
            # 100 US Dollars are 100 / 1.0427 euros.
            check(euros_for_100_dollars(folder) == "%.9g" % (100 / 1.0427),
                  f"{name}: 100 US Dollars are not {100 / 1.0427:.9g} euros")
        else:
            check(after == before, f"{name}: the rates file changed")
            check(record is None, f"{name}: a record of an update appeared")

    automatic_update_cases(root, ca_file, good)
    record_cases(root, ca_file, good)

    # The options that answer by themselves, without a display.
    env = environment(os.path.join(root, "options"), ca_file)
    for args, status, stream, words in ((["--help"], 0, "out", "--update-rates"),
                                        (["--version"], 0, "out", "vantiro 1.0"),
                                        (["--no-such-option"], 2, "err", "no-such-option"),
                                        (["extra"], 2, "err", "unexpected argument")):
        shown = subprocess.run([VANTIRO, *args], env=env, capture_output=True, timeout=30)
        text = (shown.stdout if stream == "out" else shown.stderr).decode()
        check(shown.returncode == status and words in text,
              f"{' '.join(args)}: {shown.returncode} {text!r}")

    good.stop()
    other.stop()
    mirror.stop()
    subprocess.run(["rm", "-rf", root], check=False)
    if failures:
        print(f"{len(failures)} checks failed", flush=True)
        return 1
    print("all cases passed", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
