#!/usr/bin/env python3
"""Adds or updates entries of the Bulgarian catalogue res/vqConfigurator_bg.ts.

usage: scripts/ts-add.py CONTEXT SOURCE TRANSLATION [CONTEXT SOURCE TRANSLATION ...]
       scripts/ts-add.py --file TSV     (lines: context<TAB>source<TAB>translation)

An empty translation keeps the entry untranslated. Contexts stay sorted, messages
keep their order of addition; running it twice changes nothing.
"""
import fcntl
import os
import sys
import xml.etree.ElementTree as ET

TS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "res",
                  "vqConfigurator_bg.ts")


def load():
    if os.path.exists(TS):
        return ET.parse(TS).getroot()
    root = ET.Element("TS", version="2.1", language="bg_BG", sourcelanguage="en")
    return root


def add(root, context, source, translation):
    for ctx in root.findall("context"):
        if ctx.findtext("name") == context:
            break
    else:
        ctx = ET.SubElement(root, "context")
        ET.SubElement(ctx, "name").text = context
    for msg in ctx.findall("message"):
        if msg.findtext("source") == source:
            break
    else:
        msg = ET.SubElement(ctx, "message")
        ET.SubElement(msg, "source").text = source
        ET.SubElement(msg, "translation")
    tr = msg.find("translation")
    tr.text = translation or None
    if translation:
        tr.attrib.pop("type", None)
    else:
        tr.set("type", "unfinished")


def save(root):
    contexts = sorted(root.findall("context"), key=lambda c: c.findtext("name"))
    for c in root.findall("context"):
        root.remove(c)
    root.extend(contexts)
    ET.indent(root, space="    ")
    body = ET.tostring(root, encoding="unicode")
    with open(TS, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n')
        f.write(body)
        f.write("\n")


def main(argv):
    rows = []
    if argv[:1] == ["--file"]:
        with open(argv[1], encoding="utf-8") as f:
            for line in f:
                line = line.rstrip("\n")
                if line and not line.startswith("#"):
                    parts = line.split("\t")
                    rows.append((parts + [""] * 3)[:3])
    else:
        if len(argv) % 3:
            sys.exit(__doc__)
        rows = [argv[i:i + 3] for i in range(0, len(argv), 3)]
    # Several developers may add texts at once: one writer at a time.
    with open(TS + ".lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        root = load()
        for context, source, translation in rows:
            add(root, context, source.replace("\\n", "\n"), translation.replace("\\n", "\n"))
        save(root)


if __name__ == "__main__":
    main(sys.argv[1:])
