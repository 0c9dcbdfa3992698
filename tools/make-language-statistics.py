#!/usr/bin/env python3
"""Builds src/encoding/languagestatistics.cpp, the letter statistics that the code page
detector scores its readings with.

One-byte code pages: for each language, how often each letter follows another inside a word,
counted over the words of the language's Hunspell dictionary. Double-byte code pages: how
common each character is, counted over the message catalogues that Debian's own programs
ship in Japanese, Korean and the two Chinese scripts.

To regenerate (as root on Debian; nothing here is needed to build or test):

    apt-get install hunspell-en-us hunspell-fr hunspell-de-de hunspell-es hunspell-it \\
        hunspell-pt-pt hunspell-nl hunspell-da hunspell-sv hunspell-no hunspell-pl \\
        hunspell-cs hunspell-sk hunspell-hu hunspell-sl hunspell-hr hunspell-ro \\
        hunspell-ru hunspell-uk hunspell-bg hunspell-sr hunspell-el hunspell-tr \\
        hunspell-lt hunspell-lv hunspell-et coreutils bash tar dpkg apt gettext
    tools/make-language-statistics.py > src/encoding/languagestatistics.cpp
    clang-format -i src/encoding/languagestatistics.cpp

The catalogues are read from /usr/share/locale: a system whose dpkg configuration leaves
the translations out (path-exclude) cannot regenerate the double-byte part.
"""

import collections
import gettext
import math
import os
import re
import sys
import unicodedata

HUNSPELL = "/usr/share/hunspell"

# Language code, dictionary. The code pages that serve each language are the detector's.
DICTIONARIES = [
    ("en", "en_US"), ("fr", "fr_FR"), ("de", "de_DE"), ("es", "es_ES"), ("it", "it_IT"),
    ("pt", "pt_PT"), ("nl", "nl_NL"), ("da", "da_DK"), ("sv", "sv_SE"), ("nb", "nb_NO"),
    ("pl", "pl_PL"), ("cs", "cs_CZ"), ("sk", "sk_SK"), ("hu", "hu_HU"), ("sl", "sl_SI"),
    ("hr", "hr_HR"), ("ro", "ro_RO"), ("ru", "ru_RU"), ("uk", "uk_UA"), ("bg", "bg_BG"),
    ("sr", "sr_RS"), ("el", "el_GR"), ("tr", "tr_TR"), ("lt", "lt_LT"), ("lv", "lv_LV"),
    ("et", "et_EE"),
]

# Language code, locale folder, catalogues (text domains) read.
CATALOGUE_DOMAINS = ["coreutils", "bash", "tar", "dpkg", "apt", "gettext-tools",
                     "gettext-runtime"]
CATALOGUES = [("ja", "ja"), ("ko", "ko"), ("zh-Hans", "zh_CN"), ("zh-Hant", "zh_TW")]

# Codes are printable characters from '#': cost = (code - '#') quarter nats.
CODE_BASE = ord("#")
MAX_COST = 90  # quarter nats: 22.5 nats
MOST_COMMON = 2500  # characters kept per double-byte language


def cost_code(p):
    cost = min(MAX_COST, max(0, round(-math.log(p) * 4)))
    return chr(CODE_BASE + cost)


def c_string(text):
    # "?" escaped too: two of them could start a trigraph.
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("?", "\\?") + '"'


def dictionary_words(name):
    encoding = "utf-8"
    with open(os.path.join(HUNSPELL, name + ".aff"), "rb") as aff:
        for line in aff:
            match = re.match(rb"SET\s+(\S+)", line)
            if match:
                encoding = match.group(1).decode("ascii")
                break
    encoding = {"microsoft-cp1251": "cp1251", "ISO8859-13": "iso8859_13"}.get(encoding, encoding)
    with open(os.path.join(HUNSPELL, name + ".dic"), "rb") as dic:
        lines = dic.read().decode(encoding, errors="replace").splitlines()[1:]
    for line in lines:
        word = line.split("/", 1)[0].split("\t", 1)[0].strip()
        if word:
            yield word


def is_letter(c):
    return unicodedata.category(c) in ("Ll", "Lu", "Lo")


def letter_statistics(language, dictionary):
    letters = collections.Counter()
    pairs = collections.Counter()
    for word in dictionary_words(dictionary):
        # Words split at anything that is not a letter, as the detector splits them.
        for piece in re.split(r"\W+|\d+|_+", unicodedata.normalize("NFC", word.lower())):
            if not piece or not all(is_letter(c) for c in piece):
                continue
            previous = ""
            for c in piece:
                letters[c] += 1
                pairs[(previous, c)] += 1
                previous = c
            pairs[(previous, "")] += 1
    total = sum(letters.values())
    # The alphabet: the letters that are more than a stray, and a-z always (game texts hold
    # Latin names and placeholders in every language).
    alphabet = sorted({c for c, n in letters.items()
                       if n / total > 3e-5 and c != "\u00b5"
                       and unicodedata.category(c) in ("Ll", "Lo")}
                      | set("abcdefghijklmnopqrstuvwxyz"))
    index = {c: i + 1 for i, c in enumerate(alphabet)}
    size = len(alphabet) + 1
    counts = [[0.0] * size for _ in range(size)]
    for (a, b), n in pairs.items():
        if (a and a not in index) or (b and b not in index):
            continue
        counts[index.get(a, 0)][index.get(b, 0)] += n
    # Next letter after each letter: the pair's share, smoothed towards the letter's own
    # share so that a pair the dictionary lacks is rare but possible.
    unigram = [0.0] * size
    for row in counts:
        for j, n in enumerate(row):
            unigram[j] += n
    unigram_total = sum(unigram)
    codes = []
    for row in counts:
        row_total = sum(row)
        for j in range(size):
            background = (unigram[j] + 1) / (unigram_total + size)
            p = (row[j] + 20 * background) / (row_total + 20)
            codes.append(cost_code(p))
    return "".join(alphabet), "".join(codes)


def catalogue_texts(folder):
    for domain in CATALOGUE_DOMAINS:
        path = os.path.join("/usr/share/locale", folder, "LC_MESSAGES", domain + ".mo")
        if not os.path.exists(path):
            continue
        with open(path, "rb") as mo:
            catalogue = gettext.GNUTranslations(mo)
        for text in catalogue._catalog.values():
            yield text


def character_statistics(folder):
    counts = collections.Counter()
    for text in catalogue_texts(folder):
        for c in unicodedata.normalize("NFC", text):
            if ord(c) >= 0x80 and not c.isspace():
                counts[c] += 1
    total = sum(counts.values())
    if total == 0:
        sys.exit("no catalogues in /usr/share/locale/" + folder)
    # What the list leaves out, as often as characters seen once are (Good-Turing).
    once = sum(1 for n in counts.values() if n == 1)
    unseen = max(once / total, 0.005)
    common = [(c, n) for c, n in counts.most_common(MOST_COMMON) if n > 1]
    characters = "".join(c for c, _ in common)
    codes = "".join(cost_code(n / total * (1 - unseen)) for _, n in common)
    return characters, codes, unseen


def main():
    out = sys.stdout
    out.write("// Generated by tools/make-language-statistics.py; do not edit. The script says how\n"
              "// to regenerate it.\n\n"
              "#include \"languagestatistics.h\"\n\nnamespace mhs {\n\n")
    out.write("const std::vector<LetterStatistics> &letterStatistics()\n{\n"
              "    static const std::vector<LetterStatistics> statistics{\n")
    for language, dictionary in DICTIONARIES:
        alphabet, codes = letter_statistics(language, dictionary)
        out.write("        {%s, %s,\n         %s},\n" % (c_string(language), c_string(alphabet),
                                                    c_string(codes)))
    out.write("    };\n    return statistics;\n}\n\n")
    out.write("const std::vector<CharacterStatistics> &characterStatistics()\n{\n"
              "    static const std::vector<CharacterStatistics> statistics{\n")
    for language, folder in CATALOGUES:
        characters, codes, unseen = character_statistics(folder)
        out.write("        {%s, %s,\n         %s, %d},\n" % (
            c_string(language), c_string(characters), c_string(codes),
            round(-math.log(unseen) * 4)))
    out.write("    };\n    return statistics;\n}\n\n} // namespace mhs\n")


if __name__ == "__main__":
    main()
