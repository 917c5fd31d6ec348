#!/usr/bin/env python3
"""How busy the machine is beside a benchmark, from /proc.

A benchmark's own processes carry DURNHOLT_BENCH_RUN=<token> in their environment (bench/busy.sh
exports it, so every process the benchmark starts inherits it). The sampler writes, twice a
second, the machine's busy CPU time (/proc/stat) and the benchmark's own (user and system time
of its processes, with what their reaped children used); the difference is what other work
took. A window of those samples gives the other processes' share of the cores.

  busy.py sample FILE WATCHED_PID TOKEN   append samples to FILE until WATCHED_PID ends
  busy.py ticks PID...                    CPU ticks (1/SC_CLK_TCK s) used so far by those processes
                                          and their descendants, for a benchmark to tell its parts apart
  busy.py window FILE START [QUIET]       the window from START (seconds since the epoch) to now:
                                          prints "quiet|busy OTHERS PEAK LOAD CORES"; busy when
                                          others used more than QUIET cores (0.5) on average
"""
import os
import sys
import time

TICKS = os.sysconf("SC_CLK_TCK")


def machine_busy_ticks():
    with open("/proc/stat") as stat:
        fields = [int(v) for v in stat.readline().split()[1:]]
    # user nice system idle iowait irq softirq steal: all but idle and iowait are work.
    return sum(fields[:8]) - fields[3] - fields[4]


def marked(pid, started, token, cache):
    """True when the process carries the benchmark's token (cached by pid and start time)."""
    key = (pid, started)
    if key not in cache:
        try:
            with open(f"/proc/{pid}/environ", "rb") as environ:
                cache[key] = f"DURNHOLT_BENCH_RUN={token}".encode() in environ.read().split(b"\0")
        except OSError:  # gone, or another user's: not the benchmark's
            cache[key] = False
    return cache[key]


def processes():
    """pid -> (parent pid, start time, CPU ticks of the process and of its reaped children, the
    reaped children's part alone)."""
    table = {}
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            with open(f"/proc/{name}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        # After the name: state, ppid (4th field of stat), ...; utime stime cutime cstime are
        # fields 14 to 17, the start time 22.
        table[int(name)] = (int(fields[1]), fields[19], sum(int(v) for v in fields[11:15]),
                            sum(int(v) for v in fields[13:15]))
    return table


class OwnTicks:
    """The benchmark's CPU time: the script and its descendants (forked subshells carry no token
    in /proc/PID/environ), and every process with the token (daemons that left the tree).

    A process that ends is counted on in its parent's reaped-children time, but only when the
    parent waits for it: chromium's helpers end unreaped (and the crash handlers are reparented
    to init), so their time would vanish from the sum and show as other work. What an ended
    process had used is kept here, less what its parent's reaped-children time gained."""

    def __init__(self, root, token):
        self.root, self.token, self.cache = root, token, {}
        self.last = {}  # pid -> (parent pid, start time, ticks) of the benchmark's processes
        self.ended = 0
        self.reaped_before = {}  # pid -> its reaped children's ticks at the last sample

    def __call__(self):
        table = processes()
        ours = {}
        def is_ours(pid, depth=0):
            if pid not in ours:
                ppid, started, _, _ = table[pid]
                ours[pid] = (pid == self.root or marked(pid, started, self.token, self.cache) or
                             (ppid in table and depth < 64 and is_ours(ppid, depth + 1)))
            return ours[pid]
        now = {pid: (row[0], row[1], row[2]) for pid, row in table.items() if is_ours(pid)}
        self.ended += self.unreaped(table, now)
        self.last = now
        if len(self.cache) > 100000:
            self.cache.clear()
        return sum(ticks for _, _, ticks in now.values()) + self.ended

    def unreaped(self, table, now):
        """Ticks of the processes gone since the last sample that no parent took in."""
        gone_by_parent = {}
        for pid, (ppid, started, ticks) in self.last.items():
            if pid not in now or now[pid][1] != started:
                gone_by_parent[ppid] = gone_by_parent.get(ppid, 0) + ticks
        lost = 0
        for ppid, ticks in gone_by_parent.items():
            taken = 0
            if ppid in now and ppid in self.last and now[ppid][1] == self.last[ppid][1]:
                taken = table[ppid][3] - self.reaped_before.get(ppid, table[ppid][3])
            lost += max(0, ticks - taken)
        self.reaped_before = {pid: table[pid][3] for pid in now}
        return lost


def sample(path, watched, token):
    own_ticks = OwnTicks(watched, token)
    with open(path, "a", buffering=1) as out:
        while os.path.exists(f"/proc/{watched}"):
            load = open("/proc/loadavg").read().split()[0]
            # The machine's time is read after the benchmark's, so the walk over /proc (the
            # benchmark's processes going on meanwhile) is never counted as other work.
            own = own_ticks()
            out.write(f"{time.time():.3f} {machine_busy_ticks()} {own} {load}\n")
            time.sleep(0.5)


def window(path, start, quiet):
    rows = []
    with open(path) as samples:
        for line in samples:
            parts = line.split()
            if len(parts) == 4:
                rows.append((float(parts[0]), int(parts[1]), int(parts[2]), float(parts[3])))
    rows = [r for r in rows if r[0] >= start - 0.5]
    cores = os.cpu_count()
    if len(rows) < 2:
        return f"quiet 0.0 0.0 {open('/proc/loadavg').read().split()[0]} {cores}"
    def others(a, b):
        return max(0.0, ((b[1] - a[1]) - (b[2] - a[2])) / TICKS / max(b[0] - a[0], 1e-3))
    mean = others(rows[0], rows[-1])
    # The peak over spans of two seconds or more: a shorter span is mostly the sampler's jitter.
    peak, first = 0.0, 0
    for last in range(1, len(rows)):
        if rows[last][0] - rows[first][0] >= 2.0:
            peak = max(peak, others(rows[first], rows[last]))
            first = last
    peak = min(max(peak, mean), cores)
    load = max(r[3] for r in rows)
    verdict = "busy" if mean > quiet else "quiet"
    return f"{verdict} {mean:.1f} {peak:.1f} {load:.1f} {cores}"


def tree_ticks(roots):
    table = processes()
    children = {}
    for pid, (ppid, _, _, _) in table.items():
        children.setdefault(ppid, []).append(pid)
    total, todo, seen = 0, [r for r in roots if r in table], set()
    while todo:
        pid = todo.pop()
        if pid in seen:
            continue
        seen.add(pid)
        total += table[pid][2]
        todo.extend(children.get(pid, []))
    return total


if __name__ == "__main__":
    if len(sys.argv) == 5 and sys.argv[1] == "sample":
        sample(sys.argv[2], int(sys.argv[3]), sys.argv[4])
    elif len(sys.argv) >= 2 and sys.argv[1] == "ticks":
        print(tree_ticks([int(p) for p in sys.argv[2:]]))
    elif len(sys.argv) in (4, 5) and sys.argv[1] == "window":
        print(window(sys.argv[2], float(sys.argv[3]), float(sys.argv[4]) if len(sys.argv) == 5 else 0.5))
    else:
        sys.exit(__doc__)
