#!/usr/bin/env python3
"""Throughput of a scripted session: DATES random dates (years 1 to 9999),
each answered "y", the last "n", read from a regular file, the output written
to a regular file. The times of:

  weekday     the program
  baseline    the same dialogue on synced standard streams, flushed per name
  date -f     GNU date naming the same dates from ISO text
  cat         cat moving the session's input and output bytes (the floor)
  .. > null   the program and cat again, each writing to /dev/null, where
              no file's pages cost the kernel time
  floor       bench/Floor.cpp, a throwaway that writes the program's bytes
              for this session alone, as fast as it could be made (AVX2),
              to /dev/null, and its output checked against the program's

The program and cat (and the program and the floor) run in turn, 15 rounds:
each one's best time counts, and the ratio of their times is the median of
the rounds' ratios, so that a busy
spell of the machine falls on both alike; the slow baseline and date -f count
their best of three. Then one date per process, as a script that calls the
program once a date meets it: the program, date -f, cat and /usr/bin/true each spawned
directly (no shell) on a file of one date, its output to /dev/null, in turn
in 15 blocks of 200 spawns; the median of the blocks' ratios counts. And the
program's peak memory (GNU time's maximum resident set) on sessions of 10
and of 10 * DATES dates.

Usage: Throughput_bench.py WEEKDAY BASELINE [FLOOR] [DATES]  (no floor row
without FLOOR, or where the processor has no AVX2 or BMI1)"""

import datetime
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def session(count, seed=1):
    rng = random.Random(seed)
    dates = []
    for _ in range(count):
        year = rng.randint(1, 9999)
        month = rng.randint(1, 12)
        day = rng.randint(1, 28)
        dates.append(datetime.date(year, month, day))
    text = "".join(f"{d.month} {d.day} {d.year}\ny\n" for d in dates)
    return dates, text[:-2] + "n\n"


def run(argv, stdin_path, stdout_path):
    """Seconds of wall time of one run."""
    with open(stdin_path, "rb") as stdin, open(stdout_path, "wb") as stdout:
        start = time.perf_counter()
        subprocess.run(argv, stdin=stdin, stdout=stdout, check=True)
        return time.perf_counter() - start


def peak_kib(argv, stdin_path):
    """Peak resident memory of one run, as GNU time measures it: a child of
    this large process would count the memory it shared with it."""
    with tempfile.NamedTemporaryFile() as report, open(stdin_path, "rb") as stdin:
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report.name] + argv, stdin=stdin,
                       stdout=subprocess.DEVNULL, check=True)
        return int(report.read().split()[-1])


def best(argv, stdin_path, stdout_path, runs=3):
    return min(run(argv, stdin_path, stdout_path) for _ in range(runs))


def rounds_of(commands, rounds=15):
    """The times of each (argv, stdin, stdout), run in turn in each round,
    so that a busy spell of the machine falls on all of them alike: a list
    of the rounds' times for each command."""
    times = [[] for _ in commands]
    for _ in range(rounds):
        for i, command in enumerate(commands):
            times[i].append(run(*command))
    return times


def spawns(argv, stdin_path, count):
    """Seconds of wall time of `count` runs of argv, each spawned directly
    (no shell, no Python in between), with LANG=C.UTF-8, stdin_path as its standard input
    and /dev/null as its standard output, and waited for."""
    program = shutil.which(argv[0])
    env = dict(os.environ, LANG="C.UTF-8")
    null = os.open(os.devnull, os.O_WRONLY)
    try:
        start = time.perf_counter()
        for _ in range(count):
            stdin = os.open(stdin_path, os.O_RDONLY)
            pid = os.posix_spawn(program, argv, env,
                                 file_actions=[(os.POSIX_SPAWN_DUP2, stdin, 0),
                                               (os.POSIX_SPAWN_DUP2, null, 1)])
            os.close(stdin)
            _, status = os.waitpid(pid, 0)
            if status != 0:
                sys.exit(f"{argv[0]} failed on one date: wait status {status}")
        return time.perf_counter() - start
    finally:
        os.close(null)


def spawn_blocks(commands, blocks=15, count=200):
    """For each (argv, stdin), the times of `blocks` blocks of `count`
    spawns, the commands' blocks in turn."""
    times = [[] for _ in commands]
    for _ in range(blocks):
        for i, (argv, stdin_path) in enumerate(commands):
            times[i].append(spawns(argv, stdin_path, count))
    return times


def median_ratio(numerators, denominators):
    return statistics.median(a / b for a, b in zip(numerators, denominators))


def main():
    weekday, baseline = sys.argv[1], sys.argv[2]
    rest = sys.argv[3:]
    floor = next((a for a in rest if not a.isdigit()), None)
    count = next((int(a) for a in rest if a.isdigit()), 1_000_000)
    with tempfile.TemporaryDirectory() as work:
        path = lambda name: os.path.join(work, name)
        dates, text = session(count)
        with open(path("session"), "w") as f:
            f.write(text)
        with open(path("iso"), "w") as f:
            f.write("".join(f"{d.year:04}-{d.month:02}-{d.day:02}\n" for d in dates))

        times = {}
        run([weekday], path("session"), path("out"))
        with open(path("out"), "rb") as f:
            expected = f.read()
        with open(path("input+output"), "wb") as f:
            f.write(text.encode() + expected)
        # The program and its floor, the closest pair, in turn.
        ratios = {}
        for suffix, out, out_cat in (("", path("out"), path("out.cat")),
                                     (" > null", "/dev/null", "/dev/null")):
            ours, cats = rounds_of([([weekday], path("session"), out),
                                    (["cat", path("input+output")], "/dev/null", out_cat)])
            times["weekday" + suffix], times["cat" + suffix] = min(ours), min(cats)
            ratios[suffix] = median_ratio(ours, cats)
        if floor is not None:
            with open(path("session"), "rb") as stdin, open(path("out.floor"), "wb") as stdout:
                status = subprocess.run([floor], stdin=stdin, stdout=stdout).returncode
            if status == 77:
                floor = None  # no AVX2 or BMI1 here
            elif status != 0 or open(path("out.floor"), "rb").read() != expected:
                sys.exit("the floor's output differs from the program's")
        if floor is not None:
            ours, floors = rounds_of([([weekday], path("session"), "/dev/null"),
                                      ([floor], path("session"), "/dev/null")])
            times["floor > null"] = min(floors)
            ratios["floor"] = median_ratio(ours, floors)
        times["baseline"] = best([baseline], path("session"), path("out.baseline"))
        with open(path("out.baseline"), "rb") as f:
            if f.read() != expected:
                sys.exit("the baseline's output differs from the program's")
        times["date -f"] = best(["date", "-f", path("iso"), "+%A"], path("session"),
                                   path("out.date"))

        # One date per process.
        with open(path("one"), "w") as f:
            f.write("2 23 2013\nn\n")
        with open(path("one.iso"), "w") as f:
            f.write("2013-02-23\n")
        ours, dates_f, cats, trues = spawn_blocks([
            ([weekday], path("one")),
            (["date", "-f", path("one.iso"), "+%A"], path("one")),
            (["cat", path("one")], path("one")),
            (["/usr/bin/true"], path("one"))])
        spawn = {"weekday": ours, "date -f": dates_f, "cat": cats, "/usr/bin/true": trues}

        _, small_text = session(10)
        with open(path("small"), "w") as f:
            f.write(small_text)
        with open(path("large"), "w") as f:
            answered = text[:-2] + "y\n"
            for _ in range(9):
                f.write(answered)
            f.write(text)
        small_peak = peak_kib([weekday], path("small"))
        large_peak = peak_kib([weekday], path("large"))

    print(f"session of {count} dates: {len(text)} bytes in, {len(expected)} bytes out")
    for name, seconds in times.items():
        print(f"  {name:14} {seconds * 1000:9.1f} ms  {count / seconds / 1e6:7.2f} M dates/s")
    print(f"weekday vs date -f:  {times['date -f'] / times['weekday']:6.1f} times the throughput")
    print(f"weekday vs baseline: {times['baseline'] / times['weekday']:6.1f} times the throughput")
    print(f"weekday vs cat:      {ratios['']:6.2f} times the time (median of the rounds)")
    print(f"  to /dev/null:      {ratios[' > null']:6.2f} times the time (median of the rounds)")
    if "floor" in ratios:
        print(f"weekday vs floor:    {ratios['floor']:6.2f} times the time to /dev/null "
              "(median of the rounds)")
    print("one date per process, median time of a spawn:")
    for name, blocks in spawn.items():
        print(f"  {name:14} {statistics.median(blocks) / 200 * 1e6:9.1f} us")
    print(f"weekday vs date -f:  {median_ratio(ours, dates_f):6.2f} times the time "
          "(median of the blocks)")
    print(f"weekday vs cat:      {median_ratio(ours, cats):6.2f} times the time "
          "(median of the blocks)")
    print(f"weekday vs true:     {median_ratio(ours, trues):6.2f} times the time "
          "(median of the blocks)")
    print(f"peak memory: {small_peak / 1024:.1f} MiB for 10 dates, "
          f"{large_peak / 1024:.1f} MiB for {10 * count}")


if __name__ == "__main__":
    main()
