#!/usr/bin/env python3
"""Writes a translators' catalogue, compiled by msgfmt into a .mo file, as a
C++ table of CatalogueEntry {japanese, english} sorted by key.

usage: po_table.py CATALOGUE.mo OUTPUT.inc
msgfmt has already read and checked the .po (escapes, plural forms, headers);
this only reads GNU gettext's binary format, which is stable and documented."""

import struct
import sys


def read_mo(data):
    magic = struct.unpack_from("<I", data)[0]
    order = "<" if magic == 0x950412DE else ">"
    _, count, keys_at, values_at = struct.unpack_from(order + "4I", data, 4)
    pairs = []
    for i in range(count):
        klen, koff = struct.unpack_from(order + "2I", data, keys_at + 8 * i)
        vlen, voff = struct.unpack_from(order + "2I", data, values_at + 8 * i)
        key = data[koff:koff + klen]
        if key:  # the empty key is the catalogue's header
            pairs.append((key, data[voff:voff + vlen]))
    return sorted(pairs)


def literal(text):
    # Every byte escaped: no trigraphs, no characters the source encoding could change.
    return '"' + "".join("\\%03o" % b for b in text) + '"'


def main():
    source, target = sys.argv[1], sys.argv[2]
    with open(source, "rb") as f:
        pairs = read_mo(f.read())
    lines = ["// Generated from the English catalogue by scripts/po_table.py: do not edit.",
             "constexpr CatalogueEntry kCoreCatalogue[] = {"]
    for key, value in pairs:
        lines.append("    {std::string_view(%s, %d), std::string_view(%s, %d)}," %
                     (literal(key), len(key), literal(value), len(value)))
    lines.append("};")
    with open(target, "w", encoding="ascii") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
