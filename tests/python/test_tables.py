import re
import subprocess

import pytest

import orvreport
from conftest import qpdf_check


def page_texts(path):
    pages = int(re.search(r"Pages:\s+(\d+)", subprocess.run(["pdfinfo", str(path)], check=True,
                                                            capture_output=True, text=True).stdout).group(1))
    return [subprocess.run(["pdftotext", "-layout", "-f", str(p), "-l", str(p), str(path), "-"], check=True,
                           capture_output=True, text=True).stdout for p in range(1, pages + 1)]


def test_add_table_of_dicts_flows_over_pages_with_header_totals_and_page_numbers(engine, tmp_path):
    engine.AddReportField("no", "'Folio ' + TRANSFORM(_PAGENO) + ' of ' + TRANSFORM(_PAGETOTAL)", 5, 10.6, 0, 0)
    engine.SetObjectRepeat("no")
    rows = [{"Item": f"Item{r}", "Description": " ".join(f"r{r}w{w}" for w in range(1, 25 if r % 7 == 0 else 4)),
             "Amount": f"{r * 3}.25"} for r in range(1, 201)]
    engine.add_table(rows, [("Item", 1.2), ("Amount", 1.3, "decimal"), "Description"], name="sales",
                     y=1.0, bottom=10.3, footer=[{"Item": "Totals", "Amount": "60300.00"}])
    path = tmp_path / "table.pdf"
    assert engine.SaveToPDF(str(path))[0] == 0
    qpdf_check(path)

    texts = page_texts(path)
    assert len(texts) > 3
    next_row = 1
    for number, text in enumerate(texts, 1):
        assert f"Folio {number} of {len(texts)}" in text
        header = text.index("Item ")
        for match in re.finditer(r"Item(\d+)\b", text):
            assert int(match.group(1)) == next_row and match.start() > header
            for word in rows[next_row - 1]["Description"].split():
                assert re.search(rf"\b{word}\b", text), (word, number)
            next_row += 1
        assert ("Totals" in text) == (number == len(texts))
    assert next_row == 201
    assert texts[-1].count("Totals") == 1 and texts[-1].index("Totals") > texts[-1].index("Item200")


def test_add_table_refuses_a_row_wider_than_its_columns_and_places_nothing(engine):
    pages = engine.nTotalPages
    with pytest.raises(ValueError, match="3 cells but the table has 2 columns"):
        engine.add_table([["a", "b", "c"]], ["A", "B"])
    assert engine.nTotalPages == pages
    engine.add_table([["a", "b"]], ["A", "B"])  # no table was left begun
