#!/usr/bin/env python3
"""Writes the manual page mergelane(6), gzip-compressed without a time stamp,
from the built executable's own --help and --version, so that the page lists
exactly the options that build has.
Usage: tools/make_manpage.py EXECUTABLE OUTPUT.6.gz
"""
import gzip
import re
import subprocess
import sys

ENVIRONMENT = [
    ("MERGELANE_ASSETS", "The assets folder, when --assets is not given."),
    ("XDG_DATA_HOME", "The data directory is $XDG_DATA_HOME/mergelane (else ~/.local/share/mergelane)."),
    ("MERGELANE_SDK_KEY, MERGELANE_ATTRIBUTION_KEY, MERGELANE_ATTRIBUTION_SECRET",
     "Access values of the services (else keys.json in the data directory)."),
]
EXIT_STATUS = [
    ("0", "A normal end, or --help and --version."),
    ("1", "A failure while running, or progress that could not be stored."),
    ("2", "No assets found, a data directory that cannot be used or that another copy of the game holds."),
    ("3", "No window can be shown here."),
    ("other", "A bad command line; the message says what is wrong."),
]


def roff(text):
    return text.replace("\\", "\\e").replace("-", "\\-")


def options(help_text):
    """(names, description) of each option in CLI11's help."""
    found = []
    lines = help_text.split("\n")
    start = lines.index("Options:") + 1
    for line in lines[start:]:
        if not line.strip():
            continue
        if line.startswith("  ") and not line.startswith("    "):
            head, _, description = line.strip().partition("  ")
            head = re.sub(r"\s+Excludes:.*", "", head)
            head = re.sub(r":\{[^}]*\}$", "", head)
            found.append([head.strip(), description.strip()])
        elif found:
            found[-1][1] = (found[-1][1] + " " + line.strip()).strip()
    return found


def page(executable):
    help_text = subprocess.run([executable, "--help"], capture_output=True, text=True, check=True).stdout
    version = subprocess.run([executable, "--version"], capture_output=True, text=True, check=True).stdout.strip()
    summary = help_text.split("\n", 1)[0].split(": ", 1)[-1].rstrip(".")
    out = [f'.TH MERGELANE 6 "" "{roff(version)}" "Games"',
           ".SH NAME", f"mergelane \\- {roff(summary)}",
           ".SH SYNOPSIS", ".B mergelane", "[\\fIOPTIONS\\fR]",
           ".SH DESCRIPTION",
           "A merge-and-run casual game: buy soldier units, merge equal ones on a board five cells wide, "
           "send the army down a lane against enemies, cages, crates and a boss.",
           "It plays in a portrait window; \\fB\\-\\-headless\\fR runs it without one.",
           ".SH OPTIONS"]
    for names, description in options(help_text):
        out += [".TP", f"\\fB{roff(names)}\\fR", roff(description)]
    out.append(".SH ENVIRONMENT")
    for name, description in ENVIRONMENT:
        out += [".TP", f"\\fB{roff(name)}\\fR", roff(description)]
    out.append(".SH EXIT STATUS")
    for status, description in EXIT_STATUS:
        out += [".TP", f"\\fB{status}\\fR", roff(description)]
    return "\n".join(out) + "\n"


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    executable, output = sys.argv[1:]
    with open(output, "wb") as raw, gzip.GzipFile(filename="", mode="wb", fileobj=raw, compresslevel=9, mtime=0) as gz:
        gz.write(page(executable).encode())


if __name__ == "__main__":
    main()
