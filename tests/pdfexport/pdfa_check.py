#!/usr/bin/python3
"""Checks a file against the machine-checkable rules of PDF/A-2 and PDF/A-3
(ISO 19005-2/-3) and, with --invoice, of Factur-X 1.0, reading it with
pikepdf. Prints one line per broken rule and exits 1 when any is broken.

usage: pdfa_check.py FILE PART LEVEL [--invoice PROFILE]
"""
import datetime
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

import pikepdf

NS = {
    "x": "adobe:ns:meta/",
    "rdf": "http://www.w3.org/1999/02/22-rdf-syntax-ns#",
    "pdfaid": "http://www.aiim.org/pdfa/ns/id/",
    "dc": "http://purl.org/dc/elements/1.1/",
    "xmp": "http://ns.adobe.com/xap/1.0/",
    "pdf": "http://ns.adobe.com/pdf/1.3/",
    "fx": "urn:factur-x:pdfa:CrossIndustryDocument:invoice:1p0#",
    "pdfaExtension": "http://www.aiim.org/pdfa/ns/extension/",
    "pdfaSchema": "http://www.aiim.org/pdfa/ns/schema#",
    "pdfaProperty": "http://www.aiim.org/pdfa/ns/property#",
}
XML_LANG = "{http://www.w3.org/XML/1998/namespace}lang"
problems = []


def fail(rule, text):
    problems.append(f"{rule}: {text}")


def xmp_value(root, path):
    """The text of the first element at `path` in any rdf:Description."""
    for description in root.iter(f"{{{NS['rdf']}}}Description"):
        found = description.find(path, NS)
        if found is not None:
            return found
    return None


def pdf_date(text):
    m = re.match(r"D:(\d{4})(\d{2})(\d{2})(\d{2})(\d{2})(\d{2})(Z|([+-])(\d{2})'(\d{2})')?", text)
    if not m:
        return None
    offset = 0
    if m.group(8):
        offset = (int(m.group(9)) * 60 + int(m.group(10))) * (1 if m.group(8) == "+" else -1)
    zone = datetime.timezone(datetime.timedelta(minutes=offset))
    return datetime.datetime(*map(int, m.groups()[:6]), tzinfo=zone)


def check_header(path):
    with open(path, "rb") as f:
        head = f.read(64)
    lines = head.split(b"\n")
    if not re.match(rb"^%PDF-1\.[0-7]\r?$", lines[0]):
        fail("6.1.2-1", f"header line {lines[0]!r}")
    comment = lines[1].rstrip(b"\r") if len(lines) > 1 else b""
    if not (comment.startswith(b"%") and len(comment) >= 5 and all(b > 127 for b in comment[1:5])):
        fail("6.1.2-2", f"no binary comment after the header: {comment!r}")


def check_trailer(pdf):
    ids = pdf.trailer.get("/ID")
    if ids is None or len(ids) != 2:
        fail("6.1.3-1", "the trailer has no file identifier")
    if "/Encrypt" in pdf.trailer:
        fail("6.1.3-2", "the file is encrypted")


def check_metadata(pdf, part, level, invoice):
    root_dict = pdf.Root
    if "/Metadata" not in root_dict:
        fail("6.6.2.1-1", "the catalog has no Metadata")
        return None
    stream = root_dict.Metadata
    if stream.get("/Subtype") != "/XML" or stream.get("/Type") != "/Metadata":
        fail("6.6.2.1-1", "the metadata stream is not /Type /Metadata /Subtype /XML")
    if "/Filter" in stream:
        fail("6.6.2.1-2", "the metadata stream is filtered")
    packet = stream.read_bytes()
    if not packet.startswith(b"<?xpacket begin="):
        fail("6.6.2.1-3", "the metadata is no XMP packet")
    root = ET.fromstring(packet[packet.index(b"<x:xmpmeta"):packet.rindex(b"</x:xmpmeta>") + 12])
    found_part = xmp_value(root, "pdfaid:part")
    found_level = xmp_value(root, "pdfaid:conformance")
    if found_part is None or found_part.text != str(part):
        fail("6.6.4-1", "pdfaid:part is not %s" % part)
    if found_level is None or found_level.text != level.upper():
        fail("6.6.4-2", "pdfaid:conformance is not %s" % level.upper())

    info = pdf.trailer.get("/Info", {})
    pairs = [("/Title", "dc:title/rdf:Alt/rdf:li"), ("/Author", "dc:creator/rdf:Seq/rdf:li"),
             ("/Subject", "dc:description/rdf:Alt/rdf:li"), ("/Keywords", "pdf:Keywords"),
             ("/Creator", "xmp:CreatorTool"), ("/Producer", "pdf:Producer")]
    for key, path in pairs:
        if key in info:
            element = xmp_value(root, path)
            if element is None or (element.text or "") != str(info[key]):
                fail("6.6.3-1", f"Info {key} {str(info[key])!r} disagrees with XMP {path}")
            if path.endswith("rdf:Alt/rdf:li") and element is not None and element.get(XML_LANG) != "x-default":
                fail("6.6.3-1", f"{path} has no x-default entry")
    for key, path in [("/CreationDate", "xmp:CreateDate"), ("/ModDate", "xmp:ModifyDate")]:
        if key in info:
            element = xmp_value(root, path)
            moment = element is not None and datetime.datetime.fromisoformat(element.text.replace("Z", "+00:00"))
            if not moment or moment != pdf_date(str(info[key])):
                fail("6.6.3-1", f"Info {key} disagrees with XMP {path}")
    return root


def check_output_intent(pdf):
    intents = [i for i in pdf.Root.get("/OutputIntents", []) if i.get("/S") == "/GTS_PDFA1"]
    if len(intents) != 1:
        fail("6.2.3-1", "not exactly one GTS_PDFA1 output intent")
        return
    profile = intents[0].get("/DestOutputProfile")
    if profile is None:
        fail("6.2.3-2", "the output intent has no DestOutputProfile")
        return
    icc = profile.read_bytes()
    if icc[36:40] != b"acsp" or icc[16:20] != b"RGB " or icc[12:16] not in (b"mntr", b"prtr"):
        fail("6.2.3-3", "the output profile is no RGB display or printer ICC profile")
    if icc[8] > 4:
        fail("6.2.3-3", f"ICC version {icc[8]} is newer than PDF 1.7 knows")
    if profile.get("/N") != len(b"RGB"):
        fail("6.2.3-3", "the profile's N is not 3")


def fonts_of(resources, seen):
    fonts = resources.get("/Font", {})
    for name in fonts.keys():
        yield fonts[name]
    xobjects = resources.get("/XObject", {})
    for name in xobjects.keys():
        xobject = xobjects[name]
        if xobject.get("/Subtype") == "/Form" and xobject.objgen not in seen:
            seen.add(xobject.objgen)
            yield from fonts_of(xobject.get("/Resources", {}), seen)


def check_fonts(pdf, path):
    seen = set()
    for page in pdf.pages:
        for font in fonts_of(page.obj.get("/Resources", {}), seen):
            faces = font.DescendantFonts if font.get("/Subtype") == "/Type0" else [font]
            for face in faces:
                if face.get("/Subtype") == "/Type3":
                    continue
                descriptor = face.get("/FontDescriptor")
                if descriptor is None or not any(k in descriptor for k in ("/FontFile", "/FontFile2", "/FontFile3")):
                    fail("6.2.11.4-1", f"font {face.get('/BaseFont')} is not embedded")
    listed = subprocess.run(["pdffonts", path], capture_output=True, text=True, check=True).stdout.splitlines()[2:]
    for line in listed:
        columns = line.split()
        if len(columns) >= 5 and columns[-5] != "yes":
            fail("6.2.11.4-1", f"pdffonts: {line}")


def check_objects(pdf, part):
    for obj in pdf.objects:
        if isinstance(obj, pikepdf.Stream) or isinstance(obj, pikepdf.Dictionary):
            filters = obj.get("/Filter")
            names = list(filters) if isinstance(filters, pikepdf.Array) else [filters]
            if "/LZWDecode" in names:
                fail("6.1.7-1", f"object {obj.objgen} is LZW-compressed")
            if obj.get("/S") in ("/JavaScript", "/Launch") or "/JS" in obj:
                fail("6.5.1-1", f"object {obj.objgen} is a JavaScript or launch action")
            if obj.get("/Type") == "/EmbeddedFile" and part == 2:
                fail("6.8-1", "a PDF/A-2 file embeds a file")


def check_annotations(pdf):
    for number, page in enumerate(pdf.pages, 1):
        for annotation in page.obj.get("/Annots", []):
            flags = int(annotation.get("/F", 0))
            if not flags & 4 or flags & (1 | 2 | 32):
                fail("6.3.2-1", f"annotation on page {number} has flags {flags}")
            appearance = annotation.get("/AP")
            if annotation.get("/Subtype") not in ("/Popup", "/Link") and appearance is None:
                fail("6.3.3-1", f"annotation on page {number} has no appearance")
            if appearance is not None and set(appearance.keys()) != {"/N"}:
                fail("6.3.3-2", f"annotation on page {number} has appearances besides N")


def check_attachments(pdf, part):
    associated = pdf.Root.get("/AF", [])
    tree = pdf.Root.get("/Names", {}).get("/EmbeddedFiles", {}).get("/Names", [])
    named = {str(tree[i]): tree[i + 1] for i in range(0, len(tree), 2)}
    if part == 3 and len(named) != len(associated):
        fail("6.8-2", "files embedded but not listed as associated files of the document")
    for entry in associated:
        if entry.get("/AFRelationship") not in ("/Data", "/Source", "/Alternative", "/Supplement", "/Unspecified"):
            fail("6.8-3", f"file {entry.get('/F')} has no valid AFRelationship")
        if "/F" not in entry or "/UF" not in entry:
            fail("6.8-4", "a file entry lacks F or UF")
        stream = entry.get("/EF", {}).get("/F")
        if stream is None or "/Subtype" not in stream:
            fail("6.8-5", f"embedded file {entry.get('/F')} has no MIME type")
        elif "/ModDate" not in stream.get("/Params", {}):
            fail("6.8-6", f"embedded file {entry.get('/F')} has no modification date")
    return named


def check_invoice(pdf, root, named, profile):
    entry = named.get("factur-x.xml")
    if entry is None:
        fail("FX-1", "no embedded file named factur-x.xml")
        return
    want = "/Data" if profile in ("MINIMUM", "BASIC WL") else "/Alternative"
    if entry.get("/AFRelationship") != want:
        fail("FX-2", f"factur-x.xml is {entry.get('/AFRelationship')}, not {want}")
    if entry.EF.F.get("/Subtype") != "/text/xml":
        fail("FX-3", f"factur-x.xml has type {entry.EF.F.get('/Subtype')}")
    expected = {"fx:DocumentType": "INVOICE", "fx:DocumentFileName": "factur-x.xml", "fx:Version": "1.0",
                "fx:ConformanceLevel": profile}
    for path, value in expected.items():
        element = xmp_value(root, path)
        if element is None or element.text != value:
            fail("FX-4", f"{path} is not {value}")
    schemas = [s for s in root.iter(f"{{{NS['rdf']}}}li")
               if s.findtext("pdfaSchema:namespaceURI", namespaces=NS) == NS["fx"]]
    if len(schemas) != 1 or schemas[0].findtext("pdfaSchema:prefix", namespaces=NS) != "fx":
        fail("6.6.2.3-1", "no PDF/A extension schema describes the fx namespace")
        return
    described = {p.findtext("pdfaProperty:name", namespaces=NS)
                 for p in schemas[0].iter(f"{{{NS['rdf']}}}li")}
    for name in ("DocumentType", "DocumentFileName", "Version", "ConformanceLevel"):
        if name not in described:
            fail("6.6.2.3-2", f"the extension schema does not describe fx:{name}")


def main():
    path, part, level = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    invoice = sys.argv[5] if len(sys.argv) > 5 and sys.argv[4] == "--invoice" else None
    check_header(path)
    with pikepdf.open(path) as pdf:
        check_trailer(pdf)
        root = check_metadata(pdf, part, level, invoice)
        check_output_intent(pdf)
        check_fonts(pdf, path)
        check_objects(pdf, part)
        check_annotations(pdf)
        named = check_attachments(pdf, part)
        if invoice and root is not None:
            check_invoice(pdf, root, named, invoice)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
