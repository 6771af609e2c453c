#!/usr/bin/env python3
"""Build Wordfuse's word lists from Debian's SCOWL package.

Usage:  python3 tools/make_wordlists.py [--scowl DIR] [--out DIR]

Defaults: --scowl /usr/share/dict/scowl   --out data/Tables (relative to the
repository root, found from this script's location).

Only the most common SCOWL sizes (10 and 20) are read, so the boards show
everyday words.  Every list is:
  * letters A-Z only, written in upper case (source words that carry capitals,
    apostrophes, accents or digits are proper nouns, abbreviations,
    possessives or foreign forms and are dropped);
  * free of the words in tools/wordlist_blocklist.txt;
  * free of plain "-s" forms whose stem is itself a source word (CATS,
    BOXES, CITIES go, CAT, BOX, CITY stay), so a board seldom shows a word
    and its plural side by side and the lists hold more different words;
  * sorted, with no duplicates, and no word shared with another list;
  * joined with "\n" with no empty line and no final line feed, because the
    game's loader keeps every line, and an empty last line would become a
    block with no word on it.

The output is fully determined by the input files.
"""

import argparse
import os
import sys

# The SCOWL files we take words from: the two most common sizes only.
SOURCE_FILES = [
    "english-words.10",
    "english-words.20",
    "american-words.10",
    "american-words.20",
]

# name -> (shortest, longest) word length.  wordlist_eng3 is the base list the
# game always uses; the others are opened by later levels (see LevelInfo.csv).
LISTS = [
    ("wordlist_eng3", 3, 4),
    ("wordlist_eng5", 5, 5),
    ("wordlist_eng6", 6, 6),
    ("wordlist_eng7", 7, 8),
]

# A board holds at most 7 x 6 = 42 blocks, each needing a different word, and
# a refill should still have a good choice; anything below this is an error.
MIN_WORDS = 150

# Spellings that SCOWL keeps as words but that a player would read as a
# contraction with its apostrophe lost ("cant" for "can't" and so on).
LOOKS_LIKE_CONTRACTION = {"cant", "wont", "hes", "shes", "ill", "im", "ive",
                          "youre", "theyre", "isnt", "dont", "wouldnt"}

LICENSE_NAME = "WORDLISTS-LICENSE.txt"
SCOWL_COPYRIGHT = "/usr/share/doc/scowl/copyright"


def repo_root():
    return os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def read_lines(path):
    # SCOWL files are UTF-8 (a few entries carry accents); read them as such
    # and let the A-Z filter drop anything non-ASCII.
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read().splitlines()


def load_blocklist(path):
    words = set()
    for line in read_lines(path):
        w = line.strip()
        if not w or w.startswith("#"):
            continue
        words.add(w.lower())
    return words


def is_plain_word(w):
    return w != "" and all("a" <= c <= "z" for c in w)


def collect_source_words(scowl_dir):
    words = set()
    for name in SOURCE_FILES:
        path = os.path.join(scowl_dir, name)
        if not os.path.exists(path):
            sys.exit(f"make_wordlists: missing SCOWL file {path}")
        for line in read_lines(path):
            w = line.strip()
            if is_plain_word(w):
                words.add(w)
    return words


def is_s_form(w, source):
    """True for a plural or third-person form of another source word."""
    for suffix, stem_end in (("ies", "y"), ("es", ""), ("s", "")):
        if w.endswith(suffix):
            stem = w[:-len(suffix)] + stem_end
            if len(stem) >= 3 and stem in source:
                return True
    return False


def build_lists(source, blocked):
    usable = {w for w in source
              if w not in blocked and w not in LOOKS_LIKE_CONTRACTION
              and not is_s_form(w, source)}
    result = []
    for name, lo, hi in LISTS:
        words = sorted(w.upper() for w in usable if lo <= len(w) <= hi)
        result.append((name, words))
    return result


def validate(lists):
    owner = {}
    for name, words in lists:
        if len(words) < MIN_WORDS:
            sys.exit(f"make_wordlists: {name} has only {len(words)} words "
                     f"(need {MIN_WORDS})")
        if len(set(words)) != len(words):
            sys.exit(f"make_wordlists: {name} has duplicate words")
        for w in words:
            if not w or not all("A" <= c <= "Z" for c in w):
                sys.exit(f"make_wordlists: bad word {w!r} in {name}")
            if w in owner:
                sys.exit(f"make_wordlists: {w} is in both {owner[w]} "
                         f"and {name}")
            owner[w] = name


def write_text(path, text):
    # newline="" keeps "\n" as it is on every platform.
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(text)


def write_license(out_dir):
    with open(SCOWL_COPYRIGHT, encoding="utf-8", errors="replace") as f:
        scowl = f.read().rstrip("\n")
    names = ", ".join(f"{n}.txt" for n, _, _ in LISTS)
    head = (
        f"The Wordfuse word lists ({names}) were generated by\n"
        f"tools/make_wordlists.py from the Debian 'scowl' package files\n"
        f"{', '.join('/usr/share/dict/scowl/' + s for s in SOURCE_FILES)}\n"
        f"(plain lower-case words only, upper-cased; the words in\n"
        f"tools/wordlist_blocklist.txt and simple -s forms of other words\n"
        f"removed).\n"
        f"\n"
        f"SCOWL copyright and licence, as shipped in {SCOWL_COPYRIGHT}:\n"
        f"\n"
    )
    write_text(os.path.join(out_dir, LICENSE_NAME), head + scowl + "\n")


def main():
    root = repo_root()
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--scowl", default="/usr/share/dict/scowl")
    ap.add_argument("--out", default=os.path.join(root, "data", "Tables"))
    ap.add_argument("--blocklist",
                    default=os.path.join(root, "tools",
                                         "wordlist_blocklist.txt"))
    args = ap.parse_args()

    blocked = load_blocklist(args.blocklist)
    source = collect_source_words(args.scowl)
    lists = build_lists(source, blocked)
    validate(lists)

    os.makedirs(args.out, exist_ok=True)
    for name, words in lists:
        write_text(os.path.join(args.out, name + ".txt"), "\n".join(words))
        print(f"{name}.txt: {len(words)} words")
    write_license(args.out)
    print(f"{LICENSE_NAME} written")


if __name__ == "__main__":
    main()
