#!/usr/bin/env python3
"""Writes the text samples that bench/detection_bench.sh measures encoding
detection on, taken from the translations installed on this machine (gettext
catalogues under /usr/share/locale, Qt's .qm files), never from the project.

Usage: detection_corpus.py OUTDIR
  OUTDIR/zh_phrases.txt   runs of two or more Chinese characters, one a line
  OUTDIR/zh_messages.txt  whole simplified-Chinese messages (with ASCII, punctuation)
  OUTDIR/zh_tw_phrases.txt runs of traditional characters that GBK can hold
  OUTDIR/eu_messages.txt  European messages holding a non-ASCII letter
  OUTDIR/eu_words.txt     single European words holding a non-ASCII letter
All files are UTF-8; the Chinese ones only hold lines that GBK can encode,
so that iconv -t GBK converts every line.
"""
import glob
import os
import re
import struct
import sys

EUROPEAN = ("fr de es it pt pt_BR pl cs sk hu ro hr sl sr@latin ru uk be bg sr mk el tr "
            "sv da nb nn fi et lv lt ca gl eu nl is ga cy eo").split()
HAN_RUN = re.compile(r"[\u4e00-\u9fff]{2,}")
WORD = re.compile(r"[^\W\d_]+")


def mo_strings(path):
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 28:
        return
    magic = struct.unpack("<I", data[:4])[0]
    order = "<" if magic == 0x950412DE else ">" if magic == 0xDE120495 else None
    if order is None:
        return
    count, _, table = struct.unpack(order + "III", data[8:20])
    for i in range(count):
        length, offset = struct.unpack(order + "II", data[table + 8 * i:table + 8 * i + 8])
        raw = data[offset:offset + length]
        for part in raw.split(b"\0"):
            try:
                text = part.decode("utf-8")
            except UnicodeDecodeError:
                continue
            if text and not text.startswith("Project-Id-Version"):
                yield text


def qm_strings(path):
    # A .qm file keeps each translation as a tag 0x03, a 32-bit length and
    # UTF-16BE text.
    with open(path, "rb") as f:
        data = f.read()
    for m in re.finditer(rb"\x03(....)", data, re.S):
        length = struct.unpack(">I", m.group(1))[0]
        if 2 <= length <= 4000 and length % 2 == 0:
            raw = data[m.end():m.end() + length]
            try:
                yield raw.decode("utf-16-be")
            except UnicodeDecodeError:
                pass


def one_line(text):
    return " ".join(text.split())


def gbk_ok(text):
    try:
        text.encode("gbk")
        return True
    except UnicodeEncodeError:
        return False


def catalogue_texts(lang):
    for path in sorted(glob.glob("/usr/share/locale/%s/LC_MESSAGES/*.mo" % lang)):
        yield from mo_strings(path)
    for path in sorted(glob.glob("/usr/share/qt6/translations/*_%s.qm" % lang)):
        yield from qm_strings(path)


def write(path, lines):
    lines = sorted(set(lines))
    with open(path, "w", encoding="utf-8") as f:
        for line in lines:
            f.write(line + "\n")
    print("%6d %s" % (len(lines), path))


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    zh = [one_line(t) for t in catalogue_texts("zh_CN")]
    zh = [t for t in zh if HAN_RUN.search(t) and gbk_ok(t)]
    write(os.path.join(out, "zh_messages.txt"), zh)
    write(os.path.join(out, "zh_phrases.txt"),
          [run for t in zh for run in HAN_RUN.findall(t)])
    tw = [one_line(t) for t in catalogue_texts("zh_TW")]
    write(os.path.join(out, "zh_tw_phrases.txt"),
          [run for t in tw for run in HAN_RUN.findall(t) if gbk_ok(run)])
    eu = []
    for lang in EUROPEAN:
        eu.extend(one_line(t) for t in catalogue_texts(lang))
    eu = [t for t in eu if any(ord(c) > 127 and c.isalpha() for c in t)]
    write(os.path.join(out, "eu_messages.txt"), eu)
    write(os.path.join(out, "eu_words.txt"),
          [w for t in eu for w in WORD.findall(t) if any(ord(c) > 127 for c in w)])


if __name__ == "__main__":
    main()
