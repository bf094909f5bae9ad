"""A loopback HTTPS server with the fixtures of the rates update, and the fixtures as files.

The certificates are made when the server starts, with openssl: a test authority, a server
certificate for localhost and 127.0.0.1, and one for another name. Clients trust the authority
through SSL_CERT_FILE. Every server listens on 127.0.0.1 only, on a port the system picks.
"""

import http.server
import os
import socket
import ssl
import subprocess
import threading
import time

ENVELOPE = (
    '<?xml version="1.0" encoding="UTF-8"?>\n'
    '<gesmes:Envelope xmlns:gesmes="http://www.gesmes.org/xml/2002-08-01" '
    'xmlns="http://www.ecb.int/vocabulary/2002-08-01/eurofxref">\n'
    "\t<gesmes:subject>Reference rates</gesmes:subject>\n"
    "\t<gesmes:Sender>\n\t\t<gesmes:name>European Central Bank</gesmes:name>\n"
    "\t</gesmes:Sender>\n\t<Cube>\n\t\t<Cube time='{date}'>\n{rows}\t\t</Cube>\n\t</Cube>\n"
    "</gesmes:Envelope>\n")

# The bank's currencies on a day, with those Vantiro does not list.
BANK_RATES = [
    ("USD", "1.0427"), ("JPY", "163.54"), ("BGN", "1.9558"), ("CZK", "25.101"),
    ("DKK", "7.4573"), ("GBP", "0.82998"), ("HUF", "410.93"), ("PLN", "4.2700"),
    ("RON", "4.9718"), ("SEK", "11.4900"), ("CHF", "0.9342"), ("ISK", "145.30"),
    ("NOK", "11.8125"), ("TRY", "36.6412"), ("AUD", "1.6705"), ("BRL", "6.4372"),
    ("CAD", "1.4993"), ("CNY", "7.6105"), ("HKD", "8.1001"), ("IDR", "16902.87"),
    ("ILS", "3.8003"), ("INR", "88.7105"), ("KRW", "1512.52"), ("MXN", "21.0391"),
    ("MYR", "4.6778"), ("NZD", "1.8447"), ("PHP", "61.159"), ("SGD", "1.4163"),
    ("THB", "35.701"), ("ZAR", "19.3447"),
]
DATE = "2026-12-23"
HOSTILE_CODE = "XYZ&#10;rates of 2026-12-23 from the European Central Bank: 20 updated"


def envelope(rates, date=DATE):
    rows = "".join(f"\t\t\t<Cube currency='{c}' rate='{r}'/>\n" for c, r in rates)
    return ENVELOPE.format(date=date, rows=rows).encode()


FIXTURES = {
    "/good.xml": envelope(BANK_RATES),
    "/rub.xml": envelope(BANK_RATES + [("RUB", "98.7612")]),
    "/no-usd.xml": envelope([r for r in BANK_RATES if r[0] != "USD"]),
    "/negative.xml": envelope([("USD", "1.0427"), ("JPY", "-163.54")]),
    "/malformed.xml": envelope(BANK_RATES)[:700],
    "/bomb.xml": (b'<?xml version="1.0"?>\n<!DOCTYPE lolz [\n<!ENTITY lol "lol">\n'
                  + b"".join(b'<!ENTITY lol%d "%s">\n' % (i, (b"&lol%d;" % (i - 1) if i > 1
                                                               else b"&lol;") * 10)
                             for i in range(1, 10))
                  + b"]>\n<lolz>&lol9;</lolz>\n"),
    "/big.xml": envelope(BANK_RATES)[:-20] + b"<!--" + b"x" * (300 * 1024) + b"-->\n",
    # Dates that would end the line and start one that reads like a success, or make it huge.
    "/newline-date.xml": envelope(BANK_RATES, date="2026-12-23&#10;rates of 2026-12-23 from "
                                  "the European Central Bank: 20 updated"),
    "/control-date.xml": envelope(BANK_RATES, date="2026-12-23&#13;&#x85;&#x2028;&#9;"),
    # Marks, overrides and isolates that would show the date, or what follows, reversed.
    "/direction-date.xml": envelope(BANK_RATES, date="&#x202e;2026-12-23&#x2066;&#x200f;&#x61c;"
                                    "&#x202a;&#x2069;"),
    "/older.xml": envelope(BANK_RATES, date="2026-12-20"),
    "/future.xml": envelope(BANK_RATES, date="2099-06-01"),
    "/long-date.xml": envelope(BANK_RATES, date="7" * 200000),
    "/twice.xml": envelope(BANK_RATES + [(HOSTILE_CODE, "1")] * 2),
}
# A body as long as /big.xml's without a length: only the program's own count stops it.
UNSIZED_BODY = FIXTURES["/big.xml"]


def make_certificates(folder):
    """Writes ca.pem, localhost.pem/-key.pem and other.pem/-key.pem into folder."""
    def openssl(*args):
        subprocess.run(["openssl", *args], check=True, capture_output=True, cwd=folder)
    openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
            "/CN=Vantiro test authority", "-keyout", "ca-key.pem", "-out", "ca.pem")
    for name, alt in (("localhost", "DNS:localhost,IP:127.0.0.1"),
                      ("other", "DNS:other.example")):
        openssl("req", "-newkey", "rsa:2048", "-nodes", "-subj", f"/CN={alt.split(',')[0][4:]}",
                "-keyout", f"{name}-key.pem", "-out", f"{name}.csr")
        with open(os.path.join(folder, f"{name}.ext"), "w") as ext:
            ext.write(f"subjectAltName={alt}\n")
        openssl("x509", "-req", "-in", f"{name}.csr", "-CA", "ca.pem", "-CAkey", "ca-key.pem",
                "-CAcreateserial", "-days", "2", "-extfile", f"{name}.ext",
                "-out", f"{name}.pem")
    return os.path.join(folder, "ca.pem")


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send_body(self, status, body, content_type="application/xml"):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        path = self.path
        self.server.requests.append(path)
        if path in FIXTURES:
            return self.send_body(200, FIXTURES[path])
        if path in ("/404", "/500"):
            return self.send_body(int(path[1:]), b"<html>error</html>", "text/html")
        if path == "/redirect-http":
            self.send_response(302)
            self.send_header("Location", f"http://127.0.0.1:{self.server.server_port}/good.xml")
            self.send_header("Content-Length", "0")
            self.end_headers()
            return None
        if path == "/unsized.xml":
            # Close-delimited: no Content-Length, the end of the body is the end of the
            # connection.
            self.send_response(200)
            self.send_header("Content-Type", "application/xml")
            self.send_header("Connection", "close")
            self.end_headers()
            self.close_connection = True
            try:
                self.wfile.write(UNSIZED_BODY)
            except OSError:
                pass
            return None
        if path == "/huge-header":
            self.send_response(200)
            self.send_header("X-Filler", "x" * (1024 * 1024))
            self.send_header("Content-Length", "0")
            self.end_headers()
            return None
        if path == "/redirect-https":
            self.send_response(302)
            self.send_header("Location", self.server.https_target)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return None
        if path == "/slow.xml":
            # One byte a second, far longer than any client waits; it ends when the client goes.
            body = FIXTURES["/good.xml"]
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            try:
                for i in range(len(body)):
                    self.wfile.write(body[i:i + 1])
                    self.wfile.flush()
                    if self.server.stopping.wait(1.0):
                        return None
            except OSError:
                pass
            return None
        return self.send_body(404, b"no such fixture", "text/plain")


class QuietServer(http.server.ThreadingHTTPServer):
    """Clients that give up on purpose (the size limit, a cancel) are no error here."""

    daemon_threads = True

    def handle_error(self, request, client_address):
        pass


class Server:
    """One HTTPS server on 127.0.0.1 with the given certificate, in a thread of its own; plain
    http without a certificate (a loopback mirror). `https_target` is where /redirect-https
    sends the request on."""

    def __init__(self, folder, certificate, https_target=""):
        self.httpd = QuietServer(("127.0.0.1", 0), Handler)
        self.httpd.stopping = threading.Event()
        self.httpd.https_target = https_target
        # The paths asked for, in order.
        self.httpd.requests = []
        self.scheme = "http"
        if certificate:
            context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
            context.load_cert_chain(os.path.join(folder, f"{certificate}.pem"),
                                    os.path.join(folder, f"{certificate}-key.pem"))
            self.httpd.socket = context.wrap_socket(self.httpd.socket, server_side=True)
            self.scheme = "https"
        self.port = self.httpd.server_port
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def requests(self):
        return list(self.httpd.requests)

    def url(self, path, host="localhost"):
        return f"{self.scheme}://{host}:{self.port}{path}"

    def stop(self):
        self.httpd.stopping.set()
        self.httpd.shutdown()
        self.httpd.server_close()


def closed_port():
    """A loopback port that nothing listens on (bound once, then closed)."""
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def wait_until(predicate, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if predicate():
            return True
        time.sleep(0.01)
    return predicate()
