#!/usr/bin/env python3
"""Makes one SVG of a later patient from the art of the first:
recolor-svg.py RECIPE OUT.svg

A recipe (assets/art/<name>.recolor) is a few lines:

    from Face_Patient_Character.svg            the art it is made from
    tone #ffcfae #9c6139 #ffe3cc #f5b090       a colour family: its main colour, the
                                               new main colour, then the family's other
                                               shades, each scaled channel by channel
                                               as the main colour is (the art must have
                                               at least one colour of the family)
    insert-before <!-- ears --> part.svgpart   adds a drawing (assets/art/parts/) just
                                               before the first line holding the text

So the later patients follow every change to the first one's drawing. A
recipe whose main colour or marker the art no longer has stops the build
with the line that is wrong, instead of making a patient who looks like the
first.
"""
import os
import re
import sys


def fail(recipe, number, line, why):
    sys.exit(f"{recipe}:{number}: {why}: {line}")


def scale(colour, old, new):
    """`colour` moved as `old` moves to `new`, channel by channel."""
    out = []
    for i in range(3):
        c, o, n = (int(x[1 + 2 * i:3 + 2 * i], 16) for x in (colour, old, new))
        out.append(max(0, min(255, round(c * n / o))) if o else n)
    return "#" + "".join(f"{v:02x}" for v in out)


def long_hex(colour):
    colour = colour.lower()
    return "#" + "".join(ch * 2 for ch in colour[1:]) if len(colour) == 4 else colour


def main():
    recipe, out = sys.argv[1], sys.argv[2]
    folder = os.path.dirname(os.path.abspath(recipe))
    svg = None
    swaps = {}
    inserts = []
    with open(recipe) as f:
        for number, raw in enumerate(f, 1):
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            word, _, rest = line.partition(" ")
            if word == "from":
                path = os.path.join(folder, rest.strip())
                if not os.path.isfile(path):
                    fail(recipe, number, line, "no such art")
                svg = open(path).read()
            elif word == "tone":
                colours = rest.split()
                if len(colours) < 2 or not all(re.fullmatch(r"#[0-9a-fA-F]{6}", c) for c in colours):
                    fail(recipe, number, line, "a tone needs a main colour, its new colour and shades, as #rrggbb")
                old, new = colours[0].lower(), colours[1].lower()
                family = [old] + [c.lower() for c in colours[2:]]
                if svg is None or not any(c in svg.lower() for c in family):
                    fail(recipe, number, line, "the art has no colour of this family")
                swaps[old] = new
                for shade in family[1:]:
                    swaps[shade] = scale(shade, old, new)
            elif word == "insert-before":
                marker, _, part = rest.rpartition(" ")
                path = os.path.join(folder, "parts", part)
                if svg is None or marker not in svg:
                    fail(recipe, number, line, "the art has no such marker")
                if not os.path.isfile(path):
                    fail(recipe, number, line, "no such part")
                inserts.append((marker, open(path).read()))
            else:
                fail(recipe, number, line, "unknown instruction")
    if svg is None:
        sys.exit(f"{recipe}: names no art to start from ('from NAME.svg')")
    # All colours at once, so that a new colour is never swapped again.
    pattern = re.compile(r"#[0-9a-fA-F]{6}\b|#[0-9a-fA-F]{3}\b")
    svg = pattern.sub(lambda m: swaps.get(long_hex(m.group(0)), m.group(0)), svg)
    for marker, part in inserts:
        at = svg.index(marker)
        at = svg.rfind("\n", 0, at) + 1
        svg = svg[:at] + part + svg[at:]
    tmp = out + ".tmp"
    with open(tmp, "w") as f:
        f.write(svg)
    os.replace(tmp, out)


if __name__ == "__main__":
    main()
