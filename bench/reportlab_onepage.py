#!/usr/bin/python3
"""The one-page peer: COUNT one-page documents (a bold title, 20 lines of
10 pt Helvetica, a box) written by ReportLab's canvas in one process, each
its own compressed file, as bench/python/onepage.py writes them.

    /usr/bin/python3 bench/reportlab_onepage.py COUNT DIR
"""
import sys

from reportlab.pdfgen import canvas


def line_text(line):
    return (f"Page 1, line {line}: quarterly figures 12,345.67 "
            "for the caf\u00e9 and the r\u00e9sum\u00e9")


def main():
    count, directory = int(sys.argv[1]), sys.argv[2]
    for document in range(count):
        pdf = canvas.Canvas(f"{directory}/doc{document}.pdf", pagesize=(612, 792), pageCompression=1)
        pdf.setFont("Helvetica-Bold", 16)
        pdf.drawString(72, 740, "Invoice 4711")
        pdf.setFont("Helvetica", 10)
        for line in range(20):
            pdf.drawString(72, 710 - line * 12, line_text(line))
        pdf.rect(66, 460, 480, 270)
        pdf.showPage()
        pdf.save()


if __name__ == "__main__":
    main()
