#!/usr/bin/env python3
"""One-page documents (a bold title, 20 lines, a box) written COUNT times
in one process through the orvreport module, one engine cleared between
documents; the peer of bench/reportlab_onepage.py.

    PYTHONPATH=build/python python3 bench/python/onepage.py COUNT DIR
"""
import sys

import orvreport


def line_text(line):
    return (f"Page 1, line {line}: quarterly figures 12,345.67 "
            "for the caf\u00e9 and the r\u00e9sum\u00e9")


def main():
    count, directory = int(sys.argv[1]), sys.argv[2]
    with orvreport.Engine() as r:
        for document in range(count):
            if document:
                r.Clear()
            r.AddText("title", "Invoice 4711", 1, 0.7, 6.5, 0.3, "Arial", 16, 0, 0xFFFFFF, "B")
            for line in range(20):
                r.AddText("t", line_text(line), 1, 1.1 + line / 6, 6.5, 0.2, "Arial", 10, 0x202020, 0xFFFFFF)
            r.AddShape("box", 0.9, 0.85, 6.7, 3.75, 0x808080, 0xFFFFFF, 1, 0, 8, 1)
            r.SaveToPDF(f"{directory}/doc{document}.pdf")


if __name__ == "__main__":
    main()
