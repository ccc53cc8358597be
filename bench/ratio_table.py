#!/usr/bin/python3
"""Prints the ratios of qoxfmt_bench's results from its JSON output: each
full format over the raw write of the same image, and the quick format over
the raw write of the sectors it writes, with the goals beside them."""

import json
import sys

# (engine benchmark, raw benchmark, goal)
PAIRS = [(f"BM_FullFormat/{n}", f"BM_RawImageWrite/{n}", 1.5) for n in range(1, 5)] + [
    ("BM_QuickFormat/4", "BM_RawSystemAreaWrite/4", 2.0)
]


def main(path):
    with open(path) as f:
        runs = json.load(f)["benchmarks"]
    by_name = {r["name"]: r for r in runs
               if r.get("run_type", "iteration") == "iteration" and not r.get("error_occurred")}
    print()
    print(f"{'engine':<18} {'raw':<24} {'engine ms':>10} {'raw ms':>10} {'ratio':>6} "
          f"{'goal':>5} {'allocs':>7}")
    missed = 0
    for engine, raw, goal in PAIRS:
        if engine not in by_name or raw not in by_name:
            print(f"{engine:<18} {raw:<24} {'no result':>10}")
            missed += 1
            continue
        e, r = by_name[engine], by_name[raw]
        # Wall-clock time: the syncs wait for the disk, not for the processor.
        e_ms = e["real_time"] * scale_to_ms(e["time_unit"])
        r_ms = r["real_time"] * scale_to_ms(r["time_unit"])
        ratio = e_ms / r_ms
        ok = ratio <= goal
        missed += not ok
        allocs = e.get("allocs", float("nan"))
        print(f"{engine:<18} {raw:<24} {e_ms:>10.3f} {r_ms:>10.3f} {ratio:>6.2f} "
              f"{goal:>5.1f} {allocs:>7.1f}{'' if ok else '  goal missed'}")
    print(f"\n{len(PAIRS) - missed} of {len(PAIRS)} ratios within their goals")


def scale_to_ms(unit):
    return {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[unit]


if __name__ == "__main__":
    main(sys.argv[1])
