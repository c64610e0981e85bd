#!/usr/bin/env python3
"""Generates the pictures and icons of one language's resource library.

Everything is drawn here with ImageMagick's convert from geometric primitives
and text in the fonts named by the language's artwork_fonts.txt; nothing is
taken from elsewhere. The texts are the language's page_texts.h: the picture
buttons' captions (TXT_NEXT ...) and the texts the pictures carry
(TXT_PICTURE_...), which the pages also show as text in high contrast. Sizes
come from page_layout.h (dialog units) at the pages' design unit, 1.5 px per
dialog unit at 96 dpi, times the display scale: so every button picture has
exactly the pixel size of its button rectangle and every background the size
of the page.

    make_artwork.py --layout page_layout.h --fonts <lang>/artwork_fonts.txt
                    --page-texts <lang>/page_texts.h
                    --dpi <96|120|144|192> --out <folder>
    make_artwork.py --sets-rc artwork.rc --ids resource_ids.h --out <file>

A caption's access key ("&N" in "&Next") is not drawn as "&": beside each
button picture "<name>.key" says where the key's letter is, as one line
"left top width height rrggbb" (the underline's rectangle in the picture's
pixels and the caption colour; an empty file for a caption without key). The
library holds it as an RCDATA resource with the picture's id, and the button
draws the underline while the keyboard cues show access keys.

A set is drawn natively at its scale: shapes are drawn with their coordinates
scaled (an MVG "scale" in front of each -draw) and text at the scaled point
size, never enlarged from a smaller picture. Pictures are drawn as 8-bit
palettised BMP files (BMP3), kept uncompressed in "plain/" as the reference
a decoded picture must equal, and written run-length encoded (BI_RLE8, see
rle8.py) under their own names for the library; icons (only with --dpi 96; one icon holds every
size) as .ico files with 16 to 64 pixel images with transparency; a stamp file
"artwork.stamp" is written last.

--sets-rc writes the resource statements of the 120, 144 and 192 dpi sets
from the 96-dpi bitmaps and access-key marks of artwork.rc, whose names
resource_ids.h gives their numbers: picture `id` of the set for `dpi` is
id + 100 * dpi, read from "<dpi>/<file>"; and, beside it, pictures.txt: every
picture's id and file.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

import rle8

# The product's colours: dark slate surfaces around the progress bar's own
# background (RGB 58, 58, 58) and its bar colour as the accent (RGB 252, 200, 15).
ICON_SIZES = (16, 20, 24, 32, 40, 48, 64)

ACCENT = "#fcc80f"
ACCENT_LIGHT = "#ffd84d"
ACCENT_DARK = "#d6a800"
CONTENT_TOP = "#3d4044"
CONTENT_BOTTOM = "#333639"
HEADER = "#232629"
HEADER_LINE = "#1a1c1e"
FOOTER = "#2a2d30"
FOOTER_LINE = "#45494d"
TEXT = "#ffffff"
TEXT_SOFT = "#d5d8dc"
TEXT_DIM = "#9aa0a6"
LINE_FAINT = "#4a4f54"
LINE_SOFT = "#6b7178"
BLUE_GREY = "#8fa3b5"
TEAL = "#4fb0a5"

CONVERT = shutil.which("convert") or "convert"


def read_defines(path):
    values = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = re.match(r"\s*#define\s+(\w+)\s+(.+?)\s*$", line)
            if m:
                values[m.group(1)] = m.group(2)
    return values


def read_fonts(path):
    fonts = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            key, _, value = line.partition("=")
            fonts[key.strip()] = value.strip()
    return fonts


def read_page_texts(path):
    """The TXT_ string defines of a page_texts.h, with C escapes resolved."""
    texts = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = re.match(r'\s*#define\s+(TXT_\w+)\s+"((?:[^"\\]|\\.)*)"\s*$', line)
            if m:
                texts[m.group(1)] = re.sub(r"\\(.)", lambda e: "\n" if e.group(1) == "n" else e.group(1), m.group(2))
    return texts


def split_access_key(caption):
    """'&Next' -> ('Next', 0): the caption as drawn and the index of its
    access key (None without one); '&&' is a literal ampersand."""
    text, key, i = "", None, 0
    while i < len(caption):
        if caption[i] == "&" and i + 1 < len(caption):
            if caption[i + 1] != "&" and key is None:
                key = len(text)
            i += 1
        text += caption[i]
        i += 1
    return text, key


def font_file(pattern):
    """The font file fontconfig picks for a pattern; refuses substitutes."""
    out = subprocess.run(["fc-match", "-f", "%{file}\n%{family}", pattern],
                         check=True, capture_output=True, text=True).stdout
    file, _, families = out.partition("\n")
    wanted = pattern.split(":")[0].strip().lower()
    if wanted not in [f.strip().lower() for f in families.split(",")]:
        sys.exit(f"make_artwork: font '{pattern}' is not installed (fontconfig offers {families})")
    return file


def convert(*args):
    subprocess.run([CONVERT, *[str(a) for a in args]], check=True)


def mul_div(value, numerator, denominator):
    # Windows' MulDiv: rounds halves away from zero, as the pages convert units.
    q, r = divmod(value * numerator, denominator)
    return q + (1 if 2 * r >= denominator else 0)


ARTWORK_DPIS = (96, 120, 144, 192)


class Layout:
    """Page layout in pixels at one display scale: 1.5 px per dialog unit at
    96 dpi, times dpi / 96 (the pages' own conversion, rounding alike)."""

    def __init__(self, layout_defines, dpi):
        self.d = {k: int(v) for k, v in layout_defines.items() if re.fullmatch(r"-?\d+", v)}
        self.dpi = dpi
        self.scale = dpi / 96.0

    def __getitem__(self, name):
        return self.d[name]

    def x(self, dlu):
        return mul_div(dlu * 3, self.dpi, 192)

    def y(self, dlu):
        return self.x(dlu)

    def x96(self, dlu):
        """Design coordinates: pixels at 96 dpi, which the scaled drawings use."""
        return dlu * 1.5

    y96 = x96

    def px(self, value):
        """A length given in pixels at 96 dpi, at this scale."""
        return mul_div(int(round(value * 96)), self.dpi, 96 * 96)

    @property
    def page(self):
        return self.x(self["PAGE_W"]), self.y(self["PAGE_H"])

    @property
    def button(self):
        return self.x(self["BUTTON_W"]), self.y(self["BUTTON_H"])


class Artwork:
    def __init__(self, layout, fonts, texts, out, work):
        self.l = layout
        self.s = layout.scale
        self.t = texts
        self.out = out
        self.work = work
        self.font = font_file(fonts["font"])
        self.font_bold = font_file(fonts["font_bold"])
        # The product name is always set in the Latin face.
        self.font_latin = font_file("DejaVu Sans")
        self.font_latin_bold = font_file("DejaVu Sans:bold")

    def tmp(self, name):
        return os.path.join(self.work, name)

    def save_bmp(self, png, name):
        # 8-bit palettised BMP without alpha: small, and the pages' skin code
        # takes its palette path for it. The library holds it run-length
        # encoded: the pictures are large flat areas (25 MB -> 1.3 MB a language).
        plain = os.path.join(self.out, "plain", name)
        os.makedirs(os.path.dirname(plain), exist_ok=True)
        convert(png, "-alpha", "off", "-dither", "None", "-colors", "256", "-type", "Palette", "-compress", "None",
                f"BMP3:{plain}")
        encoded = os.path.join(self.out, name)
        rle8.encode_file(plain, encoded)
        check_encoded(plain, encoded)

    # ---- shared page frame -------------------------------------------------

    def text_image(self, name, text, font, size, colour, spacing=0):
        """Text at `size` points and `spacing` line gap at 96 dpi, set at the scale."""
        path = self.tmp(name)
        convert("-background", "none", "-font", font, "-pointsize", size * self.s, "-fill", colour,
                "-interline-spacing", spacing * self.s, f"label:{text}", path)
        return path

    def scaled(self, args):
        """-draw arguments given in design coordinates (pixels at 96 dpi),
        drawn at the scale: shapes, strokes and text are rendered at the
        final size."""
        out = []
        it = iter(args)
        for a in it:
            out.append(a)
            if a == "-draw":
                out.append(f"scale {self.s:.4f},{self.s:.4f} {next(it)}")
        return out

    def wordmark(self):
        path = self.tmp("wordmark.png")
        if os.path.exists(path):
            return path
        name = self.text_image("wm_name.png", "Pelmora", self.font_latin_bold, 24, TEXT)
        year = self.text_image("wm_year.png", "2016", self.font_latin, 24, ACCENT)
        setup = self.text_image("wm_setup.png", self.t["TXT_PICTURE_HEADER"], self.font, 13, TEXT_DIM)
        # label: trims blanks, so the gaps are transparent spacers.
        convert("-background", "none", "-gravity", "south", name, "-size", f"{self.l.px(7)}x1", "xc:none", year,
                "-size", f"{self.l.px(12)}x1", "xc:none", setup, "+append", path)
        return path

    def frame(self, name, decorate=None):
        """The page frame: header band with the product name, calm content
        gradient, bottom bar for the buttons. `decorate` adds -draw arguments."""
        w, h = self.l.page
        hh = self.l.y(self.l["HEADER_H"])
        fy = self.l.y(self.l["FOOTER_Y"])
        mx = self.l.x(self.l["MARGIN_X"])
        path = self.tmp(name)
        args = ["-size", f"{w}x{h}", f"gradient:{CONTENT_TOP}-{CONTENT_BOTTOM}",
                "-fill", HEADER, "-draw", f"rectangle 0,0 {w - 1},{hh - 1}",
                "-fill", HEADER_LINE, "-draw", f"rectangle 0,{hh - 1} {w - 1},{hh - 1}",
                "-fill", ACCENT, "-draw", f"rectangle 0,{hh - self.l.px(3)} {mx + self.l.px(96)},{hh - 1}",
                "-fill", FOOTER, "-draw", f"rectangle 0,{fy} {w - 1},{h - 1}",
                "-fill", FOOTER_LINE, "-draw", f"rectangle 0,{fy} {w - 1},{fy}"]
        if decorate:
            args += self.scaled(decorate)
        convert(*args, path)
        mark = self.wordmark()
        convert(path, mark, "-geometry", f"+{mx}+{(hh - self.l.px(34)) // 2}", "-composite", path)
        return path

    # ---- geometric helpers -------------------------------------------------

    @staticmethod
    def iso_cube(cx, cy, s, stroke, width, fill_top="none", fill_left="none", fill_right="none"):
        """An isometric cube centred on (cx, cy) with edge length s."""
        dx = s * 0.866
        dy = s * 0.5
        top = [(cx, cy - s), (cx + dx, cy - s + dy), (cx, cy), (cx - dx, cy - s + dy)]
        left = [(cx - dx, cy - s + dy), (cx, cy), (cx, cy + s), (cx - dx, cy + dy)]
        right = [(cx, cy), (cx + dx, cy - s + dy), (cx + dx, cy + dy), (cx, cy + s)]

        def poly(points, fill):
            pts = " ".join(f"{x:.1f},{y:.1f}" for x, y in points)
            return ["-fill", fill, "-stroke", stroke, "-strokewidth", width, "-draw", f"polygon {pts}"]
        return poly(top, fill_top) + poly(left, fill_left) + poly(right, fill_right)

    def design_page(self):
        """The page's size in design coordinates (pixels at 96 dpi)."""
        return self.l.x96(self.l["PAGE_W"]), self.l.y96(self.l["PAGE_H"])

    def content_box(self):
        """Content area between header and the labels of the copy page, in
        design coordinates."""
        w, _ = self.design_page()
        return (0, self.l.y96(self.l["HEADER_H"]), w, self.l.y96(self.l["PROGRESS_LABEL1_Y"]) - 6)

    def put_text(self, base, image, x, y):
        """Places a text image at design coordinates."""
        convert(base, image, "-geometry", f"+{self.l.px(x)}+{self.l.px(y)}", "-composite", base)

    # ---- backgrounds -------------------------------------------------------

    def page_background(self):
        w, _ = self.design_page()
        hh = self.l.y96(self.l["HEADER_H"])
        # Faint wireframes in the header band: the content area stays calm for
        # the feature rows, explanations and folder controls of the pages.
        deco = self.iso_cube(w - 60, hh // 2 + 2, 18, LINE_SOFT, 1) + \
            self.iso_cube(w - 96, hh // 2 + 10, 10, LINE_SOFT, 1)
        path = self.frame("page.png", deco)
        self.save_bmp(path, "page.bmp")
        return path

    def license_background(self):
        w, _ = self.design_page()
        hh = self.l.y96(self.l["HEADER_H"])
        # A sheet with a seal in the header, right side.
        x0, y0 = w - 64, 8
        deco = ["-fill", "#2f3336", "-stroke", LINE_SOFT, "-strokewidth", 1,
                "-draw", f"rectangle {x0},{y0} {x0 + 30},{hh - 10}"]
        for i in range(4):
            deco += ["-stroke", LINE_SOFT, "-draw", f"line {x0 + 6},{y0 + 8 + 5 * i} {x0 + 24},{y0 + 8 + 5 * i}"]
        deco += ["-fill", ACCENT, "-stroke", "none", "-draw", f"circle {x0 + 26},{hh - 14} {x0 + 31},{hh - 14}"]
        path = self.frame("license.png", deco)
        self.save_bmp(path, "license.bmp")

    def welcome_background(self):
        w, _ = self.design_page()
        hh = self.l.y96(self.l["HEADER_H"])
        cx, cy = w - 110, hh + (self.l.y96(self.l["WELCOME_FOLDER_LABEL_Y"]) - hh) // 2 + 20
        deco = self.iso_cube(cx, cy, 64, ACCENT, 2, "#4a4538", "#35383b", "#2c2f32")
        deco += self.iso_cube(cx - 100, cy + 40, 26, LINE_SOFT, 1)
        deco += self.iso_cube(cx + 62, cy + 58, 18, LINE_SOFT, 1)
        deco += ["-stroke", LINE_FAINT, "-strokewidth", 1,
                 "-draw", f"line {cx - 150},{cy + 84} {w - 20},{cy + 84}"]
        path = self.frame("welcome.png", deco)
        intro = self.text_image("welcome_intro.png", self.t["TXT_PICTURE_WELCOME_INTRO"], self.font, 12, TEXT_SOFT, 3)
        self.put_text(path, intro, self.l.x96(self.l["MARGIN_X"]), self.l.y96(self.l["WELCOME_INTRO_Y"]))
        self.save_bmp(path, "welcome.bmp")

    def slide_illustration(self, n, cx, cy):
        """Six distinct drawings, one per feature message."""
        if n == 1:  # a floor plan with dimension lines
            x0, y0, x1, y1 = cx - 90, cy - 60, cx + 90, cy + 60
            d = ["-fill", "none", "-stroke", TEXT, "-strokewidth", 2,
                 "-draw", f"rectangle {x0},{y0} {x1},{y1}",
                 "-draw", f"line {cx - 10},{y0} {cx - 10},{cy + 10}",
                 "-draw", f"line {x0},{cy + 10} {cx + 40},{cy + 10}",
                 "-stroke", ACCENT, "-strokewidth", 2,
                 "-draw", f"arc {cx + 40},{cy - 20} {cx + 100},{cy + 40} 180,270",
                 "-stroke", BLUE_GREY, "-strokewidth", 1,
                 "-draw", f"line {x0},{y1 + 14} {x1},{y1 + 14}",
                 "-draw", f"line {x0},{y1 + 8} {x0},{y1 + 20}",
                 "-draw", f"line {x1},{y1 + 8} {x1},{y1 + 20}",
                 "-draw", f"line {x1 + 14},{y0} {x1 + 14},{y1}",
                 "-draw", f"line {x1 + 8},{y0} {x1 + 20},{y0}",
                 "-draw", f"line {x1 + 8},{y1} {x1 + 20},{y1}",
                 "-fill", ACCENT, "-stroke", "none",
                 "-draw", f"circle {cx - 10},{cy + 10} {cx - 6},{cy + 10}"]
            return d
        if n == 2:  # solids
            return (self.iso_cube(cx - 30, cy + 10, 56, ACCENT, 2, "#5a5138", "#3b3e41", "#2e3134") +
                    ["-fill", "#2e3134", "-stroke", TEAL, "-strokewidth", 2,
                     "-draw", f"ellipse {cx + 70},{cy + 44} 30,10 0,360",
                     "-draw", f"line {cx + 40},{cy + 44} {cx + 40},{cy - 16}",
                     "-draw", f"line {cx + 100},{cy + 44} {cx + 100},{cy - 16}",
                     "-fill", "#3b4a4a", "-draw", f"ellipse {cx + 70},{cy - 16} 30,10 0,360"])
        if n == 3:  # stacked layers
            d = []
            colours = [("#2e3134", LINE_SOFT), ("#34383b", BLUE_GREY), ("#3b3f43", TEAL), ("#4a4538", ACCENT)]
            for i, (fill, stroke) in enumerate(colours):
                y = cy + 45 - i * 28
                pts = f"{cx - 100},{y} {cx - 10},{y - 40} {cx + 100},{y} {cx + 10},{y + 40}"
                d += ["-fill", fill, "-stroke", stroke, "-strokewidth", 2, "-draw", f"polygon {pts}"]
            return d
        if n == 4:  # a part with dimensions
            x0, y0, x1, y1 = cx - 80, cy - 40, cx + 80, cy + 40
            return ["-fill", "#2e3134", "-stroke", TEXT, "-strokewidth", 2,
                    "-draw", f"path 'M {x0},{y0} L {cx - 20},{y0} L {cx - 20},{y0 - 20} L {x1},{y0 - 20} L {x1},{y1} L {x0},{y1} Z'",
                    "-fill", "none", "-draw", f"circle {cx + 35},{cy + 5} {cx + 55},{cy + 5}",
                    "-stroke", ACCENT, "-strokewidth", 1,
                    "-draw", f"line {x0},{y1 + 20} {x1},{y1 + 20}",
                    "-draw", f"line {x0},{y1 + 12} {x0},{y1 + 28}",
                    "-draw", f"line {x1},{y1 + 12} {x1},{y1 + 28}",
                    "-fill", ACCENT, "-stroke", "none",
                    "-draw", f"polygon {x0},{y1 + 20} {x0 + 8},{y1 + 17} {x0 + 8},{y1 + 23}",
                    "-draw", f"polygon {x1},{y1 + 20} {x1 - 8},{y1 + 17} {x1 - 8},{y1 + 23}",
                    "-font", self.font_latin, "-pointsize", 12,
                    "-draw", f"text {cx - 20},{y1 + 15} '160.00'",
                    "-stroke", BLUE_GREY, "-draw", f"line {cx + 35},{cy - 25} {cx + 35},{cy + 35}",
                    "-draw", f"line {cx + 5},{cy + 5} {cx + 65},{cy + 5}"]
        if n == 5:  # people connected
            nodes = [(cx - 80, cy + 30), (cx, cy - 45), (cx + 80, cy + 30), (cx, cy + 60)]
            d = ["-stroke", LINE_SOFT, "-strokewidth", 2]
            for i, a in enumerate(nodes):
                for b in nodes[i + 1:]:
                    d += ["-draw", f"line {a[0]},{a[1]} {b[0]},{b[1]}"]
            for i, (x, y) in enumerate(nodes):
                colour = ACCENT if i == 1 else (TEAL if i == 3 else BLUE_GREY)
                d += ["-fill", "#2e3134", "-stroke", colour, "-strokewidth", 3,
                      "-draw", f"circle {x},{y} {x + 20},{y}",
                      "-fill", colour, "-stroke", "none",
                      "-draw", f"circle {x},{y - 5} {x + 6},{y - 5}",
                      "-draw", f"ellipse {x},{y + 11} 10,6 180,360"]
            return d
        # n == 6: sheets with a title block
        d = []
        for i, stroke in enumerate([LINE_SOFT, BLUE_GREY, TEXT]):
            x0, y0 = cx - 90 + i * 16, cy - 70 + i * 14
            d += ["-fill", "#2e3134", "-stroke", stroke, "-strokewidth", 2,
                  "-draw", f"rectangle {x0},{y0} {x0 + 150},{y0 + 104}"]
        x0, y0 = cx - 58, cy - 42
        d += ["-fill", "none", "-stroke", LINE_SOFT, "-strokewidth", 1,
              "-draw", f"rectangle {x0 + 8},{y0 + 8} {x0 + 142},{y0 + 96}",
              "-fill", "#4a4538", "-stroke", ACCENT,
              "-draw", f"rectangle {x0 + 92},{y0 + 74} {x0 + 142},{y0 + 96}",
              "-fill", "none", "-stroke", TEXT, "-strokewidth", 2,
              "-draw", f"circle {x0 + 50},{y0 + 44} {x0 + 72},{y0 + 44}",
              "-draw", f"line {x0 + 20},{y0 + 44} {x0 + 80},{y0 + 44}"]
        return d

    def slides(self):
        w, _ = self.design_page()
        _, y0, _, y1 = self.content_box()
        for n in range(1, 7):
            cx, cy = w - 150, (y0 + y1) // 2 + 4
            path = self.frame(f"slide{n}.png", self.slide_illustration(n, cx, cy))
            heading, _, text = self.t[f"TXT_PICTURE_SLIDE{n}"].partition("\n\n")
            title = self.text_image(f"slide{n}_title.png", heading, self.font_bold, 20, TEXT)
            body = self.text_image(f"slide{n}_text.png", text, self.font, 13, TEXT_SOFT, 4)
            mx = self.l.x96(self.l["MARGIN_X"])
            ty = y0 + (y1 - y0) // 2 - 44
            self.put_text(path, title, mx, ty)
            # A short accent rule between title and text.
            convert(path, "-fill", ACCENT, *self.scaled(["-draw", f"rectangle {mx},{ty + 34} {mx + 40},{ty + 36}"]),
                    path)
            self.put_text(path, body, mx, ty + 46)
            self.save_bmp(path, f"slide{n}.bmp")

    def finish_background(self, name, ring, word):
        w, _ = self.design_page()
        hh = self.l.y96(self.l["HEADER_H"])
        fy = self.l.y96(self.l["FOOTER_Y"])
        cx, cy = w - 120, hh + (fy - hh) // 2 + 10
        deco = ["-fill", "#2e3134", "-stroke", ring, "-strokewidth", 4,
                "-draw", f"circle {cx},{cy} {cx + 56},{cy}",
                "-fill", "none", "-stroke", TEXT, "-strokewidth", 7,
                "-draw", f"stroke-linejoin round stroke-linecap round polyline {cx - 26},{cy + 2} {cx - 8},{cy + 20} {cx + 28},{cy - 20}"]
        path = self.frame(f"{name}.png", deco)
        label = self.text_image(f"{name}_word.png", word, self.font, 13, TEXT_DIM)
        lw = int(subprocess.run([CONVERT, label, "-format", "%w", "info:"], check=True,
                                capture_output=True, text=True).stdout)
        convert(path, label, "-geometry", f"+{self.l.px(cx) - lw // 2}+{self.l.px(cy + 66)}", "-composite", path)
        self.save_bmp(path, f"{name}.bmp")

    # ---- buttons -----------------------------------------------------------

    PRIMARY = {
        "normal": (ACCENT, ACCENT, "#1e1e1e", 0),
        "pressed": (ACCENT_DARK, ACCENT_DARK, "#1e1e1e", 1),
        "hover": (ACCENT_LIGHT, "#fff0b0", "#1e1e1e", 0),
        "disabled": ("#505356", "#5a5d60", "#8c9094", 0),
    }
    SECONDARY = {
        "normal": ("#464a4f", "#60656a", TEXT, 0),
        "pressed": ("#35383b", "#60656a", TEXT, 1),
        "hover": ("#52575c", ACCENT, TEXT, 0),
        "disabled": ("#3c3f42", "#4a4d50", "#7a7e82", 0),
    }

    def button(self, under, caption, look, state, name, mark=None):
        """One state's picture of a button, and its access-key mark (the
        normal state's, found by `access_key_mark`, moved as the caption is)."""
        fill, border, colour, shift = look[state]
        label, _ = split_access_key(caption)
        png = self.tmp(name + ".png")
        convert(*self.button_args(under, look, state), "-stroke", "none", "-fill", colour, "-font", self.font_bold,
                "-pointsize", 12 * self.s, "-gravity", "center", "-annotate", f"+{self.l.px(shift)}+{self.l.px(shift)}",
                label, png)
        self.save_bmp(png, name + ".bmp")
        with open(os.path.join(self.out, name + ".key"), "w", encoding="ascii") as f:
            if mark:
                x, y, w, h = mark
                d = self.l.px(shift)
                f.write(f"{x + d} {y + d} {w} {h} {colour.lstrip('#')}\n")
        return png

    def button_args(self, under, look, state):
        """The button's face and frame over the page, without caption."""
        fill, border, _, _ = look[state]
        bw, bh = self.l.button
        # The frame is drawn in the picture's own pixels, one pixel wide per
        # 96 dpi, so its edges stay crisp at every scale.
        line = max(1, self.l.px(1))
        half = line / 2.0
        radius = 3 * self.s
        return [under, "-fill", fill, "-stroke", border, "-strokewidth", line,
                "-draw", f"roundrectangle {half},{half} {bw - 1 - half},{bh - 1 - half} {radius},{radius}"]

    def metrics(self, text):
        """ImageMagick's metrics of `text` in the caption font: advance width
        and the bounds of its last glyph (x1, x2) relative to that glyph's origin."""
        out = subprocess.run([CONVERT, "-debug", "annotate", "xc:", "-font", self.font_bold, "-pointsize",
                              str(12 * self.s), "-annotate", "0", text, "null:"],
                             check=True, capture_output=True, text=True).stderr
        m = re.search(r"Metrics: text: .*?; width: (-?[\d.]+);.*?bounds: (-?[\d.]+),-?[\d.]+\s+(-?[\d.]+),", out)
        if not m:
            sys.exit(f"make_artwork: no metrics for '{text}'")
        return float(m.group(1)), float(m.group(2)), float(m.group(3))

    def ink(self, with_text, without_text):
        """Columns x rows of the pixels the caption changed (a list of rows of booleans)."""
        bw, bh = self.l.button
        raw = subprocess.run([CONVERT, with_text, without_text, "-compose", "difference", "-composite",
                              "-colorspace", "gray", "-threshold", "12%", "-depth", "8", "gray:-"],
                             check=True, capture_output=True).stdout
        return [[raw[y * bw + x] > 127 for x in range(bw)] for y in range(bh)]

    def access_key_mark(self, caption, look):
        """Where the normal picture of `caption` shows its access key's letter:
        (left, top, width, height) of an underline a little below it, or None."""
        label, key = split_access_key(caption)
        if key is None:
            return None
        bw, bh = self.l.button
        bare = self.tmp("mark_bare.png")
        convert(*self.button_args(self.tmp("under_footer.png"), look, "normal"), bare)
        shown = self.button(self.tmp("under_footer.png"), caption, look, "normal", "mark_probe")
        ink = self.ink(shown, bare)
        # The caption's origin: its first inked column less the first glyph's bearing.
        first_inked = min(x for x in range(bw) if any(ink[y][x] for y in range(bh)))
        _, first_bearing, _ = self.metrics(label[0])
        origin = first_inked - first_bearing
        advance, _, _ = self.metrics(label[:key]) if key else (0.0, 0, 0)
        _, left, right = self.metrics(label[key])
        x0 = int(round(origin + advance + left))
        x1 = int(round(origin + advance + right))
        rows = [y for y in range(bh) if any(ink[y][x] for x in range(max(0, x0), min(bw, x1)))]
        if x1 <= x0 or not rows:
            sys.exit(f"make_artwork: cannot find the access key of '{caption}'")
        thickness = max(1, self.l.px(1))
        top = max(rows) + 1 + thickness
        if top + thickness > bh:
            sys.exit(f"make_artwork: no room below the access key of '{caption}'")
        os.remove(os.path.join(self.out, "mark_probe.bmp"))
        os.remove(os.path.join(self.out, "mark_probe.key"))
        return (x0, top, x1 - x0, thickness)

    def buttons(self, page_png):
        bw, bh = self.l.button
        footer = self.tmp("under_footer.png")
        folder = self.tmp("under_folder.png")
        convert(page_png, "-crop", f"{bw}x{bh}+{self.l.x(self.l['BUTTON3_X'])}+{self.l.y(self.l['BUTTON_Y'])}",
                "+repage", footer)
        convert(page_png, "-crop",
                f"{bw}x{bh}+{self.l.x(self.l['BROWSE_X'])}+{self.l.y(self.l['FEATURE_FOLDER_Y'] - 1)}",
                "+repage", folder)
        sets = [
            ("options", "TXT_OPTIONS", self.SECONDARY, footer, False),
            ("welcome_next", "TXT_NEXT", self.PRIMARY, footer, False),
            ("browse", "TXT_BROWSE", self.SECONDARY, folder, False),
            ("welcome_cancel", "TXT_CANCEL", self.SECONDARY, footer, False),
            ("back", "TXT_BACK", self.SECONDARY, footer, True),
            ("next", "TXT_NEXT", self.PRIMARY, footer, True),
            ("cancel", "TXT_CANCEL", self.SECONDARY, footer, False),
            ("finish", "TXT_FINISH", self.PRIMARY, footer, False),
            ("install", "TXT_INSTALL", self.PRIMARY, footer, False),
        ]
        for name, key, look, under, disabled in sets:
            # The frame and face are the same over the folder row as over the
            # footer; the letter's place depends only on the caption.
            mark = self.access_key_mark(self.t[key], look)
            states = ["normal", "pressed", "hover"] + (["disabled"] if disabled else [])
            for state in states:
                self.button(under, self.t[key], look, state, f"{name}_{state}", mark)

    # ---- icons -------------------------------------------------------------

    def icon(self, name, draw):
        """Draws at 8 times the size and scales down, for smooth edges."""
        images = []
        # Windows picks the image of the size asked for: 16 and 32 at 96 dpi,
        # the others for 125, 150 and 200 %.
        for size in ICON_SIZES:
            big = size * 8
            png = self.tmp(f"{name}_{size}.png")
            convert("-size", f"{big}x{big}", "xc:none", *draw(big, size), "-resize", f"{size}x{size}", png)
            images.append(png)
        convert(*images, os.path.join(self.out, name + ".ico"))

    @staticmethod
    def product_icon(big, size):
        s = big / 2.0
        cube = Artwork.iso_cube(s, s + big * 0.04, big * 0.30, ACCENT_DARK, big * 0.012,
                                ACCENT, "#c99a00", "#8f6d00")
        return ["-fill", "#2b2e31", "-stroke", "#4f5459", "-strokewidth", big * 0.02,
                "-draw", f"roundrectangle {big * 0.04},{big * 0.04} {big * 0.96},{big * 0.96} {big * 0.16},{big * 0.16}",
                *cube]

    @staticmethod
    def check_box(chosen):
        def draw(big, size):
            # The box fills 20/32 of an icon, 12/16 of the smallest ones.
            box = size * 12 / 16 if size < 32 else size * 20 / 32
            a = (size - box) / 2 * 8
            b = a + box * 8
            args = ["-stroke", ACCENT if chosen else TEXT, "-strokewidth", big * 0.06,
                    "-fill", ACCENT if chosen else "#2a2d30",
                    "-draw", f"roundrectangle {a},{a} {b},{b} {big * 0.06},{big * 0.06}"]
            if chosen:
                m = box * 8
                args += ["-fill", "none", "-stroke", "#1e1e1e", "-strokewidth", big * 0.09,
                         "-draw", f"polyline {a + m * 0.22},{a + m * 0.52} {a + m * 0.42},{a + m * 0.72} {a + m * 0.78},{a + m * 0.30}"]
            return args
        return draw

    @staticmethod
    def radio(chosen):
        def draw(big, size):
            r = (size * 6 / 16 if size < 32 else size * 10 / 32) * 8
            c = big / 2.0
            args = ["-stroke", ACCENT if chosen else TEXT, "-strokewidth", big * 0.06,
                    "-fill", "#2a2d30", "-draw", f"circle {c},{c} {c + r},{c}"]
            if chosen:
                args += ["-stroke", "none", "-fill", ACCENT, "-draw", f"circle {c},{c} {c + r * 0.5},{c}"]
            return args
        return draw

    # ---- all ---------------------------------------------------------------

    def make_all(self, icons):
        page = self.page_background()
        self.welcome_background()
        self.license_background()
        self.slides()
        self.finish_background("finish_install", ACCENT, self.t["TXT_PICTURE_FINISH_INSTALL"])
        self.finish_background("finish_maintenance", TEAL, self.t["TXT_PICTURE_FINISH_MAINTENANCE"])
        self.buttons(page)
        if not icons:
            return
        self.icon("product", self.product_icon)
        self.icon("feature_chosen", self.check_box(True))
        self.icon("feature_not_chosen", self.check_box(False))
        self.icon("choice_not_chosen", self.radio(False))
        self.icon("choice_chosen", self.radio(True))


def check_encoded(plain, encoded):
    """Refuses an encoded picture that does not decode to its plain one."""
    fields, _, rows = rle8.read_plain(plain)
    with open(encoded, "rb") as f:
        data = f.read()
    offset = rle8.FILE_HEADER.unpack_from(data, 0)[4]
    if rle8.decode_rows(data[offset:], fields[1], fields[2]) != rows:
        sys.exit(f"make_artwork: {encoded} does not decode to {plain}")


def write_sets_rc(artwork_rc, ids_header, out):
    """The resource statements of the scaled sets, from the 96-dpi bitmaps."""
    ids = read_defines(ids_header)
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    lines = ["// Generated by make_artwork.py --sets-rc: the 120, 144 and 192 dpi sets",
             "// of the pictures; picture id + 100 * dpi, drawn natively at that scale."]
    with open(artwork_rc, encoding="utf-8") as f:
        resources = re.findall(r'^\s*(\w+)\s+(BITMAP|RCDATA)\s+"([^"]+)"', f.read(), re.M)
    pictures = []
    for dpi in ARTWORK_DPIS:
        for id_, kind, name in resources:
            number = int(ids.get(id_, id_).split()[0])
            scaled = number if dpi == 96 else number + 100 * dpi
            path = name if dpi == 96 else f"{dpi}/{name}"
            if dpi != 96:
                lines.append(f'{scaled} {kind} "{path}"')
            if kind == "BITMAP":
                pictures.append(f"{scaled} {path}")
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    # Every picture of a library with its file below a language's artwork
    # folder, for the test that compares the library with the plain pictures.
    with open(os.path.join(os.path.dirname(out), "pictures.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(pictures) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--layout")
    parser.add_argument("--fonts")
    parser.add_argument("--page-texts")
    parser.add_argument("--dpi", type=int, default=96, choices=ARTWORK_DPIS)
    parser.add_argument("--sets-rc")
    parser.add_argument("--ids")
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    if args.sets_rc:
        write_sets_rc(args.sets_rc, args.ids, args.out)
        return
    if not args.layout or not args.fonts or not args.page_texts:
        parser.error("--layout, --fonts and --page-texts are needed to draw a set")

    layout = Layout(read_defines(args.layout), args.dpi)
    fonts = read_fonts(args.fonts)
    texts = read_page_texts(args.page_texts)
    os.makedirs(args.out, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        Artwork(layout, fonts, texts, args.out, work).make_all(icons=args.dpi == 96)
    with open(os.path.join(args.out, "artwork.stamp"), "w") as f:
        f.write("generated\n")


if __name__ == "__main__":
    main()
