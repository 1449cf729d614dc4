#!/usr/bin/python3
"""Batch runs measured (not a test): 2,000 one-page invoices from a CSV file
with one and with two worker processes, against ReportLab making the same
invoices in one process (medians of five alternating rounds); the same
invoices made by one and by two plain `orvreport run` processes; 20,000
invoices with one and two workers; and the resident size of one worker
after 1,000 and after 20,000 documents. Run it on a Release build:

    /usr/bin/python3 bench/batch/batch_bench.py build-release/apps/orvreport/orvreport
"""
import csv
import json
import os
import resource
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

EXAMPLE = Path(__file__).resolve().parents[2] / "examples" / "batch" / "invoice.orv"
ROUNDS = 5
COLUMNS = ["number", "customer", "street", "city", "invoice_date", "item", "qty", "price", "total"]


def invoice_rows(count):
    for n in range(1, count + 1):
        qty = n % 7 + 1
        price = 10 + n % 90 + 0.25
        yield {"number": f"2026-{n:05d}", "customer": f"Customer {n}", "street": f"{n} High Street",
               "city": "Bristol BS1 4DB", "invoice_date": "2026-11-02", "item": f"Coffee beans, blend {n % 12}",
               "qty": str(qty), "price": f"{price:.2f}", "total": f"{qty * price:.2f}"}


def children_cpu():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def batch_rate(program, rows_csv, out, workers):
    """Wall seconds, and the CPU seconds of the run and its workers: on a
    machine that others load, the CPU time tells what the run itself costs."""
    start, cpu = time.perf_counter(), children_cpu()
    done = subprocess.run([program, "batch", str(EXAMPLE), "--data", str(rows_csv), "--out", str(out),
                           "--workers", str(workers)], capture_output=True, text=True)
    seconds = time.perf_counter() - start
    if done.returncode != 0:
        sys.exit(done.stderr)
    return seconds, children_cpu() - cpu


def reportlab_rate(rows, out):
    from reportlab.pdfgen import canvas
    start = time.perf_counter()
    for row in rows:
        pdf = canvas.Canvas(str(out / f"{row['number']}.pdf"), pagesize=(595.3, 841.9), pageCompression=1)
        pdf.setTitle("Invoice " + row["number"])
        pdf.setFillColorRGB(0.12, 0.23, 0.42)
        pdf.rect(54, 841.9 - 66, 487, 30, stroke=0, fill=1)
        pdf.setFillColorRGB(1, 1, 1)
        pdf.setFont("Helvetica", 10)
        pdf.drawString(61, 841.9 - 55, "Northwind Coffee Supply, 12 Harbour Road, Bristol")
        pdf.setFillColorRGB(0, 0, 0)
        pdf.setFont("Helvetica", 20)
        pdf.drawString(54, 841.9 - 108, "Invoice " + row["number"])
        pdf.setFont("Helvetica", 11)
        for at, text in enumerate([row["customer"], row["street"], row["city"]]):
            pdf.drawString(54, 841.9 - 151 - at * 14.4, text)
        pdf.setFont("Helvetica", 10)
        pdf.drawString(360, 841.9 - 108, "Date " + row["invoice_date"])
        for x, text in [(54, "Item"), (310, "Quantity"), (382, "Price"), (461, "Amount")]:
            pdf.drawString(x, 841.9 - 216, text)
        for x, text in [(54, row["item"]), (310, row["qty"]), (382, row["price"]), (461, row["total"])]:
            pdf.drawString(x, 841.9 - 241, text)
        pdf.line(54, 841.9 - 223, 541, 841.9 - 223)
        pdf.line(54, 841.9 - 252, 541, 841.9 - 252)
        pdf.setFont("Helvetica", 12)
        pdf.drawString(310, 841.9 - 274, f"Total due: {row['total']} GBP")
        pdf.setFont("Helvetica", 9)
        pdf.drawString(54, 841.9 - 756, f"Payable within 30 days to account GB29 NWBK 6016 1331 9268 19, "
                                        f"reference {row['number']}.")
        pdf.showPage()
        pdf.save()
    return time.perf_counter() - start


def loop_script(first, last, out):
    """The example's invoice made in a loop by one `orvreport run`, its
    fields computed from the invoice number the way invoice_rows makes them."""
    body = [line for line in EXAMPLE.read_text().splitlines() if line and not line.startswith("'")]
    fields = ['number = "2026-" & Right("0000" & n, 5)', 'customer = "Customer " & n', 'street = n & " High Street"',
              'city = "Bristol BS1 4DB"', 'invoice_date = "2026-11-02"', 'item = "Coffee beans, blend " & (n Mod 12)',
              'qty = CStr(n Mod 7 + 1)', 'price = "12.25"', 'total = "24.50"']
    return "\n".join([f"For n = {first} To {last}", *fields, *body,
                      f'SaveToPDF "{out}/" & number & ".pdf"', "Clear", "Next"]) + "\n"


def processes_rate(program, folder, count, processes):
    """Wall seconds for `processes` independent `orvreport run` processes
    making `count` invoices between them: what the machine gives two
    processes at all, with nothing shared and no runner."""
    out = folder / "out"
    out.mkdir(parents=True)
    share = count // processes
    scripts = []
    for index in range(processes):
        script = folder / f"loop-{index}.orv"
        script.write_text(loop_script(index * share + 1, (index + 1) * share, out))
        scripts.append(script)
    start = time.perf_counter()
    running = [subprocess.Popen([program, "run", str(script)], stdout=subprocess.DEVNULL) for script in scripts]
    if any(process.wait() != 0 for process in running):
        sys.exit("orvreport run failed")
    return time.perf_counter() - start


def worker_rss(program, out, documents, marks):
    """One batch worker fed `documents` rows; its resident size at `marks`."""
    out.mkdir()
    worker = subprocess.Popen([program, "batch-worker"], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                              bufsize=1)
    job = {"script": EXAMPLE.read_text(), "scriptName": EXAMPLE.name, "out": str(out), "format": "pdf"}
    worker.stdin.write(json.dumps({"job": job}) + "\n")
    sizes = {}
    for number, row in enumerate(invoice_rows(documents), 1):
        # Ten names over and over: the disk holds ten files, not 20,000.
        worker.stdin.write(json.dumps({"row": number, "name": f"doc-{number % 10}", "fields": row}) + "\n")
        answer = json.loads(worker.stdout.readline())
        if "error" in answer:
            sys.exit(answer["error"])
        if number in marks:
            sizes[number] = answer["rss"]
    worker.stdin.close()
    worker.wait()
    return sizes


def main():
    program = sys.argv[1] if len(sys.argv) > 1 else "orvreport"
    count = 2000
    with tempfile.TemporaryDirectory() as folder:
        folder = Path(folder)
        rows = list(invoice_rows(count))
        rows_csv = folder / "invoices.csv"
        with open(rows_csv, "w", newline="") as file:
            writer = csv.DictWriter(file, COLUMNS)
            writer.writeheader()
            writer.writerows(rows)
        # Alternating rounds, each into fresh folders; the medians count.
        ones, twos, peers = [], [], []
        for round_number in range(ROUNDS):
            ones.append(batch_rate(program, rows_csv, folder / f"one-{round_number}", 1))
            twos.append(batch_rate(program, rows_csv, folder / f"two-{round_number}", 2))
            (folder / f"reportlab-{round_number}").mkdir()
            peers.append(reportlab_rate(rows, folder / f"reportlab-{round_number}"))
        one, one_cpu = statistics.median(ones)
        two, two_cpu = statistics.median(twos)
        peer = statistics.median(peers)
        print(f"{count} one-page invoices, {os.cpu_count()} cores, load average {os.getloadavg()[0]:.1f}")
        print(f"orvreport batch --workers 1: {one:.2f} s, {count / one:.0f} documents/s, {one_cpu:.2f} s CPU")
        print(f"orvreport batch --workers 2: {two:.2f} s, {count / two:.0f} documents/s ({one / two:.2f}x), "
              f"{two_cpu:.2f} s CPU")
        print(f"ReportLab, one process:      {peer:.2f} s, {count / peer:.0f} documents/s")
        alone, pair = [], []
        for round_number in range(ROUNDS):
            alone.append(processes_rate(program, folder / f"alone-{round_number}", count, 1))
            pair.append(processes_rate(program, folder / f"pair-{round_number}", count, 2))
        alone, pair = statistics.median(alone), statistics.median(pair)
        print(f"orvreport run, the same invoices in a loop: one process {alone:.2f} s, two processes "
              f"{pair:.2f} s ({alone / pair:.2f}x, what two processes give at all)")
        many = 20000
        many_csv = folder / "many.csv"
        with open(many_csv, "w", newline="") as file:
            writer = csv.DictWriter(file, COLUMNS)
            writer.writeheader()
            writer.writerows(invoice_rows(many))
        ones, twos = [], []
        for round_number in range(3):
            ones.append(batch_rate(program, many_csv, folder / f"many-one-{round_number}", 1)[0])
            twos.append(batch_rate(program, many_csv, folder / f"many-two-{round_number}", 2)[0])
        one, two = statistics.median(ones), statistics.median(twos)
        print(f"{many} invoices: --workers 1 {many / one:.0f} documents/s, --workers 2 {many / two:.0f} "
              f"({one / two:.2f}x)")
        sizes = worker_rss(program, folder / "rss", 20000, {1000, 20000})
        print(f"one worker's RSS: {sizes[1000] / 1024:.1f} MB after 1,000 documents, "
              f"{sizes[20000] / 1024:.1f} MB after 20,000 ({(sizes[20000] / sizes[1000] - 1) * 100:+.1f} %)")


if __name__ == "__main__":
    main()
