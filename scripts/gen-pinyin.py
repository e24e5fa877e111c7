#!/usr/bin/env python3
"""Generates src/framework/pinyin/PinyinData.cpp, the syllable list and the reading table of
GetPinYinCode, from the Unihan database shipped by Debian's unicode-data package.

The reading table holds one syllable number per two-byte GBK code: 126 rows (lead bytes 0x81 to
0xFE) of 191 cells (trail bytes 0x40 to 0xFE); 0 means no reading. Every Chinese character of
GBK outside the symbol rows 0xA1 to 0xA9 gets the Mandarin reading Unihan gives first
(kMandarin, then the other reading fields), except for a few characters whose reading is fixed
below, and 佛, 给 and 髟, which get none.

Usage: scripts/gen-pinyin.py [Unihan_Readings.txt(.bz2)] [output.cpp]
Python 3 standard library only; the GBK codes are decoded with Python's own gbk codec (which
agrees with glibc's iconv on every two-byte code).
"""

import bz2
import collections
import re
import sys
import unicodedata
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
DEFAULT_SOURCE = Path("/usr/share/unicode/Unihan_Readings.txt.bz2")
DEFAULT_OUTPUT = ROOT / "src/framework/pinyin/PinyinData.cpp"

LEADS = range(0x81, 0xFF)  # 126 rows
TRAILS = range(0x40, 0xFF)  # 191 cells per row
SYMBOL_ROWS = range(0xA1, 0xAA)  # no readings in these rows

# Syllables kept after the main alphabetical list (after one empty entry).
EXTRA_SYLLABLES = ["ei", "m", "n", "dia", "cen", "nou", "jv", "qv", "xv", "lv", "nv"]
# Syllables the list does not have: characters read only so get no reading.
MISSING_SYLLABLES = {"fo", "gei"}
# Interjection readings that are not syllables of the list; such a character takes its next
# reading instead.
NOT_SYLLABLES = {"hm", "hng", "ng", "r"}

# Characters with several readings whose reading is fixed.
FIXED_READINGS = {
    "行": "hang", "长": "zhang", "重": "zhong", "乐": "le", "了": "le",
    "还": "huan", "都": "dou", "着": "zhe", "率": "lv", "调": "tiao",
    "校": "xiao", "朝": "chao", "藏": "cang", "薄": "bao", "差": "cha",
    "参": "can", "曾": "ceng", "单": "dan", "会": "hui", "得": "de",
}
NO_READING = {"佛", "给", "髟"}

READING_FIELDS = ["kMandarin", "kHanyuPinlu", "kTGHZ2013", "kXHC1983", "kHanyuPinyin"]


def load_unihan(path):
    opener = bz2.open if path.suffix == ".bz2" else open
    fields = collections.defaultdict(dict)
    with opener(path, "rt", encoding="utf-8") as source:
        for line in source:
            if line.startswith("#") or not line.strip():
                continue
            code, key, value = line.rstrip("\n").split("\t", 2)
            if key in READING_FIELDS:
                fields[int(code[2:], 16)][key] = value
    return fields


def toneless(reading):
    """'lǜ' -> 'lv', 'zhōng' -> 'zhong', 'lüè' -> 'lue', 'ê̄' -> 'e'."""
    out = ""
    for ch in unicodedata.normalize("NFD", reading.lower()):
        if ch == "\u0308" and out.endswith("u"):
            out = out[:-1] + "v"
        elif not unicodedata.combining(ch):
            out += ch
    out = out.replace("ü", "v").replace("ê", "e")
    if out in ("lve", "nve"):
        out = out[0] + "ue"
    if out in ("jv", "qv", "xv", "yv"):
        out = out[0] + "u"
    return out


def readings_of(fields):
    found = []
    for key in READING_FIELDS:
        value = fields.get(key)
        if not value:
            continue
        for item in value.split():
            if key == "kHanyuPinlu":
                found.append(re.sub(r"\(.*\)$", "", item))
            elif ":" in item:
                found.extend(item.split(":", 1)[1].split(","))
            else:
                found.append(item)
    return [toneless(r) for r in found if r]


def gbk_characters():
    """(lead, trail, character) for every two-byte GBK code outside the symbol rows."""
    for lead in LEADS:
        if lead in SYMBOL_ROWS:
            continue
        for trail in TRAILS:
            try:
                text = bytes([lead, trail]).decode("gbk")
            except UnicodeDecodeError:
                continue
            if len(text) == 1 and unicodedata.category(text) == "Lo":
                yield lead, trail, text


def main():
    source = Path(sys.argv[1]) if len(sys.argv) > 1 else DEFAULT_SOURCE
    output = Path(sys.argv[2]) if len(sys.argv) > 2 else DEFAULT_OUTPUT
    unihan = load_unihan(source)

    def candidates(ch):
        found = readings_of(unihan.get(ord(ch), {}))
        if not found:
            # Compatibility ideographs carry no readings of their own; use the unified one.
            unified = unicodedata.normalize("NFD", ch)
            if unified != ch:
                found = readings_of(unihan.get(ord(unified[0]), {}))
        return [r for r in found if r not in NOT_SYLLABLES]

    characters = list(gbk_characters())
    wanted = {}
    for lead, trail, ch in characters:
        if ch in NO_READING:
            continue
        if ch in FIXED_READINGS:
            wanted[(lead, trail)] = FIXED_READINGS[ch]
            continue
        found = candidates(ch)
        if found:
            wanted[(lead, trail)] = found[0]

    main_list = sorted(set(wanted.values()) - set(EXTRA_SYLLABLES) - MISSING_SYLLABLES)
    syllables = [""] + main_list + [""] + EXTRA_SYLLABLES  # index 0: no reading
    number = {s: i for i, s in enumerate(syllables) if s}
    assert all(len(s) <= 6 for s in syllables), "a syllable longer than 6 letters"

    table = [0] * (len(LEADS) * len(TRAILS))
    for (lead, trail), syllable in wanted.items():
        if syllable in number:
            table[(lead - 0x81) * len(TRAILS) + (trail - 0x40)] = number[syllable]

    # Every character of GB2312 (rows 0xB0 to 0xF7) has a reading but 佛, 给 and 髟.
    for lead, trail, ch in characters:
        if 0xB0 <= lead <= 0xF7 and trail >= 0xA1:
            cell = table[(lead - 0x81) * len(TRAILS) + (trail - 0x40)]
            assert (cell == 0) == (ch in NO_READING), f"GB2312 {ch}: {cell}"

    with_reading = sum(1 for cell in table if cell)
    write(output, syllables, table, with_reading, len(characters))
    print(f"{output}: {len(syllables) - 1} syllables, {with_reading} of {len(characters)} "
          f"characters with a reading")


def write(path, syllables, table, with_reading, characters):
    lines = [
        "// Generated by scripts/gen-pinyin.py from the Unihan database (Unihan_Readings.txt,",
        "// Copyright Unicode, Inc., Unicode License) as shipped by Debian's unicode-data package.",
        "// Do not edit: change the script and run it again.",
        f"// {with_reading} of the {characters} Chinese characters of GBK have a reading.",
        "",
        '#include "framework/pinyin/PinyinData.h"',
        "",
        "namespace vadu::pinyin {",
        "",
        "// clang-format off",
        f"const int kSyllableCount = {len(syllables)};",
        "",
        "// Entry 0 is no reading; then the syllables from a to zuo, one empty entry, and the",
        "// syllables kept after the list.",
        "const char* const kSyllables[] = {",
    ]
    row = []
    for syllable in syllables:
        row.append(f'"{syllable}",')
        if len(row) == 10:
            lines.append("    " + " ".join(row))
            row = []
    if row:
        lines.append("    " + " ".join(row))
    lines += [
        "};",
        "",
        "// Syllable number per two-byte GBK code, cell (lead - 0x81) * 191 + (trail - 0x40).",
        "const std::uint16_t kReadings[kReadingCells] = {",
    ]
    per_line = 16
    for start in range(0, len(table), per_line):
        lines.append("    " + ", ".join(str(v) for v in table[start:start + per_line]) + ",")
    lines += ["};", "// clang-format on", "", "} // namespace vadu::pinyin", ""]
    path.write_text("\n".join(lines), encoding="utf-8")


if __name__ == "__main__":
    main()
