#!/usr/bin/env python3
"""Whole-process benchmark of the Printer Application: a small job and a 10 MB job from
submission (ipptool Print-Job) to its whole stream written, beside the same jobs
through the tests' throw-away CUPS scheduler (pstops + VQFilter) and VQFilter alone; and the app's
resident memory idle and after many jobs. Median of RUNS runs each.

Then N concurrent clients (1, 8, 32), each sending small jobs back to back on a connection of its
own: jobs per second, the 50th and 99th percentile of submission to whole stream, and the server's
CPU per job, for the app and for the CUPS queue; and the app's CPU per job over 10,000 jobs
(per 1,000), which stays flat when the job history is bounded.

Usage: printer-app-bench.py APP VQFILTER PPD SOURCE_DIR [RUNS] [HISTORY_JOBS]"""
import http.client
import os
import struct
import threading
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
HISTORY_JOBS = int(sys.argv[6]) if len(sys.argv) > 6 else 10000
CLIENTS = (1, 8, 32)
JOBS_PER_RUN = 64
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


def ipp_attr(tag, name, value):
    return struct.pack(">bH", tag, len(name)) + name + struct.pack(">H", len(value)) + value


def print_job(conn, path, uri, name, document):
    """One Print-Job of document on the open connection conn; the job's id (0 when refused)."""
    body = (struct.pack(">bbHI", 2, 0, 0x0002, 1) + b"\x01"
            + ipp_attr(0x47, b"attributes-charset", b"utf-8")
            + ipp_attr(0x48, b"attributes-natural-language", b"en")
            + ipp_attr(0x45, b"printer-uri", uri.encode())
            + ipp_attr(0x42, b"requesting-user-name", b"bench")
            + ipp_attr(0x42, b"job-name", name.encode())
            + ipp_attr(0x49, b"document-format", b"application/postscript") + b"\x03" + document)
    conn.request("POST", path, body, {"Content-Type": "application/ipp"})
    answer = conn.getresponse().read()
    at = answer.find(b"\x21\x00\x06job-id\x00\x04")
    if answer[2:4] != b"\x00\x00" or at < 0:
        return 0
    return struct.unpack(">i", answer[at + 11:at + 15])[0]


def tree_cpu(pid):
    """CPU seconds of process pid and all its descendants, with their waited-for children."""
    ticks = os.sysconf("SC_CLK_TCK")
    children, cpu = {}, {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        children.setdefault(int(fields[1]), []).append(int(entry))
        cpu[int(entry)] = sum(int(x) for x in fields[11:15]) / ticks
    total, todo = 0.0, [pid]
    while todo:
        p = todo.pop()
        total += cpu.get(p, 0.0)
        todo.extend(children.get(p, []))
    return total


class StreamWatch:
    """Watches a folder for whole streams: when each file's size has stopped growing."""

    def __init__(self, folder):
        self.folder, self.done, self.sizes = folder, {}, {}
        self.running = True
        self.thread = threading.Thread(target=self.run, daemon=True)
        self.thread.start()

    def run(self):
        while self.running:
            now = time.perf_counter()
            for entry in os.scandir(self.folder):
                # CUPS's backend writes NAME.part and renames it when done.
                if entry.name in self.done or entry.name.endswith(".part"):
                    continue
                try:
                    size = entry.stat().st_size
                except FileNotFoundError:
                    continue
                if size > 0 and self.sizes.get(entry.name) == size:
                    self.done[entry.name] = now
                self.sizes[entry.name] = size
            time.sleep(0.002)

    def stop(self):
        self.running = False
        self.thread.join()


def concurrent_run(host, port, path, uri, folder, file_of, clients, jobs, server_pid, document):
    """clients threads send jobs small jobs in all, back to back; jobs/s, p50, p99 (s), CPU/job."""
    watch = StreamWatch(folder)
    submitted, lock = {}, threading.Lock()
    per_client = max(1, jobs // clients)

    def client(c):
        conn = http.client.HTTPConnection(host, port, timeout=120)
        for i in range(per_client):
            name = "n%d-c%d-j%d" % (clients, c, i)
            start = time.perf_counter()
            job_id = print_job(conn, path, uri, name, document)
            with lock:
                submitted[file_of(name, job_id)] = start
        conn.close()

    cpu_before = tree_cpu(server_pid)
    first = time.perf_counter()
    threads = [threading.Thread(target=client, args=(c,)) for c in range(clients)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    end = time.time() + 300
    while time.time() < end and any(f not in watch.done for f in submitted):
        time.sleep(0.01)
    watch.stop()
    cpu = tree_cpu(server_pid) - cpu_before
    latencies = sorted(watch.done[f] - s for f, s in submitted.items() if f in watch.done)
    whole = len(latencies)
    last = max(watch.done[f] for f in submitted if f in watch.done)
    p = lambda q: latencies[min(len(latencies) - 1, int(q * len(latencies)))]
    return {"jobs": len(submitted), "whole": whole, "jobs/s": whole / (last - first),
            "p50": p(0.50), "p99": p(0.99), "cpu/job": cpu / max(1, whole)}


def print_concurrency(label, rows):
    for clients, r in rows:
        print("%-10s N=%-3d %3d/%3d streams whole  %6.1f jobs/s  p50 %.3f s  p99 %.3f s  "
              "CPU %.1f ms/job" % (label, clients, r["whole"], r["jobs"], r["jobs/s"], r["p50"],
                                   r["p99"], 1000 * r["cpu/job"]))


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
        document = open(small, "rb").read()
        for old in os.listdir(out):
            os.remove(os.path.join(out, old))
        app_rows = [(n, concurrent_run("127.0.0.1", port, "/ipp/print/bench", uri, out,
                                       lambda name, job_id: name + ".prn", n, JOBS_PER_RUN,
                                       server.pid, document)) for n in CLIENTS]
        # The cost of a job as jobs go by: CPU per job in each thousand of HISTORY_JOBS.
        history = []
        conn = http.client.HTTPConnection("127.0.0.1", port, timeout=120)
        block = max(1, HISTORY_JOBS // 10)
        for b in range(HISTORY_JOBS // block):
            for old in os.listdir(out):
                os.remove(os.path.join(out, old))
            cpu_before, start = tree_cpu(server.pid), time.perf_counter()
            for i in range(block):
                print_job(conn, "/ipp/print/bench", uri, "h%d" % (b * block + i), document)
            while len(os.listdir(out)) < block and time.perf_counter() - start < 600:
                time.sleep(0.02)
            history.append(((b + 1) * block, (tree_cpu(server.pid) - cpu_before) / block,
                            block / (time.perf_counter() - start)))
        conn.close()
        results["app memory after %d more jobs (KiB)" % HISTORY_JOBS] = rss_kib(server.pid)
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
        document = open(small, "rb").read()
        cups_rows = [(n, concurrent_run("127.0.0.1", cups_port, "/printers/bench", uri, cups_out,
                                        lambda name, job_id: "job-%d.prn" % job_id, n,
                                        JOBS_PER_RUN, cupsd.pid, document)) for n in CLIENTS]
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
    print("\n%d small jobs per run, sent back to back by N clients:" % JOBS_PER_RUN)
    print_concurrency("the app", app_rows)
    print_concurrency("CUPS", cups_rows)
    print("\nThe app's CPU per job as jobs go by:")
    for jobs, cpu, rate in history:
        print("  after %5d jobs: %.1f ms/job, %.1f jobs/s" % (jobs, 1000 * cpu, rate))
    shutil.rmtree(work, ignore_errors=True)


main()
