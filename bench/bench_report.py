#!/usr/bin/env python3
"""The benchmark's report (scripts/bench): every figure with its yardstick,
the ratio and the aim, the number of runs and their spread; the start-up
trace as a table of phases; and one CSV line per call appended to
build/bench/history.csv, so that figures can be compared across commits.

Times are medians of the runs; a ratio is the median of the ratios of the
pairs (each pair ran under the same load), or of the medians when a failed
run broke a pair.
"""
import argparse
import csv
import datetime
import os
import statistics

# The library's size with the 96-dpi pictures alone, before the four sets.
ONE_SET_LIBRARY_BYTES = 2926225
LIBRARY_AIM_BYTES = 3 * 1024 * 1024


def values(text):
    return [float(v) for v in (text or "").split()]


def median(v):
    return statistics.median(v) if v else None


def spread(v):
    return f"{min(v):.0f}-{max(v):.0f}" if v and max(v) >= 100 else f"{min(v):.1f}-{max(v):.1f}" if v else "-"


def show(v):
    return "-" if v is None else f"{v:.0f}" if abs(v) >= 100 else f"{v:.1f}"


def ratio(a, b):
    if a and len(a) == len(b) and all(b):
        return statistics.median(x / y for x, y in zip(a, b))
    ma, mb = median(a), median(b)
    return None if ma is None or not mb else ma / mb


# ---- the start-up trace ---------------------------------------------------

# Rows of the table: (label, mark that ends the phase); the phase starts where
# the row before it ended (CreateProcess for the first).
PHASES = [
    ("process start to wWinMain (loader, imports, static data)", "program entered"),
    ("uxtheme and msimg32 preloaded, OLE, the resource library loaded", "resource module set"),
    ("start-up checks (Setup.ini, registry, road), common controls registered", "common controls registered"),
    ("page object made, template found", "page: creating"),
    ("first page created (template, fonts, pictures, controls)", "page: created"),
    ("page shown", "page: shown"),
    ("first paint done (seen from outside)", "first page painted"),
]
# Work inside the phases, summed over the start-up.
SPANS = [
    ("  of which: resource library LoadLibraryEx", "resource library: load"),
    ("  of which: start-up checks", "start-up checks"),
    ("  of which: system DLLs loaded at run time (uxtheme, msimg32, common controls)", "system DLL loaded at run time"),
    ("  of which: WM_INITDIALOG (layout, page font, pictures, icons, controls)", "page: WM_INITDIALOG"),
    ("  of which: pictures decoded", "picture: decode"),
    ("  of which: pictures copied into the page's DIB", "picture: copy into the page's DIB"),
    ("  of which: erase (background)", "paint: WM_ERASEBKGND"),
    ("  of which: WM_PAINT", "paint: WM_PAINT"),
    ("  of which: owner-drawn controls", "paint: WM_DRAWITEM"),
]
# Setup.exe beside bench_dialog.exe, phase by phase: (label, from mark, to mark).
# bench_dialog.exe marks its entry, the call that creates its dialog and its
# WM_INITDIALOG; both are seen painted from outside.
BEGINS = "WM_INITDIALOG begins"
COMPARED = [
    ("process start to wWinMain", "start", "program entered"),
    ("wWinMain to the creation of the first window", "program entered", "page: creating"),
    ("window and controls created (the plain dialog loads uxtheme and comctl32 here)", "page: creating", BEGINS),
    ("WM_INITDIALOG to the first paint seen from outside", BEGINS, "first page painted"),
    ("in all", "start", "first page painted"),
]


def read_trace(path):
    """First time (ms) of every mark and, per span name, the sum (ms) of the
    spans that ended before the page was painted."""
    marks, spans, ends = {}, {}, []
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            parts = line.split(" ", 3)
            if parts[0] == "mark" and len(parts) >= 3:
                name = " ".join(parts[2:]).strip()
                marks.setdefault(name, int(parts[1]) / 1000.0)
            elif parts[0] == "span" and len(parts) == 4:
                ends.append((int(parts[1]) / 1000.0, int(parts[2]) / 1000.0, parts[3].strip()))
    painted = marks.get("first page painted", float("inf"))
    for end, length, name in ends:
        if end <= painted:
            spans[name] = spans.get(name, 0.0) + length
        if name == "page: WM_INITDIALOG":
            marks.setdefault(BEGINS, end - length)
    if "page: WM_INITDIALOG" in marks:
        marks.setdefault(BEGINS, marks["page: WM_INITDIALOG"])
    marks["start"] = 0.0
    return marks, spans


def read_traces(folder):
    files = sorted(os.path.join(folder, f) for f in os.listdir(folder)) if folder and os.path.isdir(folder) else []
    return [read_trace(f) for f in files]


def compared_table(setup_runs, dialog_runs):
    """(label, Setup.exe lengths, bench_dialog.exe lengths) per compared phase."""
    def lengths(runs, begin, end):
        return [marks[end] - marks[begin] for marks, _ in runs if begin in marks and end in marks]
    return [(label, lengths(setup_runs, begin, end), lengths(dialog_runs, begin, end))
            for label, begin, end in COMPARED]


def trace_table(runs):
    if not runs:
        return [], 0
    rows = []
    previous = "start"
    for label, mark in PHASES:
        lengths, ats = [], []
        for marks, _ in runs:
            if mark in marks:
                begin = 0.0 if previous == "start" else marks.get(previous)
                if begin is not None:
                    lengths.append(marks[mark] - begin)
                ats.append(marks[mark])
        rows.append((label, median(lengths), median(ats), lengths))
        previous = mark
    for label, name in SPANS:
        lengths = [spans.get(name, 0.0) for _, spans in runs]
        rows.append((label, median(lengths), None, lengths))
    return rows, len(runs)


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for name in ("root", "commit", "runs", "load-before", "load-after", "traces", "dialog-traces", "setup-paint",
                 "dialog-paint",
                 "dialog-peak", "setup-silent", "sequence-silent", "wizard-delay", "wizard-peak", "silent-peak",
                 "welcome-peak", "ready-peak"):
        p.add_argument("--" + name, default="")
    a = p.parse_args()

    paint_s, paint_d = values(a.setup_paint), values(a.dialog_paint)
    silent_s, silent_q = values(a.setup_silent), values(a.sequence_silent)
    delay = values(a.wizard_delay)
    peak_d, peak_w, peak_s = values(a.dialog_peak), values(a.wizard_peak), values(a.silent_peak)
    peak_welcome, peak_ready = values(a.welcome_peak), values(a.ready_peak)

    bin_dir = os.path.join(a.root, "build", "i686", "bin")

    def size(name):
        path = os.path.join(bin_dir, name)
        return os.path.getsize(path) if os.path.exists(path) else None

    # (figure, key, Setup.exe values, yardstick name, yardstick values, aim as a ratio)
    figures = [
        ("start to the first painted page (ms)", "paint_ms", paint_s, "bench_dialog.exe", paint_d, 1.2),
        ("silent installation of the sample medium (ms)", "silent_ms", silent_s, "bench_sequence.exe", silent_q, 1.02),
        ("progress page: largest delay of a message (ms)", "progress_delay_ms", delay, "", [], None),
        ("peak working set, wizard (KB)", "wizard_peak_kb", peak_w, "bench_dialog.exe", peak_d, 1.3),
        ("  the same on the welcome page (KB)", "welcome_peak_kb", peak_welcome, "bench_dialog.exe", peak_d, None),
        ("  the same before the installation began (KB)", "ready_peak_kb", peak_ready, "bench_dialog.exe", peak_d, None),
        ("peak working set, silent installation (KB)", "silent_peak_kb", peak_s, "bench_dialog.exe", peak_d, 1.0),
    ]
    sizes = [
        ("shipped i686 Setup.exe (bytes)", "setup_exe_bytes", size("Setup.exe"), None),
        ("shipped i686 IntallerRes.dll (bytes)", "library_en_bytes", size("IntallerRes.dll"), ONE_SET_LIBRARY_BYTES),
        ("shipped i686 zh_cn/IntallerRes.dll (bytes)", "library_zh_cn_bytes",
         size(os.path.join("zh_cn", "IntallerRes.dll")), ONE_SET_LIBRARY_BYTES),
    ]

    print(f"Median of {a.runs} runs each; load average {a.load_before} before, {a.load_after} after; commit {a.commit}.")
    print()
    print("| figure | Setup.exe (runs, spread) | yardstick (runs, spread) | ratio | aim |")
    print("|---|---|---|---|---|")
    csv_row = {"date": datetime.datetime.now().isoformat(timespec="seconds"), "commit": a.commit, "runs": a.runs,
               "load_before": a.load_before.split()[0] if a.load_before else "",
               "load_after": a.load_after.split()[0] if a.load_after else ""}
    for label, key, mine, yard_name, yard, aim in figures:
        r = ratio(mine, yard) if yard else None
        ours = f"{show(median(mine))} ({len(mine)}, {spread(mine)})"
        theirs = f"{show(median(yard))} {yard_name} ({len(yard)}, {spread(yard)})" if yard_name else ""
        verdict = "" if aim is None or r is None else f"<= {aim:.2f}x: {'met' if r <= aim else 'NOT met'}"
        print(f"| {label} | {ours} | {theirs} | {'-' if r is None else f'{r:.2f}x'} | {verdict} |")
        csv_row[key] = show(median(mine))
        csv_row[key + "_spread"] = spread(mine)
        if yard_name:
            csv_row[key + "_yardstick"] = show(median(yard))
            csv_row[key + "_ratio"] = "" if r is None else f"{r:.3f}"
    for label, key, value, yard in sizes:
        if yard:
            r = value / yard if value else None
            aim = f"<= {LIBRARY_AIM_BYTES} bytes: {'met' if value and value <= LIBRARY_AIM_BYTES else 'NOT met'}"
            print(f"| {label} | {value if value else 'missing'} | {yard} (one picture set) | "
                  f"{'-' if r is None else f'{r:.2f}x'} | {aim} |")
        else:
            print(f"| {label} | {value if value else 'missing'} | | | |")
        csv_row[key] = value if value else ""

    setup_runs = read_traces(a.traces)
    rows, traced = trace_table(setup_runs)
    if rows:
        print()
        print(f"Start-up of Setup.exe to its first painted page, traced ({traced} runs; median ms):")
        print()
        print("| phase | ms (spread) | ends at ms |")
        print("|---|---|---|")
        for label, length, at, lengths in rows:
            print(f"| {label} | {show(length)} ({spread(lengths)}) | {show(at) if at is not None else ''} |")
    lengths = [length for _, length, _, _ in rows] or [None] * len(PHASES + SPANS)
    for (_, mark), length in zip(PHASES + SPANS, lengths):
        csv_row["trace_ms " + mark] = "" if length is None else show(length)

    dialog_runs = read_traces(a.dialog_traces)
    if setup_runs and dialog_runs:
        print()
        print(f"Setup.exe beside bench_dialog.exe, traced ({len(setup_runs)} and {len(dialog_runs)} runs; "
              "median ms, spread):")
        print()
        print("| phase | Setup.exe | bench_dialog.exe | difference |")
        print("|---|---|---|---|")
        for label, mine, theirs in compared_table(setup_runs, dialog_runs):
            difference = median(mine) - median(theirs) if mine and theirs else None
            print(f"| {label} | {show(median(mine))} ({spread(mine)}) | {show(median(theirs))} ({spread(theirs)}) | "
                  f"{'-' if difference is None else f'{difference:+.0f}'} |")
            csv_row["trace_dialog_ms " + label] = show(median(theirs))

    history = os.path.join(a.root, "build", "bench", "history.csv")
    os.makedirs(os.path.dirname(history), exist_ok=True)
    fields = list(csv_row)
    exists = os.path.exists(history) and os.path.getsize(history) > 0
    if exists:
        with open(history, newline="", encoding="utf-8") as f:
            header = next(csv.reader(f), [])
        # A new figure starts a new header line; older lines keep theirs.
        if header != fields:
            exists = False
    with open(history, "a", newline="", encoding="utf-8") as f:
        writer = csv.DictWriter(f, fieldnames=fields)
        if not exists:
            writer.writeheader()
        writer.writerow(csv_row)
    print()
    print(f"Appended to {history}.")


if __name__ == "__main__":
    main()
