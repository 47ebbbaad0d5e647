"""Drawing helpers shared by every picture recipe: emoji, outlined text, shapes drawn at 4x and
scaled down for smooth edges, sticker outlines, soft shadows, and deterministic PNG output."""

import colorsys
import math
import os

from PIL import Image, ImageDraw, ImageFilter, ImageFont

EMOJI_FONT = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"
LETTER_FONT = "/usr/share/fonts/truetype/andika/Andika-Bold.ttf"
ROUND_FONT = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf"
SS = 4  # supersampling factor for drawn shapes

_fonts = {}


def font(path, size):
    key = (path, size)
    if key not in _fonts:
        _fonts[key] = ImageFont.truetype(path, size)
    return _fonts[key]


def rgba(color, alpha=255):
    if isinstance(color, str):
        color = color.lstrip("#")
        return tuple(int(color[i:i + 2], 16) for i in (0, 2, 4)) + (alpha,)
    if len(color) == 3:
        return tuple(color) + (alpha,)
    return tuple(color)


def darker(color, k=0.65):
    r, g, b, a = rgba(color)
    return (int(r * k), int(g * k), int(b * k), a)


def lighter(color, k=0.5):
    r, g, b, a = rgba(color)
    return (int(r + (255 - r) * k), int(g + (255 - g) * k), int(b + (255 - b) * k), a)


def canvas(w, h, color=(0, 0, 0, 0)):
    return Image.new("RGBA", (w, h), color)


def crop_to_content(im):
    box = im.getchannel("A").getbbox()
    return im.crop(box) if box else im


def fit(im, w, h):
    """Scales `im` (keeping its aspect) to fit inside w x h."""
    k = min(w / im.width, h / im.height)
    size = (max(1, round(im.width * k)), max(1, round(im.height * k)))
    return im.resize(size, Image.LANCZOS)


def paste_center(dst, src, cx=None, cy=None):
    cx = dst.width / 2 if cx is None else cx
    cy = dst.height / 2 if cy is None else cy
    layer = canvas(dst.width, dst.height)
    layer.paste(src, (round(cx - src.width / 2), round(cy - src.height / 2)), src)
    return Image.alpha_composite(dst, layer)


def emoji(chars, size):
    """An emoji (or ZWJ sequence) rendered from Noto Color Emoji, cropped, scaled to fit size."""
    f = font(EMOJI_FONT, 109)
    im = canvas(400, 200)
    ImageDraw.Draw(im).text((10, 10), chars, font=f, embedded_color=True)
    return fit(crop_to_content(im), size, size)


def sticker(im, width=5, color=(255, 255, 255, 255)):
    """Puts a solid outline around the opaque part of `im` (the look of a sticker), which keeps
    pictures readable on any background."""
    pad = width + 2
    big = canvas(im.width + 2 * pad, im.height + 2 * pad)
    big.paste(im, (pad, pad), im)
    alpha = big.getchannel("A").point(lambda a: 255 if a > 40 else 0)
    grown = alpha.filter(ImageFilter.MaxFilter(2 * width + 1)).filter(ImageFilter.GaussianBlur(1))
    out = Image.new("RGBA", big.size, rgba(color))
    out.putalpha(grown)
    return Image.alpha_composite(out, big)


def drop_shadow(im, offset=(4, 6), blur=5, alpha=90):
    pad = blur * 2 + max(abs(offset[0]), abs(offset[1]))
    out = canvas(im.width + 2 * pad, im.height + 2 * pad)
    sh = Image.new("RGBA", im.size, (40, 30, 60, 0))
    sh.putalpha(im.getchannel("A").point(lambda a: a * alpha // 255))
    layer = canvas(out.width, out.height)
    layer.paste(sh, (pad + offset[0], pad + offset[1]))
    layer = layer.filter(ImageFilter.GaussianBlur(blur))
    out = Image.alpha_composite(out, layer)
    top = canvas(out.width, out.height)
    top.paste(im, (pad, pad), im)
    return Image.alpha_composite(out, top)


def outlined_text(text, size, fill, outline=(255, 255, 255, 255), stroke=None, font_path=LETTER_FONT,
                  shadow=True, fatten=0):
    """Bold text with a white outline and a soft shadow under it, cropped to its content.
    `fatten` thickens the letters themselves by that many pixels (a stroke in their own colour)."""
    stroke = stroke if stroke is not None else max(3, size // 14)
    f = font(font_path, size)
    w = int(size * (len(text) * 0.9 + 1)) + 4 * stroke
    h = int(size * 1.6) + 4 * stroke
    im = canvas(w, h)
    d = ImageDraw.Draw(im)
    kwargs = {"features": ["-liga", "-calt"]} if font_path == LETTER_FONT else {}
    def draw(width, color):
        try:
            d.text((2 * stroke, stroke), text, font=f, fill=rgba(fill), stroke_width=width,
                   stroke_fill=rgba(color), **kwargs)
        except Exception:  # Pillow built without raqm: no OpenType feature switches
            d.text((2 * stroke, stroke), text, font=f, fill=rgba(fill), stroke_width=width,
                   stroke_fill=rgba(color))
    draw(stroke + fatten, outline)
    if fatten:
        draw(fatten, fill)
    im = crop_to_content(im)
    return drop_shadow(im, offset=(3, 5), blur=4, alpha=110) if shadow else im


class Pen:
    """Draws at SS x resolution onto an RGBA layer; `done()` scales down to the final size."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.im = canvas(w * SS, h * SS)
        self.d = ImageDraw.Draw(self.im)

    def _p(self, pts):
        return [(x * SS, y * SS) for x, y in pts]

    def ellipse(self, box, fill=None, outline=None, width=0):
        x0, y0, x1, y1 = box
        self.d.ellipse((x0 * SS, y0 * SS, x1 * SS, y1 * SS), fill=rgba(fill) if fill else None,
                       outline=rgba(outline) if outline else None, width=int(width * SS))

    def circle(self, cx, cy, r, fill=None, outline=None, width=0):
        self.ellipse((cx - r, cy - r, cx + r, cy + r), fill, outline, width)

    def rect(self, box, fill=None, outline=None, width=0, radius=0):
        x0, y0, x1, y1 = box
        self.d.rounded_rectangle((x0 * SS, y0 * SS, x1 * SS, y1 * SS), radius=radius * SS,
                                 fill=rgba(fill) if fill else None,
                                 outline=rgba(outline) if outline else None, width=int(width * SS))

    def polygon(self, pts, fill=None, outline=None, width=0):
        p = self._p(pts)
        if fill:
            self.d.polygon(p, fill=rgba(fill))
        if outline and width:
            self.d.line(p + p[:2], fill=rgba(outline), width=int(width * SS), joint="curve")

    def line(self, pts, fill, width):
        self.d.line(self._p(pts), fill=rgba(fill), width=int(width * SS), joint="curve")
        r = width * SS / 2
        for x, y in (self._p(pts)[0], self._p(pts)[-1]):
            self.d.ellipse((x - r, y - r, x + r, y + r), fill=rgba(fill))

    def layer(self, other):
        """Composites another Pen (same size) on top (translucent fills blend correctly)."""
        self.im = Image.alpha_composite(self.im, other.im)
        self.d = ImageDraw.Draw(self.im)

    def done(self):
        return self.im.resize((self.w, self.h), Image.LANCZOS)


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def regular_points(cx, cy, r, n, rot=-90):
    return [(cx + r * math.cos(math.radians(rot + i * 360 / n)),
             cy + r * math.sin(math.radians(rot + i * 360 / n))) for i in range(n)]


def hue_shift(im, to_hue, sat=None, val=1.0, select=None, region=None):
    """Moves the hue of the chosen pixels to `to_hue` (0..1). `select(h, s, v)` picks pixels;
    `region(x, y)` (0..1 coordinates) limits where; `sat` replaces the saturation if given."""
    im = im.copy()
    px = im.load()
    for y in range(im.height):
        for x in range(im.width):
            r, g, b, a = px[x, y]
            if a == 0:
                continue
            if region and not region(x / im.width, y / im.height):
                continue
            h, s, v = colorsys.rgb_to_hsv(r / 255, g / 255, b / 255)
            if select and not select(h, s, v):
                continue
            s2 = s if sat is None else min(1.0, s * sat)
            r2, g2, b2 = colorsys.hsv_to_rgb(to_hue, s2, min(1.0, v * val))
            px[x, y] = (int(r2 * 255), int(g2 * 255), int(b2 * 255), a)
    return im


def vertical_gradient(w, h, top, bottom):
    top, bottom = rgba(top), rgba(bottom)
    col = Image.new("RGBA", (1, h))
    for y in range(h):
        t = y / max(1, h - 1)
        col.putpixel((0, y), tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(4)))
    return col.resize((w, h))


def save(im, path, opaque=False):
    """Saves a PNG without metadata: RGB when the picture is fully opaque (or asked to be)."""
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    if im.mode == "RGBA" and (opaque or im.getchannel("A").getextrema()[0] == 255):
        im = im.convert("RGB")
    im.save(path, "PNG", compress_level=9)
