#!/usr/bin/python3
"""Draws the size curve that bench/run.sh writes (curve.csv) as a PNG.

usage: /usr/bin/python3 bench/plot_curve.py BUILD/bench-work/curve.csv docs/performance-curve.png

Needs matplotlib (Debian: python3-matplotlib, for the system /usr/bin/python3); nothing in the build or the
tests runs it.
"""
import csv
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402


def main() -> int:
    if len(sys.argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    with open(sys.argv[1], newline="") as f:
        rows = [{k: float(v) for k, v in row.items()} for row in csv.DictReader(f)]
    mib = [r["mib"] for r in rows]
    series = [
        ("gcftool info", "info_ms", "tab:blue", "-"),
        ("LoadSkin (full load)", "load_ms", "tab:cyan", "-"),
        ("read into huge-page buffer", "huge_read_ms", "tab:blue", ":"),
        ("gcftool save", "save_ms", "tab:red", "-"),
        ("cp + sync", "cp_sync_ms", "tab:red", ":"),
    ]
    fig, ax = plt.subplots(figsize=(7, 4.2), dpi=110)
    for label, key, colour, style in series:
        ax.plot(mib, [r[key] for r in rows], style, marker="o", color=colour, label=label)
    ax.set_xlabel("skin size (MiB)")
    ax.set_ylabel("median time (ms), warm page cache")
    ax.set_title("Load and save over skin size")
    ax.grid(True, alpha=0.3)
    ax.legend()
    fig.tight_layout()
    fig.savefig(sys.argv[2])
    return 0


if __name__ == "__main__":
    sys.exit(main())
