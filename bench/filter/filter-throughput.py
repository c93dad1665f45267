#!/usr/bin/env python3
"""Whole-process cost of VQFilter on a large generated PostScript job, side by side with cat
through a pipe (the ceiling) and CUPS's pstops (a peer filter): CPU time (user + system) and
throughput, median of several runs, and peak memory. Every program's output goes into a pipe
that this script drains.

usage: filter-throughput.py VQFILTER PPD [--megabytes N | --pages N] [--runs R] [--job FILE]

--pages 1 measures what a small job costs: mostly the start of the program.
"""
import argparse
import os
import statistics
import subprocess
import tempfile
import threading
import time

PAGE = (
    "%%Page: {n} {n}\n"
    "gsave\n"
    "28 421 translate 0.70 0.70 scale\n"
    "0 0 595 842 ESPrs\n"
    "/Helvetica findfont 12 scalefont setfont\n"
    + "".join("72 {y} moveto (Line {y} of a page of text in the job) show\n".format(y=y)
              for y in range(72, 770, 14))
    + "grestore\nshowpage\n"
)


def generate(path, megabytes, pages=None):
    target = megabytes * 1024 * 1024
    with open(path, "w") as job:
        job.write("%!PS-Adobe-3.0\n%%BeginProlog\n/ESPrs { rectstroke } bind def\n%%EndProlog\n")
        if pages is not None:
            job.write("".join(PAGE.format(n=n) for n in range(1, pages + 1)) + "%%EOF\n")
            return os.path.getsize(path)
        block = "".join(PAGE.format(n=n) for n in range(1, 201))
        written = 0
        while written < target:
            job.write(block)
            written += len(block)
    return os.path.getsize(path)


def measure(argv, env=None):
    """Runs argv with stdout drained through a pipe. Returns (wall seconds, CPU seconds (user +
    system), peak RSS KiB, bytes out). GNU time runs the program, so that the peak is the
    program's own and not that of this script's forked copy; the CPU time is that of GNU time
    and the program it waited for (GNU time's own share is well under a millisecond)."""
    rss_file = tempfile.NamedTemporaryFile(mode="r")
    start = time.perf_counter()
    proc = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", rss_file.name] + argv,
                            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, env=env)
    count = [0]

    def drain():
        while True:
            chunk = proc.stdout.read1(1 << 20)
            if not chunk:
                break
            count[0] += len(chunk)

    reader = threading.Thread(target=drain)
    reader.start()
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = os.waitstatus_to_exitcode(status)
    reader.join()
    proc.stdout.close()
    seconds = time.perf_counter() - start
    rss = int(rss_file.read().split()[-1])
    return seconds, usage.ru_utime + usage.ru_stime, rss, count[0]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("vqfilter")
    parser.add_argument("ppd")
    parser.add_argument("--megabytes", type=int, default=200)
    parser.add_argument("--pages", type=int, help="a job of that many pages instead")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--job", help="use this job instead of generating one")
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as folder:
        job = args.job or os.path.join(folder, "job.ps")
        size = os.path.getsize(job) if args.job else generate(job, args.megabytes, args.pages)
        env = dict(os.environ, PPD=os.path.abspath(args.ppd))
        programs = [
            ("cat", ["cat", job], None),
            ("VQFilter", [args.vqfilter, "1", "user", "title", "1", "", job], env),
            ("pstops", ["/usr/lib/cups/filter/pstops", "1", "user", "title", "1", "", job], env),
        ]
        programs = [p for p in programs if p[0] != "pstops" or os.path.exists(p[1][0])]
        print(f"job size {size / 1e6:.1f} MB, median of {args.runs} runs, output into a pipe")
        # The programs take turns run by run, so that a spell of load on a shared machine falls
        # on all of them alike; the median drops the odd slow run.
        runs = {name: [] for name, _, _ in programs}
        for _ in range(args.runs):
            for name, argv, run_env in programs:
                runs[name].append(measure(argv, run_env))
        cpu = {}
        for name, taken in runs.items():
            wall = statistics.median(r[0] for r in taken)
            cpu[name] = statistics.median(r[1] for r in taken)
            rss = max(r[2] for r in taken)
            print(f"{name:9s} user+sys {cpu[name] * 1e3:8.1f} ms (min {min(r[1] for r in taken) * 1e3:.1f})"
                  f"  {size / wall / 1e6:8.1f} MB/s  peak RSS {rss / 1024:6.1f} MiB"
                  f"  {taken[0][3]} bytes out")
        if "VQFilter" in cpu and "cat" in cpu:
            print(f"VQFilter CPU / cat CPU = {cpu['VQFilter'] / cpu['cat']:.2f}")
        if "VQFilter" in cpu and "pstops" in cpu:
            print(f"VQFilter CPU / pstops CPU = {cpu['VQFilter'] / cpu['pstops']:.2f}")


if __name__ == "__main__":
    main()
