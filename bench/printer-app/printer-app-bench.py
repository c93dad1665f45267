#!/usr/bin/env python3
"""Whole-process benchmark of the Printer Application: a small job and a 10 MB job from
submission (ipptool Print-Job) to its whole stream written, beside the same jobs
through the tests' throw-away CUPS scheduler (pstops + VQFilter) and VQFilter alone; and the app's
resident memory idle and after many jobs. Median of RUNS runs each.

Usage: printer-app-bench.py APP VQFILTER PPD SOURCE_DIR [RUNS]"""
import os
import pwd
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
import time

APP, VQFILTER, PPD, SOURCE = sys.argv[1:5]
RUNS = int(sys.argv[5]) if len(sys.argv) > 5 else 5
AS_ROOT = os.geteuid() == 0

SMALL = (b"%!PS-Adobe-3.0\n%%Pages: 1\n%%EndComments\n%%BeginSetup\n%%EndSetup\n"
         b"%%Page: 1 1\n72 72 moveto 200 200 lineto stroke\nshowpage\n%%EOF\n")


def big_job(size):
    page = b"".join(b"%d %d moveto (line of text on the page) show\n" % (72, 72 + i % 700)
                    for i in range(200))
    body, pages = [], 0
    while sum(map(len, body)) < size:
        pages += 1
        body.append(b"%%%%Page: %d %d\n/Helvetica findfont 10 scalefont setfont\n" % (pages, pages)
                    + page + b"showpage\n")
    return (b"%!PS-Adobe-3.0\n%%Pages: " + str(pages).encode() + b"\n%%EndComments\n"
            b"%%BeginSetup\n%%EndSetup\n" + b"".join(body) + b"%%EOF\n")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_port(port, seconds=20):
    end = time.time() + seconds
    while time.time() < end:
        with socket.socket() as s:
            if s.connect_ex(("127.0.0.1", port)) == 0:
                return True
        time.sleep(0.05)
    return False


def give(path, user):
    if AS_ROOT:
        pw = pwd.getpwnam(user)
        os.chown(path, pw.pw_uid, pw.pw_gid)


def wait_file(path, seconds=120):
    """Waits until path (or, for a folder, the one file in it) exists with a size that has
    stopped changing."""
    end, last = time.time() + seconds, -1
    folder = os.path.isdir(path)
    while time.time() < end:
        if folder:
            names = os.listdir(path)
            path_now = os.path.join(path, names[0]) if len(names) == 1 else None
        else:
            path_now = path if os.path.exists(path) else None
        if path_now:
            size = os.path.getsize(path_now)
            if size > 0 and size == last:
                return True
            last = size
        time.sleep(0.01)
    return False


def submit_and_wait(uri, document, done):
    """Seconds from Print-Job to the job's whole stream on disk (written, and no longer growing
    for 10 ms)."""
    start = time.perf_counter()
    subprocess.run(["ipptool", "-f", document, "-d", "filetype=application/postscript", uri,
                    "/usr/share/cups/ipptool/print-job.test"],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    ok = done()
    elapsed = time.perf_counter() - start
    if not ok:
        raise RuntimeError("the job's stream did not appear")
    return elapsed


def rss_kib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def main():
    work = tempfile.mkdtemp(prefix="vq-app-bench-")
    os.chmod(work, 0o755)
    small = os.path.join(work, "small.ps")
    big = os.path.join(work, "big.ps")
    with open(small, "wb") as f:
        f.write(SMALL)
    with open(big, "wb") as f:
        f.write(big_job(10 * 1024 * 1024))
    os.chmod(small, 0o644)
    os.chmod(big, 0o644)
    results = {}

    # The app, as an ordinary user in a home of its own.
    home, out = os.path.join(work, "home"), os.path.join(work, "out")
    os.makedirs(os.path.join(home, "tmp"))
    os.makedirs(out)
    for p in (home, os.path.join(home, "tmp"), out):
        give(p, "nobody")
    env = dict(os.environ, HOME=home, TMPDIR=os.path.join(home, "tmp"))
    env.pop("XDG_CONFIG_HOME", None)
    prefix = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"] if AS_ROOT else []
    port = free_port()
    server = subprocess.Popen(prefix + [APP, "server", "-o", "listen-hostname=127.0.0.1", "-o",
                                        "server-port=%d" % port, "-o", "log-level=warn"], env=env)
    try:
        if not wait_port(port):
            raise RuntimeError("the app did not start")
        subprocess.run(prefix + [APP, "add", "-d", "bench", "-m", "orvane-t4410", "-v",
                                 "file://%s?ext=prn" % out], env=env, check=True)
        uri = "ipp://127.0.0.1:%d/ipp/print/bench" % port
        time.sleep(0.5)
        results["app memory idle (KiB)"] = rss_kib(server.pid)
        for name, doc in (("small", small), ("10 MB", big)):
            times = []
            for _ in range(RUNS):
                for old in os.listdir(out):
                    os.remove(os.path.join(out, old))
                times.append(submit_and_wait(uri, doc, lambda: wait_file(out)))
            results["app, %s job (s)" % name] = statistics.median(times)
        for _ in range(100):
            subprocess.run(["ipptool", "-f", small, "-d", "filetype=application/postscript", uri,
                            "/usr/share/cups/ipptool/print-job.test"],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(2)
        results["app memory after 100 more jobs (KiB)"] = rss_kib(server.pid)
    finally:
        subprocess.run(prefix + [APP, "shutdown"], env=env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        try:
            server.wait(timeout=10)
        except subprocess.TimeoutExpired:
            server.kill()

    # The same jobs through the tests' CUPS scheduler: pstops, then VQFilter, to a file backend.
    cups_dir, cups_out = os.path.join(work, "cups"), os.path.join(work, "cups-out")
    os.makedirs(cups_out)
    give(cups_out, "lp")
    cups_port = free_port()
    cupsd = subprocess.Popen([os.path.join(SOURCE, "scripts", "cupsd-sandbox.sh"), "--dir",
                              cups_dir, "--port", str(cups_port), "--filter", VQFILTER,
                              "--backend", os.path.join(SOURCE, "tests", "e2e", "cups", "data",
                                                        "vqfile")],
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        if not wait_port(cups_port):
            raise RuntimeError("cupsd did not start")
        server_name = "127.0.0.1:%d" % cups_port
        subprocess.run(["lpadmin", "-h", server_name, "-p", "bench", "-E", "-v",
                        "vqfile:" + cups_out, "-P", PPD], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        uri = "ipp://%s/printers/bench" % server_name
        job = [0]
        for name, doc in (("small", small), ("10 MB", big)):
            times = []
            for _ in range(RUNS):
                job[0] += 1
                target = os.path.join(cups_out, "job-%d.prn" % job[0])
                times.append(submit_and_wait(uri, doc, lambda t=target: wait_file(t)))
            results["CUPS (pstops + VQFilter), %s job (s)" % name] = statistics.median(times)
    finally:
        cupsd.terminate()
        cupsd.wait(timeout=20)

    # VQFilter alone on the same files.
    for name, doc in (("small", small), ("10 MB", big)):
        times = []
        for _ in range(RUNS):
            start = time.perf_counter()
            subprocess.run([VQFILTER, "1", "bench", "bench", "1", "", doc], check=True,
                           env=dict(os.environ, PPD=PPD), stdout=subprocess.DEVNULL)
            times.append(time.perf_counter() - start)
        results["VQFilter alone, %s job (s)" % name] = statistics.median(times)

    for key, value in results.items():
        print("%-45s %s" % (key, ("%.3f" % value) if isinstance(value, float) else value))
    shutil.rmtree(work, ignore_errors=True)


main()
