#!/usr/bin/env python3
# ratios.py - turns one run of suite_bench (JSON) into the table of speed targets.
#
#   build/bench/suite/suite_bench --benchmark_repetitions=5 --benchmark_out=suite.json
#   bench/suite/ratios.py suite.json
#
# With repetitions, every figure is the fastest repetition (the run least disturbed by other work on
# the machine); counters are taken from that same repetition. Ratios come first from the pair/
# benchmarks, which time both contenders in turn ("in turn"), and beside them from the two separate
# benchmarks ("alone"); on a busy machine the first is the steadier.
import json
import sys


def load(path):
    with open(path) as f:
        data = json.load(f)
    best = {}
    for b in data["benchmarks"]:
        if b.get("run_type") != "iteration" or b.get("error_occurred"):
            continue
        name = b["run_name"]
        if name not in best or b["real_time"] < best[name]["real_time"]:
            best[name] = b
    return data.get("context", {}), best


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: ratios.py suite.json")
    context, b = load(sys.argv[1])
    rows = []

    def time(name):
        return b[name]["real_time"] if name in b else None

    def ratio(a, c):
        ta, tc = time(a), time(c)
        return None if ta is None or tc is None else ta / tc

    def paired(name, invert=False):
        r = b.get(name, {}).get("ratio")
        return None if r is None else (1 / r if invert else r)

    def fmt(v, unit):
        return "-" if v is None else f"{v:.2f}{unit}"

    # value: the paired figure (both contenders timed in turn); alone: the ratio of the two
    # benchmarks run on their own.
    def row(what, value, target, ok, unit="x", alone=None):
        judged = value if value is not None else alone
        verdict = "" if ok is None or judged is None else ("met" if ok(judged) else "MISSED")
        rows.append((what, fmt(value, unit), "" if alone is None else fmt(alone, unit), target, verdict))

    path = context.get("pixel_path", "avx2")
    paths = [p for p in ("avx2", "sse2") if time(f"pixAlpha/{p}/sprite") is not None]
    for data in ("sprite", "random"):
        row(f"pixAlpha ({path}) vs pixman OVER, {data}", paired(f"pair/pixman-over-vs-pixAlpha/{data}"),
            ">= 2x" if data == "sprite" else "", (lambda v: v >= 2) if data == "sprite" else None,
            alone=ratio(f"pixman/over/{data}", f"pixAlpha/{path}/{data}"))
    for loop in ("pixCopy", "pixCopyKey", "pixConstAlpha", "pixFade", "pixCrossFade", "pixAlpha", "pixAlphaScaled"):
        for p in paths:
            for data in ("sprite", "random"):
                row(f"{loop} {p} vs plain rule, {data}", paired(f"pair/{loop}/{p}/{data}"), ">= 3x",
                    lambda v: v >= 3, alone=ratio(f"{loop}/plain/{data}", f"{loop}/{p}/{data}"))
    for mode, arg in (("alpha", 1), ("alpha-scaled", 2)):
        row(f"heaviest frame ({mode}) vs plain copies of its pixels",
            paired(f"pair/heaviest-vs-plain-copies/{mode}/{arg}"), "<= 1.5x", lambda v: v <= 1.5,
            alone=ratio(f"frame/heaviest/{mode}/{arg}", "frame/heaviest/plain-copies/0"))
    phases = b.get("show/phases6000/iterations:1")
    if phases:
        row("show frame: script + change detection + composition", phases["frame_ms"], "<= 0.5 ms",
            lambda v: v <= 0.5, " ms")
        for k in ("script_ms", "detect_ms", "compose_ms"):
            row(f"  of which {k[:-3]}", phases[k], "", None, " ms")
        row("  presentation (not part of the frame)", phases["present_ms"], "", None, " ms")
    calls = b.get("show/callbacks6000/iterations:1")
    if calls:
        row("show: one whole clock callback (with presentation)", calls["cpu_ms_per_callback"], "", None, " ms")
    row("process start to first presented frame", time("process/start-to-first-frame/iterations:20/manual_time"),
        "<= 100 ms", lambda v: v <= 100, " ms")
    row("in-process start to first frame", time("show/start-to-first-frame/iterations:20"), "", None, " ms")
    rss = b.get("process/run6000/iterations:1/manual_time")
    row("resident memory, 6000 callbacks", rss["max_rss_MB"] if rss else None, "<= 64 MB", lambda v: v <= 64, " MB")
    gcp, z = b.get("decode/gcp/show-pictures"), b.get("decode/zlib/show-pictures")
    pair = next((v for k, v in b.items() if k.startswith("pair/zlib-vs-gcp/")), None)
    if gcp and z:
        row(f"container decoder vs zlib inflate ({gcp['bytes_per_second'] / 1e6:.0f} vs "
            f"{z['bytes_per_second'] / 1e6:.0f} MB/s of output alone)", pair["ratio"] if pair else None, ">= 6x",
            lambda v: v >= 6, alone=gcp["bytes_per_second"] / z["bytes_per_second"])

    for key in ("cpu_model", "cpu_simd_flags", "pixel_path", "sprite_frame"):
        if key in context:
            print(f"{key}: {context[key]}")
    width = max(len(r[0]) for r in rows)
    print(f"\n| {'measure'.ljust(width)} | in turn | alone | target | |")
    print(f"|{'-' * (width + 2)}|---|---|---|---|")
    for what, value, alone, target, verdict in rows:
        print(f"| {what.ljust(width)} | {value} | {alone} | {target} | {verdict} |")


if __name__ == "__main__":
    main()
