#!/usr/bin/env python3
"""Whole-process cost of vqdialog's commands: CPU time (user + system) of the whole program,
median and minimum of many runs, and the number of shared libraries it loads. Each run has its
own empty home, so that no user's CUPS settings take part.

usage: vqdialog-startup.py VQDIALOG [--runs R] [COMMAND ...]
(commands default to: show, show --json, options, --help)
"""
import argparse
import os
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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("vqdialog")
    parser.add_argument("--runs", type=int, default=40)
    parser.add_argument("commands", nargs="*")
    args = parser.parse_args()
    commands = [c.split() for c in args.commands] or [["show"], ["--json", "show"], ["options"],
                                                        ["--help"]]
    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ, HOME=home, CUPS_SERVER="/nonexistent")
        env.pop("LPDEST", None)
        env.pop("PRINTER", None)
        print(f"{args.vqdialog}: {library_count(args.vqdialog, env)} shared libraries; "
              f"median of {args.runs} runs")
        # The commands take turns run by run, so that a spell of load on a shared machine falls
        # on all of them alike.
        taken = {" ".join(c): [] for c in commands}
        for _ in range(args.runs):
            for command in commands:
                taken[" ".join(command)].append(cpu_seconds([args.vqdialog] + command, env))
        for name, times in taken.items():
            print(f"  {name:16s} user+sys median {statistics.median(times) * 1e3:6.1f} ms"
                  f"  (min {min(times) * 1e3:5.1f} ms)")


if __name__ == "__main__":
    main()
