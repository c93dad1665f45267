#!/usr/bin/env python3
"""Whole-process cost of vqdialog's commands: CPU time (user + system) of the whole program,
median and minimum of many runs, and the number of shared libraries it loads at start. The runs
have an empty home of their own, so that no user's CUPS settings take part. A command runs with
a warm cache of compiled PPDs (one run made it before the measured ones), or, marked "cold",
with an empty cache folder of its own on every run, so that it compiles the PPD with libcups.

usage: vqdialog-startup.py VQDIALOG [--against OTHER] [--runs R] [--command=ARGS]...
                           [--cold-command=ARGS]...
(commands default to: show, show with a cold cache, show --json, options, --help; --against
runs another build of vqdialog in turn with this one, for a before-and-after comparison on the
same load)
"""
import argparse
import os
import shutil
import statistics
import subprocess
import tempfile


def cpu_seconds(argv, env):
    """Runs argv to its end, output thrown away; the CPU time it took (user + system)."""
    proc = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, env=env)
    _, status, usage = os.wait4(proc.pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        raise SystemExit(f"{' '.join(argv)} failed")
    return usage.ru_utime + usage.ru_stime


def library_count(program, env):
    """The shared libraries the dynamic loader maps for the program (as ldd lists them)."""
    listed = subprocess.run([program], env=dict(env, LD_TRACE_LOADED_OBJECTS="1"),
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    return sum(1 for line in listed.stdout.splitlines() if "=>" in line or "ld-linux" in line)


def label_of(command, cold):
    """How a measured command is labelled."""
    return " ".join(command) + (" (cold cache)" if cold else "")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("vqdialog")
    parser.add_argument("--against", help="another vqdialog to measure in turn with this one")
    parser.add_argument("--runs", type=int, default=40)
    parser.add_argument("--command", action="append", default=[], dest="commands",
                        help="vqdialog's arguments for one measured command, as one string")
    parser.add_argument("--cold-command", action="append", default=[], dest="cold",
                        help="the same, run with an empty cache of compiled PPDs every time")
    args = parser.parse_args()
    # (arguments, cold) pairs.
    commands = [(c.split(), False) for c in args.commands] + [(c.split(), True) for c in args.cold]
    if not commands:
        commands = [(["show"], False), (["show"], True), (["--json", "show"], False),
                    (["options"], False), (["--help"], False)]
    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ, HOME=home, CUPS_SERVER="/nonexistent",
                   XDG_CACHE_HOME=os.path.join(home, "cache"))
        env.pop("LPDEST", None)
        env.pop("PRINTER", None)
        programs = [args.vqdialog] + ([args.against] if args.against else [])
        for program in programs:
            print(f"{program}: {library_count(program, env)} shared libraries")
        print(f"median of {args.runs} runs")
        for program in programs:
            for command, cold in commands:
                if not cold:
                    cpu_seconds([program] + command, env)  # makes the warm cache
        # The programs and commands take turns run by run, so that a spell of load on a shared
        # machine falls on all of them alike.
        taken = {(p, label_of(c, cold)): [] for p in programs for c, cold in commands}
        for _ in range(args.runs):
            for program in programs:
                for command, cold in commands:
                    run_env = env
                    if cold:
                        empty = tempfile.mkdtemp(dir=home)
                        run_env = dict(env, XDG_CACHE_HOME=empty)
                    taken[(program, label_of(command, cold))].append(
                        cpu_seconds([program] + command, run_env))
                    if cold:
                        shutil.rmtree(empty)
        for (program, name), times in taken.items():
            label = name if len(programs) == 1 else f"{name} ({program})"
            print(f"  {label:22s} user+sys median {statistics.median(times) * 1e3:6.1f} ms"
                  f"  (min {min(times) * 1e3:5.1f} ms)")

if __name__ == "__main__":
    main()
