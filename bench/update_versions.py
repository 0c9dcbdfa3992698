#!/usr/bin/env python3
"""Writes the versions that bench/update.sh times the source update on, as text files in DIR:

  old.txt        the old source: STRINGS strings of 2 to 9 words, a twentieth of them
                 repeating an earlier text ("OK", empty strings) as game files do
  fra.txt        its translation, string by string; a repeated text is translated
                 differently in one place out of three
  new.txt        the new version: a hundredth of the strings edited, a third each inserted,
                 removed and changed (a letter typed differently, a word added)
  unrelated.txt  a source that shares nothing with old.txt, of as many strings

  bench/update_versions.py [--strings=N] [--seed=S] DIR
"""

import random
import sys

WORDS = ("the a of to and in you your is it for on with sword shield key door gold quest "
         "potion map village castle dragon knight spell magic fire ice stone tower guard "
         "merchant chest open close save load game new continue options quit return level "
         "health mana attack defend run hide find lost found north south east west river "
         "forest mountain cave dark light ancient king queen prince army battle victory "
         "defeat hero enemy friend ally secret hidden treasure ring amulet scroll book").split()


def sentence(rng, words=WORDS):
    text = " ".join(rng.choice(words) for _ in range(rng.randint(2, 9)))
    return text[0].upper() + text[1:]


def main():
    strings = 1_000_000
    seed = 27
    out = None
    for argument in sys.argv[1:]:
        if argument.startswith("--strings="):
            strings = int(argument[len("--strings="):])
        elif argument.startswith("--seed="):
            seed = int(argument[len("--seed="):])
        elif out is None and not argument.startswith("-"):
            out = argument
        else:
            sys.exit("update_versions.py: unexpected argument " + argument)
    if out is None:
        sys.exit(__doc__)
    rng = random.Random(seed)

    old = []
    for i in range(strings):
        if i and rng.random() < 0.05:
            old.append(old[rng.randrange(max(1, i - 1000), i)] if rng.random() < 0.5
                       else rng.choice(("OK", "", "Cancel", "Yes", "No")))
        else:
            old.append(sentence(rng) + " " + str(i))
    translations = {}
    fra = []
    for text in old:
        if not text:
            fra.append("")
        elif text in translations and rng.random() < 0.33:
            fra.append("Autre " + text.lower())
        else:
            translations.setdefault(text, "Fr " + text.lower())
            fra.append(translations[text])

    new = []
    for text in old:
        action = rng.random()
        if action < 0.01 / 3:  # removed
            continue
        if action < 0.02 / 3:  # inserted before it
            new.append(sentence(rng) + " inserted " + str(len(new)))
        if 0.02 / 3 <= action < 0.01 and text:  # changed
            if rng.random() < 0.5:
                k = rng.randrange(len(text))
                text = text[:k] + "x" + text[k + 1:]
            else:
                text = text + " " + rng.choice(WORDS)
        new.append(text)

    other = [sentence(rng, [w.upper() for w in WORDS]) + " #" + str(i) for i in range(strings)]

    for name, texts in (("old.txt", old), ("fra.txt", fra), ("new.txt", new),
                        ("unrelated.txt", other)):
        with open(out + "/" + name, "w", encoding="utf-8", newline="") as f:
            f.write("".join(t + "\r\n" for t in texts))


if __name__ == "__main__":
    main()
