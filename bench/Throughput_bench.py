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

The program and cat run in turn, and each one's best of 15 rounds counts, so
that a busy spell of the machine falls on both alike; the slow baseline and
date -f count their best of three. And the program's peak memory (GNU time's maximum resident set) on sessions
of 10 and of 10 * DATES dates.

Usage: Throughput_bench.py WEEKDAY BASELINE [DATES]"""

import datetime
import os
import random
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


def best_of_rounds(commands, rounds=15):
    """Best time of each (argv, stdin, stdout) over rounds that run them in
    turn, so that a busy spell of the machine falls on all of them alike."""
    times = [float("inf")] * len(commands)
    for _ in range(rounds):
        for i, command in enumerate(commands):
            times[i] = min(times[i], run(*command))
    return times


def main():
    weekday, baseline = sys.argv[1], sys.argv[2]
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 1_000_000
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
        times["weekday"], times["cat"] = best_of_rounds(
            [([weekday], path("session"), path("out")),
             (["cat", path("input+output")], "/dev/null", path("out.cat"))])
        times["weekday > null"], times["cat > null"] = best_of_rounds(
            [([weekday], path("session"), "/dev/null"),
             (["cat", path("input+output")], "/dev/null", "/dev/null")])
        times["baseline"] = best([baseline], path("session"), path("out.baseline"))
        with open(path("out.baseline"), "rb") as f:
            if f.read() != expected:
                sys.exit("the baseline's output differs from the program's")
        times["date -f"] = best(["date", "-f", path("iso"), "+%A"], path("session"),
                                   path("out.date"))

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
    print(f"weekday vs cat:      {times['weekday'] / times['cat']:6.2f} times the time")
    print(f"  to /dev/null:      {times['weekday > null'] / times['cat > null']:6.2f} times the time")
    print(f"peak memory: {small_peak / 1024:.1f} MiB for 10 dates, "
          f"{large_peak / 1024:.1f} MiB for {10 * count}")


if __name__ == "__main__":
    main()
