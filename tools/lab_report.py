#!/usr/bin/env python3
"""Makes report.html from a balance lab run's summary.json and report_data.json.

One page that opens from the file: the plots are inline SVG drawn by
matplotlib, the tables are HTML. The lab has already folded the attempts
into those two files, whose size does not grow with the players, so a run of
any size makes its report in seconds. Usage: lab_report.py DIR
"""
import html
import io
import json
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


def svg(figure):
    out = io.StringIO()
    figure.savefig(out, format="svg", bbox_inches="tight")
    plt.close(figure)
    text = out.getvalue()
    return text[text.index("<svg"):]


def by_stage(mapping):
    """A JSON object keyed by stage level, as (stage, value) pairs in stage order."""
    return sorted((int(stage), value) for stage, value in mapping.items())


def stage_figures(summary):
    """policy -> [(stage, its figures in summary.json)] in stage order."""
    return {policy: by_stage(figures.get("stages", {})) for policy, figures in summary.get("policies", {}).items()}


def plot_by_stage(stages, figure, ylabel, title):
    """One line per policy of `figure` (of a stage's summary figures) against the stage level."""
    fig, ax = plt.subplots(figsize=(10, 4))
    for policy, rows in stages.items():
        ax.plot([s for s, _ in rows], [figure(f) for _, f in rows], label=policy, color=colour(policy),
                ls=dashes(policy), lw=1.2)
    ax.set_xlabel("stage level")
    ax.set_ylabel(ylabel)
    ax.set_title(title)
    ax.grid(alpha=0.3)
    ax.legend()
    return fig, ax


def plot_attempts(stages):
    fig, ax = plot_by_stage(stages, lambda f: f["attempts"] / f["players"], "attempts per player (mean)",
                            "Attempts per stage by policy")
    ax.set_yscale("log")
    return svg(fig)


def plot_win_rate(stages):
    fig, ax = plot_by_stage(stages, lambda f: f["wins"] / f["attempts"], "share of attempts won",
                            "Win rate by stage")
    ax.set_ylim(0, 1.02)
    return svg(fig)


def plot_progress(data):
    fig, ax = plt.subplots(figsize=(10, 4))
    for policy, figures in data.items():
        for line in figures["sampled_players"]:
            ax.plot([seconds / 3600 for seconds, _ in line], [stage for _, stage in line], color=colour(policy),
                    alpha=0.15, lw=0.8)
        hours = [bin[0] / 3600 for bin in figures["progress"]]
        ax.fill_between(hours, [bin[1] for bin in figures["progress"]], [bin[3] for bin in figures["progress"]],
                        color=colour(policy), alpha=0.15, step="post")
        ax.step(hours, [bin[2] for bin in figures["progress"]], where="post", color=colour(policy), lw=2.2,
                ls=dashes(policy), label=f"{policy} (median player)")
    ax.set_xlabel("game hours played")
    ax.set_ylabel("stage level reached")
    ax.set_title("Stage reached against play time (band: the middle half of the players, those stopped at "
                 "their last stage; thin: a few players' own)", fontsize=9)
    ax.grid(alpha=0.3)
    ax.legend()
    return svg(fig)


def plot_purse(data):
    fig, (coins, wood) = plt.subplots(1, 2, figsize=(12, 4))
    for policy, figures in data.items():
        hours = [seconds / 3600 for seconds, _, _ in figures["purse"]]
        coins.plot(hours, [c for _, c, _ in figures["purse"]], color=colour(policy), ls=dashes(policy), label=policy)
        wood.plot(hours, [w for _, _, w in figures["purse"]], color=colour(policy), ls=dashes(policy), label=policy)
    for ax, name in ((coins, "coins"), (wood, "wood")):
        ax.set_xlabel("game hours played")
        ax.set_ylabel(f"{name} held after an attempt (median)")
        ax.grid(alpha=0.3)
        ax.legend()
    coins.set_title("Coins over time")
    wood.set_title("Wood over time")
    return svg(fig)


def plot_strength(data):
    fig, ax = plt.subplots(figsize=(7, 6))
    # A sample of each policy's attempts keeps the page light.
    for policy, figures in data.items():
        won = [p for p in figures["strength"] if p[2]]
        lost = [p for p in figures["strength"] if not p[2]]
        ax.scatter([p[0] for p in won], [p[1] for p in won], s=4, alpha=0.4, color=colour(policy),
                   label=f"{policy} won")
        ax.scatter([p[0] for p in lost], [p[1] for p in lost], s=6, alpha=0.5, color=colour(policy), marker="x",
                   label=f"{policy} lost")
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


def plot_ads(data):
    fig, (videos, inters) = plt.subplots(1, 2, figsize=(12, 4))
    for policy, figures in data.items():
        ads = by_stage(figures["ads"])
        stages = [s for s, _ in ads]
        videos.plot(stages, [v for _, (v, _) in ads], color=colour(policy), ls=dashes(policy), label=policy)
        inters.plot(stages, [i for _, (_, i) in ads], color=colour(policy), ls=dashes(policy), label=policy)
    for ax, name in ((videos, "rewarded videos watched"), (inters, "interstitials shown")):
        ax.set_xlabel("stage level")
        ax.set_ylabel(f"{name} so far (mean)")
        ax.grid(alpha=0.3)
        ax.legend()
    videos.set_title("Rewarded videos")
    inters.set_title("Interstitials")
    return svg(fig)


def box_stats(counts):
    """matplotlib's box statistics of the stage levels counted in `counts` (stage -> players)."""
    values = [(stage, n) for stage, n in by_stage(counts)]
    total = sum(n for _, n in values)
    if not total:
        return {"med": float("nan"), "q1": float("nan"), "q3": float("nan"), "whislo": float("nan"),
                "whishi": float("nan"), "fliers": []}

    def quantile(q):
        seen = 0
        for stage, n in values:
            seen += n
            if seen >= q * total:
                return stage
        return values[-1][0]

    return {"med": quantile(0.5), "q1": quantile(0.25), "q3": quantile(0.75), "whislo": values[0][0],
            "whishi": values[-1][0], "fliers": []}


def plot_moments(stages, data):
    fig, (pack, boss) = plt.subplots(1, 2, figsize=(12, 4))
    names = list(data)
    positions = list(range(len(names)))
    pack.bxp([box_stats(data[p]["starter_shown"]) for p in names], positions=[p - 0.18 for p in positions],
             widths=0.3, manage_ticks=False)
    pack.bxp([box_stats(data[p]["starter_claimed"]) for p in names], positions=[p + 0.18 for p in positions],
             widths=0.3, manage_ticks=False, boxprops={"color": "#2ca02c"}, medianprops={"color": "#2ca02c"})
    pack.set_xticks(positions, names)
    pack.set_ylabel("stage level")
    pack.set_title("Starter pack: first shown (black), claimed (green)")
    pack.grid(alpha=0.3)

    any_boss = False
    for policy, rows in stages.items():
        bosses = [(s, f) for s, f in rows if f.get("boss")]
        any_boss = any_boss or bool(bosses)
        boss.plot([s for s, _ in bosses], [f["attempts"] / f["players"] for _, f in bosses], marker="o", ms=3,
                  color=colour(policy), ls=dashes(policy), label=policy)
    boss.set_yscale("log")
    boss.set_xlabel("boss stage level")
    boss.set_ylabel("attempts per player (mean)")
    boss.set_title("Boss stages")
    boss.grid(alpha=0.3)
    if any_boss:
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
    try:
        summary = json.loads((out / "summary.json").read_text())
        data = json.loads((out / "report_data.json").read_text())["policies"]
    except (OSError, ValueError, KeyError) as error:
        sys.exit(f"lab_report.py: {out} holds no lab run's summary.json and report_data.json ({error})")
    stages = stage_figures(summary)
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
    sections = [("Attempts per stage", plot_attempts(stages)), ("Win rate", plot_win_rate(stages)),
                ("Progress over play time", plot_progress(data)), ("Coins and wood", plot_purse(data)),
                ("Army against lane", plot_strength(data)), ("Ads", plot_ads(data)),
                ("Starter pack and bosses", plot_moments(stages, data))] if summary.get("attempts") else []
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
