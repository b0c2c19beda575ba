#!/usr/bin/env python3
"""Lists the cells of an .xlsx workbook for the Office automation stand-in, sheet by sheet in workbook order.

usage: xlsx_cells.py WORKBOOK.xlsx OUT.txt
OUT.txt lines: "sheet<TAB>name", then "cell<TAB>row<TAB>column<TAB>text" for each non-empty cell (1-based).
Exit code 0, or 1 when the file is no readable workbook.
"""
import re
import sys
import zipfile
import xml.etree.ElementTree as ET

M = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
R = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}"
P = "{http://schemas.openxmlformats.org/package/2006/relationships}"


def column_number(letters):
    n = 0
    for ch in letters:
        n = n * 26 + (ord(ch) - 64)
    return n


def main():
    src, out = sys.argv[1], sys.argv[2]
    try:
        z = zipfile.ZipFile(src)
        shared = []
        if "xl/sharedStrings.xml" in z.namelist():
            for si in ET.fromstring(z.read("xl/sharedStrings.xml")).iter(M + "si"):
                shared.append("".join(t.text or "" for t in si.iter(M + "t")))
        rels = {r.get("Id"): r.get("Target") for r in ET.fromstring(z.read("xl/_rels/workbook.xml.rels")).iter(P + "Relationship")}
        lines = []
        for sheet in ET.fromstring(z.read("xl/workbook.xml")).iter(M + "sheet"):
            target = rels[sheet.get(R + "id")].lstrip("/")
            path = target if target.startswith("xl/") else "xl/" + target
            lines.append("sheet\t" + sheet.get("name", ""))
            for c in ET.fromstring(z.read(path)).iter(M + "c"):
                m = re.match(r"([A-Z]+)(\d+)$", c.get("r", ""))
                if not m:
                    continue
                v = c.find(M + "v")
                text = v.text if v is not None and v.text else ""
                if c.get("t") == "s" and text:
                    text = shared[int(text)]
                elif c.get("t") == "inlineStr":
                    text = "".join(t.text or "" for t in c.iter(M + "t"))
                text = text.replace("\t", " ").replace("\r", " ").replace("\n", " ")
                if text:
                    lines.append(f"cell\t{m.group(2)}\t{column_number(m.group(1))}\t{text}")
    except Exception:
        return 1
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
