#!/usr/bin/env python3
"""Throughput and peak memory of VQFilter on a large generated PostScript job, in one run
against cat through a pipe (the ceiling) and CUPS's pstops (a peer filter).

usage: filter-throughput.py VQFILTER PPD [--megabytes N] [--runs R] [--keep FILE]
"""
import argparse
import os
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


def generate(path, megabytes):
    target = megabytes * 1024 * 1024
    with open(path, "w") as job:
        job.write("%!PS-Adobe-3.0\n%%BeginProlog\n/ESPrs { rectstroke } bind def\n%%EndProlog\n")
        block = "".join(PAGE.format(n=n) for n in range(1, 201))
        written = 0
        while written < target:
            job.write(block)
            written += len(block)
    return os.path.getsize(path)


def measure(argv, env=None):
    """Runs argv with stdout drained through a pipe; returns (seconds, peak RSS KiB, bytes).
    The peak is read by GNU time, so that it is the program's own and not this script's."""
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
    proc.wait()
    reader.join()
    seconds = time.perf_counter() - start
    rss = int(rss_file.read().split()[-1])
    return seconds, rss, count[0]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("vqfilter")
    parser.add_argument("ppd")
    parser.add_argument("--megabytes", type=int, default=300)
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as folder:
        job = os.path.join(folder, "job.ps")
        size = generate(job, args.megabytes)
        env = dict(os.environ, PPD=os.path.abspath(args.ppd))
        programs = [
            ("cat (pipe)", ["cat", job], None),
            ("VQFilter", [args.vqfilter, "1", "user", "title", "1", "", job], env),
            ("pstops", ["/usr/lib/cups/filter/pstops", "1", "user", "title", "1", "", job], env),
        ]
        results = {}
        for name, argv, run_env in programs:
            if not os.path.exists(argv[0]) and argv[0] != "cat":
                print(f"{name:12s} not installed, skipped")
                continue
            best = min(measure(argv, run_env) for _ in range(args.runs))
            results[name] = best
            seconds, rss, out_bytes = best
            print(f"{name:12s} {size / seconds / 1e6:9.1f} MB/s  peak RSS {rss / 1024:7.1f} MiB"
                  f"  ({out_bytes} bytes out, best of {args.runs})")
        if "VQFilter" in results and "cat (pipe)" in results:
            ratio = results["cat (pipe)"][0] / results["VQFilter"][0]
            print(f"VQFilter throughput / cat throughput = {ratio:.2f}")
        if "VQFilter" in results and "pstops" in results:
            ratio = results["pstops"][0] / results["VQFilter"][0]
            print(f"VQFilter throughput / pstops throughput = {ratio:.2f}")
        print(f"job size {size / 1e6:.1f} MB")


if __name__ == "__main__":
    main()
