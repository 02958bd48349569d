#!/usr/bin/env python3
"""Prints the bench results as one table.

Each line of the results file is: figure, unit, ours, baseline (may be
empty), goal, note -- tab-separated, one line per run. A figure measured in
several runs shows the median of ours and of the baseline, the median of the
per-run ratios and their range (the spread across runs).
"""
import statistics
import sys


def number(value):
    if value >= 100:
        return f"{value:.0f}"
    if value >= 10:
        return f"{value:.1f}"
    if value >= 1:
        return f"{value:.2f}"
    return f"{value:.3f}"


def main(path):
    figures = {}
    with open(path, encoding="utf-8") as results:
        for line in results:
            fields = line.rstrip("\n").split("\t")
            if len(fields) < 4:
                continue
            fields += [""] * (6 - len(fields))
            figure, unit, ours, baseline, goal, note = fields[:6]
            entry = figures.setdefault(figure, {"unit": unit, "ours": [], "baseline": [], "ratio": [],
                                                "goal": goal, "note": note})
            entry["ours"].append(float(ours))
            if baseline:
                entry["baseline"].append(float(baseline))
                entry["ratio"].append(float(ours) / float(baseline))

    rows = [("figure", "unit", "ours", "baseline", "ratio", "ratio range", "runs", "goal")]
    for figure, entry in figures.items():
        ours = statistics.median(entry["ours"])
        if entry["ratio"]:
            baseline = number(statistics.median(entry["baseline"]))
            ratio = f"{statistics.median(entry['ratio']):.2f}"
            spread = f"{min(entry['ratio']):.2f}-{max(entry['ratio']):.2f}"
        else:
            baseline, ratio = "-", "-"
            spread = f"{number(min(entry['ours']))}-{number(max(entry['ours']))}"
        rows.append((figure, entry["unit"], number(ours), baseline, ratio, spread, str(len(entry["ours"])),
                     entry["goal"]))

    widths = [max(len(row[column]) for row in rows) for column in range(len(rows[0]))]
    for index, row in enumerate(rows):
        cells = [row[0].ljust(widths[0]), row[1].ljust(widths[1])]
        cells += [cell.rjust(width) for cell, width in zip(row[2:7], widths[2:7])]
        cells.append(row[7])
        print("  ".join(cells).rstrip())
        if index == 0:
            print("  ".join("-" * width for width in widths))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "build/bench/results.tsv")
