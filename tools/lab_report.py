#!/usr/bin/env python3
"""Makes report.html from a balance lab run's attempts.csv and summary.json.

One page that opens from the file: the plots are inline SVG drawn by
matplotlib, the tables are HTML. Usage: lab_report.py DIR
"""
import collections
import csv
import html
import io
import json
import statistics
import sys
from pathlib import Path

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

COLOURS = {"greedy": "#d62728", "watcher": "#2ca02c", "seller": "#1f77b4", "human": "#ff7f0e"}


def colour(policy):
    """A policy keeps its colour in every balance ("label/policy" in a joined run)."""
    return COLOURS.get(policy.rsplit("/", 1)[-1], "#7f7f7f")


def dashes(policy):
    """Each balance of a joined run is drawn in its own line style."""
    if "/" not in policy:
        return "-"
    styles = ["-", "--", ":", "-."]
    return styles[sum(map(ord, policy.rsplit("/", 1)[0])) % len(styles)]


def read_rows(path):
    """The rows as named tuples: a million of them fit in a few hundred MB."""
    ints = {"player", "stage", "attempt", "coins_before", "coins_after", "wood_before", "wood_after",
            "enemies", "boss", "videos", "interstitials", "starter_shown", "starter_claimed"}
    floats = {"army_strength", "enemy_strength", "seconds", "play_seconds"}
    rows = []
    with open(path, newline="") as f:
        reader = csv.reader(f)
        header = next(reader)
        row_type = collections.namedtuple("Row", header)
        kinds = [int if name in ints else float if name in floats else sys.intern for name in header]
        for fields in reader:
            rows.append(row_type(*(kind(value) for kind, value in zip(kinds, fields))))
    return rows


def svg(figure):
    out = io.StringIO()
    figure.savefig(out, format="svg", bbox_inches="tight")
    plt.close(figure)
    text = out.getvalue()
    return text[text.index("<svg"):]


def by_policy(rows):
    groups = collections.defaultdict(list)
    for row in rows:
        groups[row.policy].append(row)
    return dict(sorted(groups.items()))


def player_stage_tries(rows):
    """(policy, stage) -> list of attempts each player made there."""
    tries = collections.Counter((r.policy, r.stage, r.player) for r in rows)
    out = collections.defaultdict(list)
    for (policy, stage, _player), n in tries.items():
        out[(policy, stage)].append(n)
    return out


def plot_attempts(rows):
    tries = player_stage_tries(rows)
    fig, ax = plt.subplots(figsize=(10, 4))
    for policy in sorted({p for p, _ in tries}):
        stages = sorted(s for p, s in tries if p == policy)
        ax.plot(stages, [statistics.mean(tries[(policy, s)]) for s in stages], label=policy, color=colour(policy),
                ls=dashes(policy), lw=1.2)
    ax.set_yscale("log")
    ax.set_xlabel("stage level")
    ax.set_ylabel("attempts per player (mean)")
    ax.set_title("Attempts per stage by policy")
    ax.grid(alpha=0.3)
    ax.legend()
    return svg(fig)


def plot_win_rate(rows):
    fig, ax = plt.subplots(figsize=(10, 4))
    for policy, group in by_policy(rows).items():
        tally = collections.defaultdict(lambda: [0, 0])
        for r in group:
            tally[r.stage][0] += 1
            tally[r.stage][1] += r.result == "won"
        stages = sorted(tally)
        ax.plot(stages, [tally[s][1] / tally[s][0] for s in stages], label=policy, color=colour(policy),
                ls=dashes(policy), lw=1.2)
    ax.set_ylim(0, 1.02)
    ax.set_xlabel("stage level")
    ax.set_ylabel("share of attempts won")
    ax.set_title("Win rate by stage")
    ax.grid(alpha=0.3)
    ax.legend()
    return svg(fig)


def plot_progress(rows):
    fig, ax = plt.subplots(figsize=(10, 4))
    for policy, group in by_policy(rows).items():
        first_win = collections.defaultdict(dict)
        for r in group:
            if r.result == "won":
                first_win[r.player].setdefault(r.stage + 1, r.play_seconds)
        for player, wins in first_win.items():
            stages = sorted(wins)
            ax.plot([wins[s] / 3600 for s in stages], stages, color=colour(policy), alpha=0.15, lw=0.8)
        reach = collections.defaultdict(list)
        for wins in first_win.values():
            for stage, seconds in wins.items():
                reach[stage].append(seconds)
        stages = sorted(reach)
        ax.plot([statistics.median(reach[s]) / 3600 for s in stages], stages, color=colour(policy), lw=2.2,
                ls=dashes(policy), label=f"{policy} (median)")
    ax.set_xlabel("game hours played")
    ax.set_ylabel("stage level reached")
    ax.set_title("Stage reached against play time")
    ax.grid(alpha=0.3)
    ax.legend()
    return svg(fig)


def binned_median(points, width):
    bins = collections.defaultdict(list)
    for x, y in points:
        bins[int(x // width)].append(y)
    keys = sorted(bins)
    return [(k + 0.5) * width for k in keys], [statistics.median(bins[k]) for k in keys]


def plot_purse(rows):
    fig, (coins, wood) = plt.subplots(1, 2, figsize=(12, 4))
    span = max((r.play_seconds for r in rows), default=1) / 3600
    width = max(span / 60, 1 / 60)
    for policy, group in by_policy(rows).items():
        x, y = binned_median([(r.play_seconds / 3600, r.coins_after) for r in group], width)
        coins.plot(x, y, color=colour(policy), label=policy)
        x, y = binned_median([(r.play_seconds / 3600, r.wood_after) for r in group], width)
        wood.plot(x, y, color=colour(policy), label=policy)
    for ax, name in ((coins, "coins"), (wood, "wood")):
        ax.set_xlabel("game hours played")
        ax.set_ylabel(f"{name} held after an attempt (median)")
        ax.grid(alpha=0.3)
        ax.legend()
    coins.set_title("Coins over time")
    wood.set_title("Wood over time")
    return svg(fig)


def plot_strength(rows):
    fig, ax = plt.subplots(figsize=(7, 6))
    # At most a few thousand points a policy keep the page light.
    for policy, group in by_policy(rows).items():
        step = max(1, len(group) // 4000)
        sample = [r for r in group[::step] if r.army_strength > 0 and r.enemy_strength > 0]
        won = [r for r in sample if r.result == "won"]
        lost = [r for r in sample if r.result != "won"]
        ax.scatter([r.enemy_strength for r in won], [r.army_strength for r in won], s=4, alpha=0.4,
                   color=colour(policy), label=f"{policy} won")
        ax.scatter([r.enemy_strength for r in lost], [r.army_strength for r in lost], s=6, alpha=0.5,
                   color=colour(policy), marker="x", label=f"{policy} lost")
    low, high = ax.get_xlim()
    ax.plot([max(low, 1), high], [max(low, 1), high], color="black", lw=0.8, ls="--", label="equal hit points")
    ax.set_xscale("log")
    ax.set_yscale("log")
    ax.set_xlabel("the lane's enemy hit points")
    ax.set_ylabel("the army's hit points")
    ax.set_title("Army strength against the lane's")
    ax.legend(fontsize=7, ncol=2)
    ax.grid(alpha=0.3)
    return svg(fig)


def plot_ads(rows):
    fig, (videos, inters) = plt.subplots(1, 2, figsize=(12, 4))
    for policy, group in by_policy(rows).items():
        last = collections.defaultdict(dict)  # player -> stage -> counts at the stage's last attempt
        for r in group:
            last[r.player][r.stage] = (r.videos, r.interstitials)
        per_stage = collections.defaultdict(list)
        for stages in last.values():
            for stage, counts in stages.items():
                per_stage[stage].append(counts)
        stages = sorted(per_stage)
        videos.plot(stages, [statistics.mean(c[0] for c in per_stage[s]) for s in stages], color=colour(policy),
                    label=policy)
        inters.plot(stages, [statistics.mean(c[1] for c in per_stage[s]) for s in stages], color=colour(policy),
                    label=policy)
    for ax, name in ((videos, "rewarded videos watched"), (inters, "interstitials shown")):
        ax.set_xlabel("stage level")
        ax.set_ylabel(f"{name} so far (mean)")
        ax.grid(alpha=0.3)
        ax.legend()
    videos.set_title("Rewarded videos")
    inters.set_title("Interstitials")
    return svg(fig)


def plot_moments(rows):
    fig, (pack, boss) = plt.subplots(1, 2, figsize=(12, 4))
    groups = by_policy(rows)
    names = list(groups)
    shown, claimed = [], []
    for policy in names:
        first_shown, first_claimed = {}, {}
        for r in groups[policy]:
            if r.starter_shown:
                first_shown.setdefault(r.player, r.stage)
            if r.starter_claimed:
                first_claimed.setdefault(r.player, r.stage)
        shown.append(list(first_shown.values()) or [float("nan")])
        claimed.append(list(first_claimed.values()) or [float("nan")])
    positions = range(len(names))
    pack.boxplot(shown, positions=[p - 0.18 for p in positions], widths=0.3, manage_ticks=False)
    pack.boxplot(claimed, positions=[p + 0.18 for p in positions], widths=0.3, manage_ticks=False,
                 boxprops={"color": "#2ca02c"}, medianprops={"color": "#2ca02c"})
    pack.set_xticks(list(positions), names)
    pack.set_ylabel("stage level")
    pack.set_title("Starter pack: first shown (black), claimed (green)")
    pack.grid(alpha=0.3)

    tries = player_stage_tries(rows)
    boss_stages = sorted({r.stage for r in rows if r.boss})
    for policy in names:
        stages = [s for s in boss_stages if (policy, s) in tries]
        boss.plot(stages, [statistics.mean(tries[(policy, s)]) for s in stages], "o-", ms=3, color=colour(policy),
                  label=policy)
    boss.set_yscale("log")
    boss.set_xlabel("boss stage level")
    boss.set_ylabel("attempts per player (mean)")
    boss.set_title("Boss stages")
    boss.grid(alpha=0.3)
    if boss_stages:
        boss.legend()
    return svg(fig)


def table(headers, lines):
    head = "".join(f"<th>{html.escape(str(h))}</th>" for h in headers)
    body = "".join("<tr>" + "".join(f"<td>{html.escape(str(c))}</td>" for c in line) + "</tr>" for line in lines)
    return f"<table><tr>{head}</tr>{body}</table>"


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: lab_report.py DIR (a balance lab run's output directory)")
    out = Path(sys.argv[1])
    rows = read_rows(out / "attempts.csv")
    summary = json.loads((out / "summary.json").read_text())
    policies = summary.get("policies", {})
    overview = table(
        ["policy", "players", "stage reached (median)", "min", "max", "attempts (mean)", "game hours (mean)"],
        [[p, v["players"], v["stage_reached_median"], v["stage_reached_min"], v["stage_reached_max"],
          f'{v["attempts_mean"]:.0f}', f'{v["play_hours_mean"]:.2f}'] for p, v in policies.items()])
    k = summary.get("stall_attempts", 0)
    stalls = table(["policy", "stage level", "players there", "most attempts", "mean attempts", "never won"],
                   [[s["policy"], s["stage"], s["players"], s["worst"], f'{s["mean"]:.1f}', s["unwon"]]
                    for s in summary.get("stalls", [])])
    findings = table(["kind", "stage level", "player", "policy", "seed", "game hours", "what"],
                     [[f["kind"], f["stage"], f["player"], f["policy"], f["seed"], f'{f["play_seconds"] / 3600:.2f}',
                       f["detail"]] for f in summary.get("findings", [])])
    sections = [("Attempts per stage", plot_attempts(rows)), ("Win rate", plot_win_rate(rows)),
                ("Progress over play time", plot_progress(rows)), ("Coins and wood", plot_purse(rows)),
                ("Army against lane", plot_strength(rows)), ("Ads", plot_ads(rows)),
                ("Starter pack and bosses", plot_moments(rows))] if rows else []
    page = f"""<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Mergelane balance lab</title>
<style>body{{font-family:sans-serif;margin:2em;max-width:1300px}} table{{border-collapse:collapse;margin:1em 0}}
td,th{{border:1px solid #bbb;padding:3px 8px;font-size:90%}} th{{background:#eee}} svg{{max-width:100%;height:auto}}</style>
</head><body>
<h1>Mergelane balance lab</h1>
<p>{summary.get("players", 0)} players, {summary.get("attempts", 0)} stage attempts.</p>
<h2>Policies</h2>{overview}
<h2>Findings</h2>{findings if summary.get("findings") else "<p>None.</p>"}
<h2>Stalls: stages where a policy needed more than {k} attempts</h2>{stalls if summary.get("stalls") else "<p>None.</p>"}
{"".join(f"<h2>{html.escape(title)}</h2>{plot}" for title, plot in sections)}
</body></html>
"""
    (out / "report.html").write_text(page)


if __name__ == "__main__":
    main()
