#!/usr/bin/env python3
"""The reference side of the CSV comparison: Python's csv module doing the same work as
mhstrings-cli. `write TEXT CSV` reads a text file of one string per line and writes the
title record and one record of number and text per string; `read CSV TEXT` reads such a
CSV file and writes its texts as lines."""

import csv
import sys


def write(text_path, csv_path):
    with open(text_path, encoding="utf-8", newline=None) as lines, \
            open(csv_path, "w", encoding="utf-8", newline="") as out:
        writer = csv.writer(out, lineterminator="\r\n")
        writer.writerow(["", "Text"])
        for number, line in enumerate(lines):
            writer.writerow([number, line[:-1] if line.endswith("\n") else line])


def read(csv_path, text_path):
    with open(csv_path, encoding="utf-8", newline="") as records, \
            open(text_path, "w", encoding="utf-8", newline="") as out:
        reader = csv.reader(records)
        next(reader, None)  # the title record
        for record in reader:
            if len(record) > 1:
                out.write(record[1] + "\r\n")


if __name__ == "__main__":
    mode, source, target = sys.argv[1:4]
    {"write": write, "read": read}[mode](source, target)
