#!/usr/bin/env python3
"""A stand-in for SimBrief's fetch of the latest flight plan, for the tests only.

    simbrief_server.py [--wine-trust HELPER] -- COMMAND [ARGS...]

Makes a certificate authority of its own with openssl in a fresh temporary folder, serves HTTPS with a
certificate it signed (and a second server with a certificate it did not sign, and one of plain HTTP)
on 127.0.0.1 only, runs COMMAND with the servers' ports and the authority's file in its environment,
and stops everything when COMMAND ends. Its exit status is COMMAND's.

With --wine-trust, COMMAND runs in a Wine prefix of its own, made in the same temporary folder, whose
root store HELPER (a Windows program) has added the authority to first; no other prefix trusts it.

Answers at /api/xml.fetcher.php, by the query as SimBrief takes it:
  userid=1001           200, the plan in kg            username=lbpilot   200, the plan in lb
  userid=999999         400, "Error: Unknown UserID"   username=noplan    400, "Error: No flight plan ..."
  username=slow         nothing for 20 s               username=cut       half an answer, then the end
  username=huge         more than 20 MB, no length     username=announced a length over 20 MB
  username=downgrade    302 to the plain HTTP server   username=html      200, an HTML page
  username=text         200, a plain text              username=broken    500, an HTML page
Anything else gets SimBrief's unknown-user answer.

Every loop here is bounded: the servers stop after 10 minutes or 1000 requests, whichever comes first,
and no answer takes longer than 20 s.
"""
import http.server
import os
import shutil
import socket
import ssl
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
PLANS = os.path.join(HERE, "..", "plan", "fixtures")
ANSWERS = os.path.join(HERE, "answers")
LIFETIME_SECONDS = 600
MOST_REQUESTS = 1000
SLOW_SECONDS = 20
MB = 1024 * 1024


def run(*command, **kwargs):
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **kwargs)


def make_certificates(folder):
    """The authority, a server certificate it signs for 127.0.0.1 and localhost, and a rogue one."""
    def path(name):
        return os.path.join(folder, name)
    run("openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
        "-keyout", path("authority.key"), "-out", path("authority.pem"),
        "-subj", "/CN=Pimalorvesta test authority",
        "-addext", "basicConstraints=critical,CA:TRUE",
        "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    with open(path("server.ext"), "w") as ext:
        ext.write("subjectAltName=DNS:localhost,IP:127.0.0.1\n"
                  "basicConstraints=CA:FALSE\n"
                  "keyUsage=critical,digitalSignature,keyEncipherment\n"
                  "extendedKeyUsage=serverAuth\n")
    run("openssl", "req", "-newkey", "rsa:2048", "-nodes", "-keyout", path("server.key"),
        "-out", path("server.csr"), "-subj", "/CN=localhost")
    run("openssl", "x509", "-req", "-in", path("server.csr"), "-CA", path("authority.pem"),
        "-CAkey", path("authority.key"), "-CAcreateserial", "-days", "2",
        "-extfile", path("server.ext"), "-out", path("server.pem"))
    # The same names, but signed by nobody the tests trust.
    run("openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
        "-keyout", path("rogue.key"), "-out", path("rogue.pem"), "-subj", "/CN=localhost",
        "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1")
    run("openssl", "x509", "-in", path("authority.pem"), "-outform", "der", "-out", path("authority.der"))


class Counter:
    def __init__(self):
        self.lock = threading.Lock()
        self.count = 0

    def take(self):
        with self.lock:
            self.count += 1
            return self.count <= MOST_REQUESTS


REQUESTS = Counter()
PLAIN_PORT = [0]


def read(folder, name):
    with open(os.path.join(folder, name), "rb") as f:
        return f.read()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):
        pass

    def answer(self, status, body, content_type="application/xml"):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        self.close_connection = True
        if not REQUESTS.take():
            return
        url = urllib.parse.urlsplit(self.path)
        if url.path != "/api/xml.fetcher.php":
            self.answer(404, b"<html><body>Not found</body></html>", "text/html")
            return
        query = dict(urllib.parse.parse_qsl(url.query))
        key = "userid=" + query["userid"] if "userid" in query else "username=" + query.get("username", "")
        if key == "userid=1001":
            self.answer(200, read(PLANS, "ofp-kgs.xml"))
        elif key == "username=lbpilot":
            self.answer(200, read(PLANS, "ofp-lbs.xml"))
        elif key == "username=noplan":
            self.answer(400, read(ANSWERS, "no-plan.xml"))
        elif key == "username=slow":
            deadline = time.monotonic() + SLOW_SECONDS
            while time.monotonic() < deadline:
                time.sleep(0.1)
            self.answer(200, read(PLANS, "ofp-kgs.xml"))
        elif key == "username=cut":
            body = read(PLANS, "ofp-kgs.xml")
            self.send_response(200)
            self.send_header("Content-Type", "application/xml")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body[: len(body) // 2])
            self.wfile.flush()
            # The connection ends without TLS's own closing message, as a broken line ends it.
            self.connection.shutdown(socket.SHUT_RDWR)
        elif key == "username=huge":
            self.send_response(200)
            self.send_header("Content-Type", "application/xml")
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            chunk = b"<OFP>" + b" " * (MB - 5)
            for _ in range(22):
                try:
                    self.wfile.write(b"%x\r\n%s\r\n" % (len(chunk), chunk))
                except OSError:
                    return
            self.wfile.write(b"0\r\n\r\n")
        elif key == "username=announced":
            self.send_response(200)
            self.send_header("Content-Type", "application/xml")
            self.send_header("Content-Length", str(21 * MB))
            self.end_headers()
            try:
                self.wfile.write(b"<OFP>" + b" " * (MB - 5))
            except OSError:
                pass
        elif key == "username=downgrade":
            self.send_response(302)
            self.send_header("Location",
                             "http://127.0.0.1:%d/api/xml.fetcher.php?userid=1001" % PLAIN_PORT[0])
            self.send_header("Content-Length", "0")
            self.end_headers()
        elif key == "username=html":
            self.answer(200, b"<!DOCTYPE html>\n<html><head><title>SimBrief</title></head>"
                             b"<body>Down for maintenance</body></html>", "text/html")
        elif key == "username=text":
            self.answer(200, b"Service temporarily unavailable", "text/plain")
        elif key == "username=broken":
            self.answer(500, b"<html><body><h1>500 Internal Server Error</h1></body></html>", "text/html")
        else:
            self.answer(400, read(ANSWERS, "unknown-user.xml"))


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    # No answer may hold a test up: a client that says nothing is dropped.
    timeout = SLOW_SECONDS + 5


def serve(certificate=None, key=None):
    server = Server(("127.0.0.1", 0), Handler)
    if certificate:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.minimum_version = ssl.TLSVersion.TLSv1_2
        context.load_cert_chain(certificate, key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, kwargs={"poll_interval": 0.2}, daemon=True).start()
    return server


def closed_port():
    probe = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    probe.bind(("127.0.0.1", 0))
    port = probe.getsockname()[1]
    probe.close()
    return port


def main():
    arguments = sys.argv[1:]
    helper = None
    if arguments[:1] == ["--wine-trust"]:
        helper = arguments[1]
        arguments = arguments[2:]
    if arguments[:1] != ["--"] or len(arguments) < 2:
        sys.exit(__doc__)
    command = arguments[1:]

    folder = tempfile.mkdtemp(prefix="simbrief-server-")
    try:
        make_certificates(folder)
        trusted = serve(os.path.join(folder, "server.pem"), os.path.join(folder, "server.key"))
        rogue = serve(os.path.join(folder, "rogue.pem"), os.path.join(folder, "rogue.key"))
        plain = serve()
        PLAIN_PORT[0] = plain.server_address[1]
        environment = dict(os.environ)
        environment.update({
            "PIMALORVESTA_TEST_HTTPS_PORT": str(trusted.server_address[1]),
            "PIMALORVESTA_TEST_ROGUE_HTTPS_PORT": str(rogue.server_address[1]),
            "PIMALORVESTA_TEST_PLAIN_HTTP_PORT": str(PLAIN_PORT[0]),
            "PIMALORVESTA_TEST_CLOSED_PORT": str(closed_port()),
            "PIMALORVESTA_TEST_AUTHORITY": os.path.join(folder, "authority.pem"),
        })
        wine_server = None
        if helper:
            # A prefix of this run's own, so that only it trusts the authority.
            environment["WINEPREFIX"] = os.path.join(folder, "wine-prefix")
            environment.pop("PIMALORVESTA_TEST_AUTHORITY")
            wine = command[0] if command[0].endswith("run-under-wine.sh") else None
            trust = (command[:3] if wine else []) + [helper, os.path.join(folder, "authority.der")]
            subprocess.run(trust, env=environment, check=True, timeout=300)
            wine_server = os.path.join(os.path.dirname(command[1]), "wineserver") if wine else None
        try:
            child = subprocess.Popen(command, env=environment)
            try:
                status = child.wait(timeout=LIFETIME_SECONDS)
            except subprocess.TimeoutExpired:
                child.kill()
                child.wait()
                print("simbrief_server.py: the tests took more than %d s" % LIFETIME_SECONDS, file=sys.stderr)
                status = 1
        finally:
            if wine_server:
                subprocess.run([wine_server, "-k"], env=environment, timeout=60)
        for server in (trusted, rogue, plain):
            server.shutdown()
        return status
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
