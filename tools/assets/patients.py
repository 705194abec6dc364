#!/usr/bin/env python3
"""The surgeries' later patients and the sticker book's art, written into
assets/art/ from the data below:

- for each later patient, a recolor recipe (<art>_<n>.recolor) for every
  picture of the first patient that shows their skin or hair: the build
  makes those pictures from the first patient's art (tools/assets/recolor-
  svg.py), so the later patients follow every change to it; their girls'
  hair and the glasses are drawings of their own in assets/art/parts/;
- one sticker for each patient of each surgery (the patient's happy face on
  a die-cut round with the surgery's badge), the empty sticker place, the
  book button, the book's pages, the page arrows and the grown-ups' empty
  button.

A new patient or surgery is a line of data here. What this writes is
committed like the rest of the art; run it again after changing the data:
python3 tools/assets/patients.py
"""
import os

ART = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "art")
STYLE = ('<style>.o{stroke:#4a3552;stroke-width:4;stroke-linejoin:round;stroke-linecap:round}'
         '.t{fill:none;stroke:#4a3552;stroke-width:4;stroke-linecap:round;stroke-linejoin:round}</style>')

# Each surgery's patients, in the order they come: the first is the one the
# surgery has always had (their hair as in *_Patient_Character / the eye
# scene's character); the others visit every surgery.
# skin: (light, base, shade); hair: (base, shine); style: the hair's shape;
# part: the drawing added to the front-view character (assets/art/parts/).
FIRST = {
    "Eye": dict(skin=("#ffe3cc", "#ffcfae", "#f5b090"), hair=("#9a6240", "#b77b55"), style="short"),
    "Face": dict(skin=("#ffe3cc", "#ffcfae", "#f5b090"), hair=("#d9a441", "#ecc46a"), style="short"),
    "Lips": dict(skin=("#ffe3cc", "#ffcfae", "#f5b090"), hair=("#b5542f", "#d0744c"), style="short"),
}
OTHERS = [
    # a girl with deep brown skin and two puffs of black hair with pink bobbles
    dict(skin=("#b8794f", "#9c6139", "#82502f"), hair=("#2e2230", "#4a3a4c"), style="puffs", extra="bobbles",
         part=("<!-- hair behind the head", "puffs.svgpart")),
    # a boy with warm tan skin, black hair and round blue glasses
    dict(skin=("#f2c49c", "#e3a877", "#cf9060"), hair=("#2b2530", "#4a4250"), style="short", extra="glasses",
         part=("</svg>", "glasses.svgpart")),
    # a girl with pale skin, freckles and long ginger hair with a yellow clip
    dict(skin=("#ffeadb", "#fcd9c4", "#f0b8a0"), hair=("#e07a2e", "#f29a52"), style="long", extra="freckles",
         part=("<!-- neck -->", "long_hair.svgpart")),
]
BADGES = {
    # the selection card's colour and a small picture of what the surgery treats
    "Eye": ("#8fd3ff", '<path class="o" fill="#ffffff" d="M-22 0 Q0 -18 22 0 Q0 18 -22 0 Z"/>'
                       '<circle cx="0" cy="0" r="8" fill="#3f8fd8" stroke="#4a3552" stroke-width="3"/>'
                       '<circle cx="-3" cy="-3" r="2.5" fill="#ffffff"/>'),
    "Face": ("#ffb3c6", '<path class="o" fill="#fff36b" d="M0 -20 L6 -6 L20 -5 L9 4 L13 18 L0 10 L-13 18 L-9 4 L-20 -5 L-6 -6 Z"/>'),
    "Lips": ("#ffd98a", '<path class="o" fill="#ff5f7e" d="M-22 -2 Q-12 -14 0 -6 Q12 -14 22 -2 Q10 16 0 16 Q-10 16 -22 -2 Z"/>'
                        '<path class="t" stroke-width="3" d="M-16 -1 Q0 5 16 -1"/>'),
}
PATIENTS_PER_SURGERY = 1 + len(OTHERS)


def hair_back(p):
    base = p["hair"][0]
    if p["style"] == "long":
        return f'<path class="o" fill="{base}" d="M26 78 C18 36 44 20 80 20 C116 20 142 36 134 78 L140 138 Q120 150 110 126 L50 126 Q40 150 20 138 Z"/>'
    if p["style"] == "puffs":
        return (f'<circle class="o" cx="30" cy="44" r="22" fill="{base}"/><circle class="o" cx="130" cy="44" r="22" fill="{base}"/>')
    return ""


def hair_front(p):
    base, shine = p["hair"]
    if p["style"] == "puffs":
        cap = f'<path class="o" fill="{base}" d="M36 74 C34 40 56 28 80 28 C104 28 126 40 124 74 C112 58 96 52 80 54 C64 52 48 58 36 74 Z"/>'
    elif p["style"] == "long":
        cap = f'<path class="o" fill="{base}" d="M32 84 C28 42 52 26 80 26 C108 26 132 42 128 84 C118 60 100 50 84 56 C70 48 46 56 32 84 Z"/>'
    else:
        cap = f'<path class="o" fill="{base}" d="M34 78 C30 40 54 26 80 26 C106 26 130 40 126 78 C116 62 104 58 96 52 C86 62 66 60 56 54 C48 62 40 66 34 78 Z"/>'
    return cap + f'<path d="M58 40 Q72 32 88 34" fill="none" stroke="{shine}" stroke-width="5" stroke-linecap="round"/>'


def extras(p):
    kind = p.get("extra")
    if kind == "bobbles":
        return '<circle class="o" cx="44" cy="30" r="7" fill="#ff7fae"/><circle class="o" cx="116" cy="30" r="7" fill="#ff7fae"/>'
    if kind == "glasses":
        return ('<circle cx="62" cy="86" r="15" fill="#ffffff" fill-opacity="0.25" stroke="#3f7fd8" stroke-width="5"/>'
                '<circle cx="98" cy="86" r="15" fill="#ffffff" fill-opacity="0.25" stroke="#3f7fd8" stroke-width="5"/>'
                '<path d="M77 86 Q80 82 83 86" fill="none" stroke="#3f7fd8" stroke-width="4"/>')
    if kind == "freckles":
        return ''.join(f'<circle cx="{x}" cy="{y}" r="2" fill="#c9835e"/>' for x, y in
                       [(52, 100), (58, 104), (46, 105), (108, 100), (102, 104), (114, 105)])
    return ""


def sticker(p, surgery):
    light, base, shade = p["skin"]
    colour, badge = BADGES[surgery]
    # The round is 160 x 160 on screen; the file is 1.25 times taller for the
    # scenes' 0.8 squeeze, as every sprite of those layers.
    return f'''<svg xmlns="http://www.w3.org/2000/svg" width="160" height="200" viewBox="0 0 160 160" preserveAspectRatio="none">
{STYLE}
<defs><radialGradient id="skin" cx="0.45" cy="0.4" r="0.7"><stop offset="0" stop-color="{light}"/><stop offset="1" stop-color="{base}"/></radialGradient></defs>
<circle cx="80" cy="84" r="74" fill="#4a3552" opacity="0.22"/>
<circle cx="80" cy="80" r="74" fill="#ffffff" stroke="#4a3552" stroke-width="4"/>
<circle cx="80" cy="80" r="64" fill="{colour}" opacity="0.55"/>
{hair_back(p)}
<ellipse class="o" cx="36" cy="90" rx="9" ry="12" fill="{base}"/><ellipse class="o" cx="124" cy="90" rx="9" ry="12" fill="{base}"/>
<ellipse class="o" cx="80" cy="84" rx="45" ry="48" fill="url(#skin)"/>
{hair_front(p)}
<ellipse cx="56" cy="104" rx="10" ry="6" fill="#ff8fa3" opacity="0.6"/><ellipse cx="104" cy="104" rx="10" ry="6" fill="#ff8fa3" opacity="0.6"/>
<path class="t" d="M54 88 Q62 78 70 88"/><path class="t" d="M90 88 Q98 78 106 88"/>
<path class="o" fill="#c0395a" d="M60 104 Q80 128 100 104 Q80 110 60 104 Z"/>
<path d="M68 113 Q80 120 92 113" fill="none" stroke="#ff9eb0" stroke-width="4" stroke-linecap="round"/>
<path d="M80 99 q-3 4 0 5" fill="none" stroke="{shade}" stroke-width="3" stroke-linecap="round"/>
{extras(p)}
<g transform="translate(126 128)"><circle class="o" r="26" fill="{colour}"/>{badge}</g>
<path d="M40 30 Q58 16 80 14" fill="none" stroke="#ffffff" stroke-width="6" stroke-linecap="round" opacity="0.8"/>
</svg>
'''


SIMPLE = {
    # an empty place in the book: a soft dashed round, what is still to earn
    "Sticker_Place": '''<svg xmlns="http://www.w3.org/2000/svg" width="172" height="215" viewBox="0 0 172 172" preserveAspectRatio="none">
<circle cx="86" cy="86" r="78" fill="#ffffff" opacity="0.55"/>
<circle cx="86" cy="86" r="78" fill="none" stroke="#c9b3d6" stroke-width="5" stroke-dasharray="14 10" stroke-linecap="round"/>
</svg>
''',
    # the book button: a plum book with a shining star sticker on its cover;
    # 1.2 times taller, as the settings buttons, between the title's 0.85
    # squeeze and the other screens' 0.8, so it is round on both
    "Sticker_Book_Button": f'''<svg xmlns="http://www.w3.org/2000/svg" width="112" height="134" viewBox="0 0 112 112" preserveAspectRatio="none">
{STYLE}
<circle cx="56" cy="60" r="50" fill="#4a3552" opacity="0.25"/>
<circle class="o" cx="56" cy="56" r="50" fill="#ffd45c" stroke-width="5"/>
<ellipse cx="42" cy="28" rx="22" ry="10" fill="#ffffff" opacity="0.5"/>
<path class="o" fill="#b07cd8" d="M30 28 H78 Q84 28 84 34 V80 Q84 86 78 86 H30 Z"/>
<path class="o" fill="#ffffff" d="M30 80 H82 V90 H34 Q30 90 30 86 Z"/>
<path class="o" fill="#8a56b8" d="M26 30 Q26 24 32 24 H36 V86 H30 Q26 86 26 82 Z"/>
<path class="o" fill="#ff7fae" stroke-width="3" d="M60 38 L64 49 L75 50 L67 57 L70 68 L60 62 L50 68 L53 57 L45 50 L56 49 Z"/>
</svg>
''',
    # the open book the stickers are kept in (720 x 760 on screen)
    "Sticker_Book_Pages": f'''<svg xmlns="http://www.w3.org/2000/svg" width="720" height="950" viewBox="0 0 720 760" preserveAspectRatio="none">
{STYLE}
<rect x="14" y="22" width="692" height="726" rx="40" fill="#4a3552" opacity="0.22"/>
<rect class="o" x="10" y="12" width="700" height="726" rx="40" fill="#b07cd8" stroke-width="6"/>
<path class="o" fill="#fff8ee" stroke-width="4" d="M34 36 H352 Q360 36 360 44 V712 Q300 696 40 712 Q34 712 34 706 Z"/>
<path class="o" fill="#fffaf3" stroke-width="4" d="M686 36 H368 Q360 36 360 44 V712 Q420 696 680 712 Q686 712 686 706 Z"/>
<path d="M360 44 V712" stroke="#e5d3c0" stroke-width="10"/>
<g fill="#f3c7d8" opacity="0.7"><circle cx="80" cy="80" r="6"/><circle cx="640" cy="660" r="6"/><circle cx="640" cy="80" r="5"/><circle cx="80" cy="660" r="5"/></g>
</svg>
''',
    # the page arrow (the game turns it round for the previous page)
    "Sticker_Book_Next": f'''<svg xmlns="http://www.w3.org/2000/svg" width="100" height="125" viewBox="0 0 100 100" preserveAspectRatio="none">
{STYLE}
<circle cx="50" cy="54" r="44" fill="#4a3552" opacity="0.25"/>
<circle class="o" cx="50" cy="50" r="44" fill="#7fd6a4" stroke-width="5"/>
<ellipse cx="38" cy="26" rx="18" ry="8" fill="#ffffff" opacity="0.5"/>
<path class="o" fill="#ffffff" d="M38 28 L68 50 L38 72 Z"/>
</svg>
''',
    # for grown-ups: empty the book (behind the parental gate): a small grey bin with a lock
    "Sticker_Book_Empty": f'''<svg xmlns="http://www.w3.org/2000/svg" width="84" height="105" viewBox="0 0 84 84" preserveAspectRatio="none">
{STYLE}
<circle cx="42" cy="45" r="38" fill="#4a3552" opacity="0.2"/>
<circle class="o" cx="42" cy="42" r="38" fill="#d9d4de"/>
<path class="o" fill="#ffffff" d="M26 30 H58 L55 66 H29 Z"/>
<path class="o" fill="#a99cb4" d="M22 24 H62 V31 H22 Z"/>
<path class="t" stroke-width="3" d="M36 38 V58 M42 38 V58 M48 38 V58"/>
<rect class="o" x="50" y="50" width="22" height="18" rx="3" fill="#ffd45c" stroke-width="3"/>
<path class="t" stroke-width="3" d="M55 50 V45 Q61 38 67 45 V50"/>
</svg>
''',
}


# The first patient's skin as the art draws it: its main colour, then every
# other shade of skin, lids and cheeks' shading used in the pictures below.
SKIN_MAIN = "#ffcfae"
SKIN_SHADES = ["#ffe3cc", "#f5b090", "#d9886a", "#e9b596", "#ffbfa6", "#e39a80", "#f4a7a4", "#d98a8c",
               "#e9a888", "#ffd9c2", "#ffd0b0", "#ffc6ad", "#f7bb97", "#d98f6f"]
# The first patients' hair colours.
HAIR = {"Eye": "#9a6240", "Face": "#d9a441", "Lips": "#b5542f"}

# What shows a patient's skin or hair, by surgery: (art, whether it is the
# front-view character, which gets the patient's own hair part). The closed
# lids of the face and lips patients are one picture, made once.
PICTURES = {
    "Eye": [("Eye_surgery_CHAR_Character", True), ("Eye_Patient_Eye-Close", False),
            ("Eye_surgery_Zoom_I-Pad-Size", False), ("backdrop_eye_close_up", False),
            ("Finale_Eye_Before", False), ("Finale_Eye_After", False)],
    "Face": [("Face_Patient_Character", True), ("Eye_surgery_CHAR_Eye-Close", False),
             ("Finale_Face_Before", False), ("Finale_Face_After", False)]
            # the living face's parts with skin round them, one set for every surgery's patients
            + [(f"Patient_Brows_{m}", False) for m in ("Worried", "Calm", "Happy", "Delighted", "Squint")]
            + [(f"Patient_Mouth_{m}", False) for m in ("Worried", "Calm", "Happy", "Delighted", "Oh", "Giggle", "Wince")]
            + [("Patient_Peek_Eyes", False)],
    "Lips": [("Lips_Patient_Character", True), ("Lips_ZoomView_Character", False),
             ("Finale_Lips_Before", False), ("Finale_Lips_After", False)],
}

PARTS = {
    # two round puffs of hair low at the sides, under the cap, with bobbles
    "puffs.svgpart": """<!-- (a later patient) two puffs of hair at the sides, with pink bobbles -->
<circle class="o" cx="100" cy="452" r="68" fill="#2e2230"/><circle class="o" cx="666" cy="452" r="68" fill="#2e2230"/>
<path d="M70 420 q14 -14 28 0 M84 470 q14 -14 28 0 M654 420 q14 -14 28 0 M640 470 q14 -14 28 0" fill="none" stroke="#5a4a60" stroke-width="5" stroke-linecap="round"/>
<circle class="o" cx="152" cy="408" r="16" fill="#ff7fae"/><circle class="o" cx="614" cy="408" r="16" fill="#ff7fae"/>
""",
    # long hair falling over the shoulders
    "long_hair.svgpart": """<!-- (a later patient) long hair falling over the shoulders -->
<path class="o" fill="#e07a2e" d="M196 380 C150 480 136 640 156 770 Q206 800 252 756 C240 656 250 560 282 480 Z"/>
<path class="o" fill="#e07a2e" d="M570 380 C616 480 630 640 610 770 Q560 800 514 756 C526 656 516 560 484 480 Z"/>
""",
    # round glasses over the eyes, their arms to the ears
    "glasses.svgpart": """<!-- (a later patient) round glasses -->
<g fill="none" stroke="#3f7fd8" stroke-width="9" stroke-linecap="round">
 <circle cx="277" cy="424.8" r="66"/><circle cx="489" cy="424" r="66"/>
 <path d="M343 420 Q383 398 423 420 M211 418 L176 440 M555 418 L590 440"/>
</g>
""",
}


def recipes():
    """(file name, text) of every later patient's recolor recipe."""
    written = {}
    for surgery, pictures in PICTURES.items():
        for n, p in enumerate(OTHERS, 1):
            for art, character in pictures:
                with open(os.path.join(ART, f"{art}.svg")) as f:
                    shows_hair = HAIR[surgery] in f.read().lower()
                lines = [f"# Patient {n + 1} of the {surgery.lower()} surgery (made by tools/assets/patients.py)",
                         f"from {art}.svg",
                         "tone " + " ".join([SKIN_MAIN, p["skin"][1]] + SKIN_SHADES)]
                if shows_hair:
                    lines.append(f"tone {HAIR[surgery]} {p['hair'][0]}")
                if character:
                    marker, part = p["part"]
                    lines.append(f"insert-before {marker} {part}")
                written[f"{art}_{n}.recolor"] = "\n".join(lines) + "\n"
    return written


def main():
    for surgery, first in FIRST.items():
        for n, p in enumerate([first] + OTHERS):
            with open(os.path.join(ART, f"Sticker_{surgery}_{n}.svg"), "w") as f:
                f.write(sticker(p, surgery))
    for name, svg in SIMPLE.items():
        with open(os.path.join(ART, f"{name}.svg"), "w") as f:
            f.write(svg)
    os.makedirs(os.path.join(ART, "parts"), exist_ok=True)
    for name, text in PARTS.items():
        with open(os.path.join(ART, "parts", name), "w") as f:
            f.write(text)
    for name, text in recipes().items():
        with open(os.path.join(ART, name), "w") as f:
            f.write(text)


if __name__ == "__main__":
    main()
