#!/usr/bin/python3
# Cuts the page's web font from IPA P Gothic: a WOFF2 that holds only the
# characters the game and its page can show, found in the sources' texts,
# and the few the browsers' hinting measures the face by.
# The IPA Font License makes the cut a new font of its own that may not bear
# the original's name, so it is renamed Zumora Gothic.
#   cut_font.py ORIGINAL.ttf OUT.woff2 OUT-characters.txt SOURCE...
# A C++ or JavaScript source gives the characters of its string literals
# (not of its comments, nor the face names given to SetFont), an HTML page
# those of its text, its attributes and its scripts' literals, a .txt file
# all of its own (such as a cut's list of characters, to cut it again).
import html.parser
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FAMILY = "Zumora Gothic"
POSTSCRIPT = "ZumoraGothic-Regular"
# Floors are written at run time, as digits before 階.
FLOORS = "0123456789階"
# FreeType's auto-hinter, which browsers on Linux draw with, measures a CJK
# face's heights and stems on these characters (its CJK blue strings and
# standard characters): with them kept, the cut draws each glyph in the same
# pixels as the whole font.
HINTER = ("个为主些人他以们你來個們军到同和因地大它对對就已席想意愿我既时星是時景會有来民為照"
          "现現理生用當看着置者能自舰著裡要說说軍过还这进這進過道還那配里開雷露面顾齊田囗")

ESCAPES = {"n": "\n", "r": "\r", "t": "\t", "0": "\0"}


def Unescape(body):
    def One(match):
        code = match.group(1)
        if code[0] in "uU" and len(code) > 1:
            return chr(int(code[1:].strip("{}"), 16))
        if code[0] == "x":
            return chr(int(code[1:], 16))
        return ESCAPES.get(code, code)
    return re.sub(r"\\(u\{[0-9a-fA-F]+\}|u[0-9a-fA-F]{4}|U[0-9a-fA-F]{8}|x[0-9a-fA-F]{2}|.)", One, body)


def Literals(code):
    """The string literals of C-like code, with comments and the face names
    of SetFont calls left out."""
    found = []
    i, n = 0, len(code)
    while i < n:
        c = code[i]
        if code.startswith("//", i):
            i = code.find("\n", i)
            i = n if i < 0 else i
        elif code.startswith("/*", i):
            i = code.find("*/", i + 2)
            i = n if i < 0 else i + 2
        elif c in "\"'`":
            j = i + 1
            while j < n and code[j] != c:
                j += 2 if code[j] == "\\" else 1
            body = code[i + 1:j]
            if c == "`":
                body = re.sub(r"\$\{[^}]*\}", "", body)
            if not re.search(r"SetFont\(\s*$", code[max(0, i - 40):i]):
                found.append(Unescape(body))
            i = j + 1
        else:
            i += 1
    return found


class PageTexts(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.texts = []
        self.inside = None

    def handle_starttag(self, tag, attrs):
        self.texts.extend(value for _, value in attrs if value)
        if tag in ("script", "style"):
            self.inside = tag

    def handle_endtag(self, tag):
        if tag == self.inside:
            self.inside = None

    def handle_data(self, data):
        if self.inside == "script":
            self.texts.extend(Literals(data))
        elif self.inside is None:
            self.texts.append(data)


def Characters(sources):
    texts = [FLOORS]
    for source in sources:
        with open(source, encoding="utf-8") as file:
            code = file.read()
        if source.endswith(".txt"):
            texts.append(code)
        elif source.endswith(".html"):
            page = PageTexts()
            page.feed(code)
            texts.extend(page.texts)
        else:
            texts.extend(Literals(code))
    return sorted({c for text in texts for c in text if c.isprintable()})


def Rename(font):
    names = font["name"]
    version = names.getDebugName(5) or ""
    kept = [n for n in names.names if n.nameID in (0, 13, 14)]
    names.names = kept
    for nameID, text in ((1, FAMILY), (2, "Regular"), (3, f"{FAMILY} {version}"), (4, FAMILY),
                         (5, version), (6, POSTSCRIPT),
                         (10, "The characters of the game ズモラ! cut from IPA P Gothic, under the IPA Font License")):
        names.setName(text, nameID, 3, 1, 0x409)
        if nameID != 10:
            names.setName(text, nameID, 1, 0, 0)


def Main(original, woff2, listing, sources):
    characters = Characters(sources)
    options = subset.Options()
    options.flavor = "woff2"
    # Only the vertical forms are kept, no kerning and no ligature: a line of
    # the face is as wide as its characters together, which the page measures
    # one by one (page_draw.js).
    options.layout_features = ["vert", "vrt2"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    # The cut keeps the face's own dates: fontTools would stamp the time of
    # the build into it, and every build would make another font.
    font = TTFont(original, recalcTimestamp=False)
    # Of the hinter's characters, the face has those of Japanese.
    characters = sorted(set(characters) | {c for c in HINTER if ord(c) in font.getBestCmap()})
    cutter = subset.Subsetter(options)
    cutter.populate(text="".join(characters))
    cutter.subset(font)
    for table in ("GPOS", "kern"):
        if table in font:
            del font[table]
    missing = [c for c in characters if ord(c) not in font.getBestCmap()]
    if missing:
        sys.exit(f"cut_font: {original} has no glyph for {''.join(missing)}")
    Rename(font)
    font.flavor = "woff2"
    font.save(woff2)
    with open(listing, "w", encoding="utf-8") as file:
        file.write("".join(characters) + "\n")


if __name__ == "__main__":
    if len(sys.argv) < 5:
        sys.exit("usage: cut_font.py ORIGINAL.ttf OUT.woff2 OUT-characters.txt SOURCE...")
    Main(sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:])
