import subprocess

import orvreport

from conftest import pdf_text, qpdf_check
from test_attributes import add_text


def test_pdf_stream_returns_bytes_qpdf_accepts(engine, tmp_path):
    engine.PDFTitle = "Streamed"
    add_text(engine, "t", "Streamed page one")
    engine.NewPage()
    add_text(engine, "t", "Streamed page two")
    data = engine.PDFStream()
    assert isinstance(data, bytes) and data.startswith(b"%PDF-")
    path = tmp_path / "stream.pdf"
    path.write_bytes(data)
    qpdf_check(path)
    text = pdf_text(path)
    assert "Streamed page one" in text and "Streamed page two" in text


def test_pdf_stream_of_a_page_range(engine, tmp_path):
    for n in (1, 2, 3):
        if n > 1:
            engine.NewPage()
        add_text(engine, "t", f"Range page {n}")
    path = tmp_path / "range.pdf"
    path.write_bytes(engine.PDFStream(nStartPage=2, nEndPage=2))
    qpdf_check(path)
    text = pdf_text(path)
    assert "Range page 2" in text
    assert "Range page 1" not in text and "Range page 3" not in text


def test_paths_constants_and_the_pythonic_helpers(engine, tmp_path):
    engine.NewPageByPaperSize(orvreport.Paper.A4, orvreport.Orientation.PORTRAIT, nPageNumber=-1)
    engine.AddText("t", "Helpers", 1, 1, 6, 0, "Arial", 14, nAlignment=orvreport.Align.RIGHT)
    engine.save_pdf(tmp_path / "exact.pdf")
    status, used = engine.SaveToPDF(tmp_path / "by-path.pdf")
    assert status == 0 and used == str(tmp_path / "by-path.pdf")
    assert engine.pdf_bytes().startswith(b"%PDF-")
    assert "Helpers" in pdf_text(tmp_path / "exact.pdf")
    # The first page is A4 at 150 pixels per inch (8.27 x 11.69 in), read by `file`.
    first = engine.page_images(150)[0]
    (tmp_path / "page.png").write_bytes(first)
    described = subprocess.run(["file", str(tmp_path / "page.png")], capture_output=True, text=True).stdout
    assert "PNG image data, 1240 x 175" in described
