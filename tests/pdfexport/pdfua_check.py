#!/usr/bin/python3
"""Checks the machine-checkable PDF/UA-1 conditions (ISO 14289-1, as the
Matterhorn protocol lists them) that a tagged report must meet, reading the
file with pikepdf. Prints one line per broken condition and exits 1 when any
is broken.

usage: pdfua_check.py FILE [--identified]
"""
import sys

import pikepdf

problems = []


def fail(condition, text):
    problems.append(f"{condition}: {text}")


def check_content(pdf):
    """Every text and image sits in marked content, tagged with an MCID or as
    an Artifact; returns the MCIDs each page uses."""
    used = {}
    for number, page in enumerate(pdf.pages, 1):
        stack, mcids = [], set()
        for operands, operator in pikepdf.parse_content_stream(page):
            op = str(operator)
            if op in ("BDC", "BMC"):
                tag = str(operands[0])
                properties = operands[1] if op == "BDC" and len(operands) > 1 else {}
                mcid = properties.get("/MCID") if isinstance(properties, pikepdf.Dictionary) else None
                if mcid is not None:
                    mcids.add(int(mcid))
                stack.append((tag, mcid))
            elif op == "EMC":
                if not stack:
                    fail("01-003", f"page {number}: EMC without BDC")
                else:
                    stack.pop()
            elif op in ("Tj", "TJ", "'", '"', "Do", "re", "S", "f", "B"):
                marked = any(tag == "/Artifact" or mcid is not None for tag, mcid in stack)
                if not marked:
                    fail("01-005", f"page {number}: {op} outside tagged content or artifact")
        if stack:
            fail("01-003", f"page {number}: marked content left open")
        used[page.objgen] = mcids
    return used


def check_structure(pdf, used, identified):
    root = pdf.Root
    if root.get("/MarkInfo", {}).get("/Marked") is not True:
        fail("01-002", "MarkInfo Marked is not true")
    if "/StructTreeRoot" not in root:
        fail("01-001", "no structure tree")
        return
    if "/Lang" not in root:
        fail("11-001", "the catalog has no Lang")
    if root.get("/ViewerPreferences", {}).get("/DisplayDocTitle") is not True:
        fail("07-001", "DisplayDocTitle is not true")
    if identified:
        packet = root.Metadata.read_bytes() if "/Metadata" in root else b""
        if b"<pdfuaid:part>1</pdfuaid:part>" not in packet:
            fail("06-002", "the metadata does not identify PDF/UA-1")
        if b"<dc:title>" not in packet:
            fail("06-003", "the metadata has no dc:title")
    tree = root.StructTreeRoot
    nums = tree.ParentTree.Nums
    parents = {int(nums[i]): nums[i + 1] for i in range(0, len(nums), 2)}
    for page in pdf.pages:
        mcids = used.get(page.objgen, set())
        if not mcids:
            continue
        elements = parents.get(int(page.obj.get("/StructParents", -1)))
        if elements is None:
            fail("01-004", f"page {page.objgen} has tagged content but no parent tree entry")
            continue
        for mcid in mcids:
            if mcid >= len(elements) or int(elements[mcid].K) != mcid:
                fail("01-004", f"MCID {mcid} of page {page.objgen} does not map back to its element")
    pending = list(reversed(list(tree.K.K)))
    heading = 0  # the level of the last heading in reading order
    while pending:
        element = pending.pop()
        role = str(element.S)
        if role in ("/Figure", "/Formula") and "/Alt" not in element:
            fail("13-004", f"{role} without alternative text")
        if len(role) == 3 and role.startswith("/H") and role[2] in "123456":
            level = int(role[2])
            if level > heading + 1:
                fail("14-002" if heading == 0 else "14-003", f"{role[1:]} follows H{heading}")
            heading = level
        if isinstance(element.get("/K"), pikepdf.Array):
            pending.extend(reversed([kid for kid in element.K if isinstance(kid, pikepdf.Dictionary) and "/S" in kid]))
    for page in pdf.pages:
        for annotation in page.obj.get("/Annots", []):
            if "/StructParent" not in annotation or "/Contents" not in annotation:
                fail("28-002", "an annotation is not in the structure or has no Contents")
        if page.obj.get("/Annots") and page.obj.get("/Tabs") != "/S":
            fail("28-011", "a page with annotations has no /Tabs /S")


def check_destinations(pdf):
    """Every bookmark and link inside the document leads to one of its pages."""
    pages = {page.objgen for page in pdf.pages}
    named = {}
    if "/Names" in pdf.Root and "/Dests" in pdf.Root.Names:
        entries = pdf.Root.Names.Dests.Names
        named = {str(entries[i]): entries[i + 1] for i in range(0, len(entries), 2)}

    def leads_to_page(dest):
        if isinstance(dest, pikepdf.String):
            dest = named.get(str(dest))
        return isinstance(dest, pikepdf.Array) and dest[0].objgen in pages

    item = pdf.Root.get("/Outlines", {}).get("/First")
    pending = [item] if item is not None else []
    while pending:
        item = pending.pop()
        if not leads_to_page(item.get("/Dest")):
            fail("outline", f"{item.Title} leads to no page")
        pending.extend(item[key] for key in ("/Next", "/First") if key in item)
    for page in pdf.pages:
        for annotation in page.obj.get("/Annots", []):
            if "/Dest" in annotation and not leads_to_page(annotation.Dest):
                fail("link", f"a link on page {page.objgen} leads to no page")


def main():
    path = sys.argv[1]
    identified = "--identified" in sys.argv[2:]
    with pikepdf.open(path) as pdf:
        check_structure(pdf, check_content(pdf), identified)
        check_destinations(pdf)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
