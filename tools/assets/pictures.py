"""Picture recipes: every item picture, letter, numeral, button, panel and frame of the game.

A recipe is a dict whose "draw" key names one of the functions registered below; the other keys
are its parameters. Sizes follow the places and scales the screens use them at (design window
746 x 1024, frame 768 wide)."""

import math
import random

from PIL import Image, ImageDraw, ImageFilter

import pic_lib as P

DRAWERS = {}

# Pictures shown inside a bubble are stretched 1.2 : 0.9 by the scenes; they are pre-squashed a
# little so that they look round both there and where they are shown unstretched.
BUBBLE_SQUASH = 0.87
RAINBOW = ["#ff3b30", "#ff9500", "#f7c600", "#34c759", "#00a7e1", "#5856d6", "#af52de", "#ff2d87"]


def drawer(name):
    def reg(fn):
        DRAWERS[name] = fn
        return fn
    return reg


def render(recipe):
    return DRAWERS[recipe["draw"]](**{k: v for k, v in recipe.items() if k != "draw"})


def squash(im, k=BUBBLE_SQUASH):
    w = max(1, round(im.width * k))
    small = im.resize((w, im.height), Image.LANCZOS)
    out = P.canvas(im.width, im.height)
    out.paste(small, ((im.width - w) // 2, 0), small)
    return out


def framed(content, size, squashed=False, outline=5):
    """Centres a picture on a transparent square canvas with a white sticker outline."""
    pic = P.sticker(content, outline) if outline else content
    pic = P.fit(pic, size - 6, size - 6)
    out = P.paste_center(P.canvas(size, size), pic)
    return squash(out) if squashed else out


# --- Item pictures ------------------------------------------------------------------------------

@drawer("item")
def item(visual, size, squashed=False):
    """An Item's picture from its visual (emoji, tinted emoji or drawing)."""
    inner = size - 16
    if "emoji" in visual:
        content = P.emoji(visual["emoji"], inner)
    else:
        params = {k: v for k, v in visual.items() if k != "draw"}
        content = ITEM_DRAWINGS[visual["draw"]](inner, **params)
    return framed(content, size, squashed)


@drawer("glyph")
def glyph(text, size, color, squashed=False):
    """A letter or numeral in the rounded literacy font, outlined in white."""
    im = P.outlined_text(text, int(size * 0.95), color, stroke=max(5, size // 22))
    return framed(im, size, squashed, outline=0)


def _paint(size, color):
    p = P.Pen(size, size)
    c = P.rgba(color)
    edge = P.darker(c, 0.6) if sum(c[:3]) > 200 else (90, 90, 90, 255)
    if sum(c[:3]) > 700:
        edge = (150, 150, 160, 255)
    rnd = random.Random(sum(c[:3]))
    s = size
    blob = [(s * 0.5, s * 0.52, s * 0.34)]
    for i in range(9):
        a = i * 2 * math.pi / 9 + rnd.uniform(-0.2, 0.2)
        d = s * rnd.uniform(0.25, 0.33)
        blob.append((s * 0.5 + d * math.cos(a), s * 0.52 + d * math.sin(a), s * rnd.uniform(0.07, 0.11)))
    drops = [(s * 0.12, s * 0.2, s * 0.05), (s * 0.88, s * 0.8, s * 0.045), (s * 0.85, s * 0.18, s * 0.035)]
    for x, y, r in blob + drops:
        p.circle(x, y, r + 3, fill=edge)
    for x, y, r in blob + drops:
        p.circle(x, y, r, fill=c)
    shine = P.Pen(size, size)
    shine.ellipse((s * 0.3, s * 0.3, s * 0.46, s * 0.4), fill=(255, 255, 255, 150))
    p.layer(shine)
    return P.crop_to_content(p.done())


def _shape(size, shape, color):
    s = size
    c = P.rgba(color)
    edge = P.darker(c, 0.6)
    p = P.Pen(s, s)
    m = s * 0.08
    if shape == "circle":
        p.circle(s / 2, s / 2, s / 2 - m, fill=c, outline=edge, width=s * 0.04)
    elif shape == "oval":
        p.ellipse((m, s * 0.22, s - m, s * 0.78), fill=c, outline=edge, width=s * 0.04)
    elif shape == "square":
        p.rect((s * 0.14, s * 0.14, s * 0.86, s * 0.86), fill=c, outline=edge, width=s * 0.04, radius=s * 0.05)
    elif shape == "rectangle":
        p.rect((m, s * 0.26, s - m, s * 0.74), fill=c, outline=edge, width=s * 0.04, radius=s * 0.04)
    else:
        if shape == "diamond":
            pts = [(s / 2, m), (s * 0.8, s / 2), (s / 2, s - m), (s * 0.2, s / 2)]
        elif shape == "triangle":
            pts = [(s / 2, s * 0.1), (s - m, s * 0.86), (m, s * 0.86)]
        elif shape == "hexagon":
            pts = P.regular_points(s / 2, s / 2, s / 2 - m, 6, rot=0)
        elif shape == "pentagon":
            pts = P.regular_points(s / 2, s * 0.53, s / 2 - m, 5)
        elif shape == "star":
            pts = P.star_points(s / 2, s * 0.54, s / 2 - m / 2, s * 0.21)
        elif shape == "heart":
            pts = []
            for i in range(60):
                t = i / 60 * 2 * math.pi
                x = 16 * math.sin(t) ** 3
                y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
                pts.append((s / 2 + x * s / 37, s * 0.46 - y * s / 37))
        p.polygon(pts, fill=c, outline=edge, width=s * 0.04)
    shine = P.Pen(s, s)
    shine.ellipse((s * 0.3, s * 0.3, s * 0.45, s * 0.38), fill=(255, 255, 255, 140))
    p.layer(shine)
    return P.crop_to_content(p.done())


def _blocks(size):
    s = size
    p = P.Pen(s, s)

    def cube(x, y, w, color, letter):
        c = P.rgba(color)
        d = w * 0.3
        p.polygon([(x, y), (x + w, y), (x + w + d, y - d), (x + d, y - d)], fill=P.lighter(c, 0.3))
        p.polygon([(x + w, y), (x + w + d, y - d), (x + w + d, y + w - d), (x + w, y + w)], fill=P.darker(c, 0.75))
        p.rect((x, y, x + w, y + w), fill=c, outline=P.darker(c, 0.55), width=2)
        tmp = P.Pen(s, s)
        tmp.d.text(((x + w / 2) * P.SS, (y + w / 2) * P.SS), letter, font=P.font(P.ROUND_FONT, int(w * 0.75 * P.SS)),
                   fill=(255, 255, 255, 255), anchor="mm")
        p.layer(tmp)

    w = s * 0.36
    cube(s * 0.06, s * 0.56, w, "#ff3b30", "A")
    cube(s * 0.46, s * 0.56, w, "#1e88e5", "B")
    cube(s * 0.26, s * 0.56 - w - s * 0.02, w, "#f7c600", "C")
    return P.crop_to_content(p.done())


def _xylophone(size):
    s = size
    p = P.Pen(s, s)
    p.line([(s * 0.1, s * 0.3), (s * 0.9, s * 0.42)], "#8d5a2b", s * 0.05)
    p.line([(s * 0.1, s * 0.7), (s * 0.9, s * 0.58)], "#8d5a2b", s * 0.05)
    n = 7
    for i in range(n):
        x = s * (0.14 + i * 0.105)
        h = s * (0.5 - i * 0.035)
        cy = s * 0.5
        c = P.rgba(RAINBOW[i % len(RAINBOW)])
        p.rect((x, cy - h / 2, x + s * 0.085, cy + h / 2), fill=c, outline=P.darker(c), width=2, radius=s * 0.02)
        p.circle(x + s * 0.042, cy - h / 2 + s * 0.04, s * 0.012, fill=(255, 255, 255, 220))
        p.circle(x + s * 0.042, cy + h / 2 - s * 0.04, s * 0.012, fill=(255, 255, 255, 220))
    p.line([(s * 0.55, s * 0.95), (s * 0.78, s * 0.2)], "#c49a6c", s * 0.03)
    p.circle(s * 0.78, s * 0.2, s * 0.05, fill="#e53935")
    p.line([(s * 0.7, s * 0.97), (s * 0.95, s * 0.3)], "#c49a6c", s * 0.03)
    p.circle(s * 0.95, s * 0.3, s * 0.05, fill="#1e88e5")
    return P.crop_to_content(p.done())


def _pinwheel(size):
    s = size
    p = P.Pen(s, s)
    p.line([(s * 0.5, s * 0.45), (s * 0.52, s * 0.98)], "#8d5a2b", s * 0.045)
    cx, cy, r = s * 0.5, s * 0.42, s * 0.38
    colors = ["#ff3b30", "#f7c600", "#34c759", "#1e88e5"]
    for i in range(4):
        a = math.radians(i * 90 - 45)
        tip = (cx + r * math.cos(a), cy + r * math.sin(a))
        side = (cx + r * 0.7 * math.cos(a + math.radians(55)), cy + r * 0.7 * math.sin(a + math.radians(55)))
        c = P.rgba(colors[i])
        p.polygon([(cx, cy), tip, side], fill=c, outline=P.darker(c), width=2)
    p.circle(cx, cy, s * 0.05, fill="#ffffff", outline="#888888", width=2)
    return P.crop_to_content(p.done())


def _rocking_horse(size):
    s = size
    horse = P.emoji("🐎", int(s * 0.8))
    horse = horse.transpose(Image.FLIP_LEFT_RIGHT)
    p = P.Pen(s, s)
    pts = [(s * 0.05 + i * s * 0.9 / 30, s * 0.78 + s * 0.12 * math.sin(math.pi * i / 30)) for i in range(31)]
    p.line(pts, "#a0522d", s * 0.07)
    p.line([(s * 0.3, s * 0.62), (s * 0.28, s * 0.86)], "#a0522d", s * 0.045)
    p.line([(s * 0.68, s * 0.62), (s * 0.7, s * 0.86)], "#a0522d", s * 0.045)
    base = p.done()
    out = P.canvas(s, s)
    out.paste(horse, ((s - horse.width) // 2, int(s * 0.02)), horse)
    return P.crop_to_content(Image.alpha_composite(base, out))


def _weasel(size):
    im = P.emoji("🦦", size)
    return P.hue_shift(im, 0.07, sat=1.35, val=1.1, select=lambda h, s, v: s > 0.2 and v < 0.95)


def _walrus(size):
    s = size
    seal = P.emoji("🦭", s)
    seal = P.hue_shift(seal, 0.07, sat=2.2, val=0.85, select=lambda h, s_, v: v > 0.3)
    p = P.Pen(seal.width, seal.height)
    w, h = seal.width, seal.height
    # tusks and whisker pad under the seal's snout (its head is on the left)
    p.polygon([(w * 0.2, h * 0.42), (w * 0.245, h * 0.42), (w * 0.235, h * 0.72)], fill="#fffaf0", outline="#b0a080", width=1.5)
    p.polygon([(w * 0.28, h * 0.43), (w * 0.325, h * 0.43), (w * 0.305, h * 0.73)], fill="#fffaf0", outline="#b0a080", width=1.5)
    p.ellipse((w * 0.17, h * 0.33, w * 0.35, h * 0.45), fill="#c08a5a")
    p.circle(w * 0.2, h * 0.3, w * 0.02, fill="#3a2a20")
    return Image.alpha_composite(seal, p.done())


def _quail(size):
    bird = P.emoji("🐦", size)
    bird = P.hue_shift(bird, 0.08, sat=0.8, val=0.85, select=lambda h, s, v: s > 0.25 and 0.45 < h < 0.75)
    w, h = bird.width, bird.height
    top = P.canvas(w, h + 10)
    top.paste(bird, (0, 10), bird)
    p = P.Pen(w, h + 10)
    # the quail's head plume and the white spots of its breast
    p.line([(w * 0.33, h * 0.14 + 10), (w * 0.3, 6), (w * 0.22, 8)], "#3a2a20", max(2, w * 0.03))
    p.circle(w * 0.22, 8, w * 0.035, fill="#3a2a20")
    for i in range(5):
        p.circle(w * (0.45 + 0.08 * i), h * (0.55 + 0.03 * (i % 2)) + 10, w * 0.015, fill=(255, 255, 255, 200))
    return P.crop_to_content(Image.alpha_composite(top, p.done()))


def _dragon_fruit(size):
    s = size
    p = P.Pen(s, s)
    pink, green = P.rgba("#ff2f92"), P.rgba("#7ccf3a")
    for i in range(7):
        a = math.radians(-90 + i * 52)
        x, y = s / 2 + s * 0.34 * math.cos(a), s * 0.55 + s * 0.38 * math.sin(a)
        p.polygon([(x - s * 0.06, y), (x + s * 0.06, y), (x + s * 0.12 * math.cos(a), y + s * 0.14 * math.sin(a) - s * 0.04)], fill=green)
    p.ellipse((s * 0.16, s * 0.14, s * 0.84, s * 0.96), fill=pink, outline=P.darker(pink), width=3)
    for i in range(8):
        a = math.radians(i * 45 + 20)
        x, y = s / 2 + s * 0.22 * math.cos(a), s * 0.55 + s * 0.28 * math.sin(a)
        p.polygon([(x - s * 0.05, y + s * 0.03), (x + s * 0.05, y + s * 0.03), (x + s * 0.06, y - s * 0.08)], fill=green, outline=P.darker(green), width=1.5)
    p.polygon([(s * 0.4, s * 0.16), (s * 0.5, s * 0.0 + 2), (s * 0.6, s * 0.16)], fill=green)
    shine = P.Pen(s, s)
    shine.ellipse((s * 0.3, s * 0.3, s * 0.42, s * 0.45), fill=(255, 255, 255, 110))
    p.layer(shine)
    return P.crop_to_content(p.done())


def _papaya(size):
    s = size
    p = P.Pen(s, s)
    p.ellipse((s * 0.05, s * 0.2, s * 0.95, s * 0.8), fill="#8cc63f", outline="#5b8a2a", width=3)
    p.ellipse((s * 0.1, s * 0.25, s * 0.9, s * 0.75), fill="#ff8c1a")
    p.ellipse((s * 0.3, s * 0.38, s * 0.7, s * 0.62), fill="#ffb866")
    rnd = random.Random(7)
    for _ in range(16):
        x, y = rnd.uniform(0.36, 0.64), rnd.uniform(0.42, 0.58)
        p.circle(s * x, s * y, s * 0.028, fill="#2b1a10")
    return P.crop_to_content(p.done())


def _raspberry(size):
    im = P.emoji("🫐", size)
    return P.hue_shift(im, 0.955, sat=1.2, val=1.15, select=lambda h, s, v: s > 0.15)


def _star_fruit(size):
    s = size
    p = P.Pen(s, s)
    pts = P.star_points(s / 2, s * 0.53, s * 0.47, s * 0.25)
    p.polygon(pts, fill="#f5d63d", outline="#b89a10", width=4)
    p.polygon(P.star_points(s / 2, s * 0.53, s * 0.3, s * 0.15), fill="#fbe98a")
    for x, y in P.star_points(s / 2, s * 0.53, s * 0.12, s * 0.08)[::2]:
        p.circle(x, y, s * 0.02, fill="#8a6a10")
    return P.crop_to_content(p.done())


def _cauliflower(size):
    im = P.emoji("🥦", size)
    # The florets are the darker greens; the stem and leaves keep their lighter green.
    return P.hue_shift(im, 0.13, sat=0.25, val=1.6, select=lambda h, s, v: s > 0.2 and v < 0.66)


def _purple_cabbage(size):
    im = P.emoji("🥬", size)
    return P.hue_shift(im, 0.8, sat=1.1, val=0.85, select=lambda h, s, v: s > 0.12)


def _red_pepper(size):
    im = P.emoji("🫑", size)
    return P.hue_shift(im, 0.0, sat=1.2, val=1.05, select=lambda h, s, v: s > 0.2,
                       region=lambda x, y: y > 0.22)


def _shapes_trio(size):
    s = size
    out = P.canvas(s, s)
    for shape, color, cx, cy in (("star", "#ffcc00", 0.3, 0.32), ("circle", "#ff4d4d", 0.72, 0.34),
                                 ("triangle", "#2f8cff", 0.5, 0.72)):
        im = P.fit(_shape(s // 2, shape, color), int(s * 0.5), int(s * 0.5))
        out = P.paste_center(out, im, s * cx, s * cy)
    return P.crop_to_content(out)


ITEM_DRAWINGS = {
    "paint": _paint, "shape": _shape, "blocks": lambda s: _blocks(s), "xylophone": _xylophone,
    "pinwheel": _pinwheel, "rocking_horse": _rocking_horse, "weasel": _weasel, "walrus": _walrus,
    "quail": _quail, "dragon_fruit": _dragon_fruit, "papaya": _papaya, "raspberry": _raspberry,
    "star_fruit": _star_fruit, "cauliflower": _cauliflower, "purple_cabbage": _purple_cabbage,
    "red_pepper": _red_pepper, "shapes_trio": _shapes_trio,
}


# --- Bubbles, clouds, shadows -------------------------------------------------------------------

def bubble_image(w, h, tint=(120, 200, 255), squashed=False):
    """A soap bubble: a clear body, a rainbow-tinted rim and two highlights."""
    p = P.Pen(w, h)
    r = min(w, h) / 2 - 3
    cx, cy = w / 2, h / 2
    body = P.Pen(w, h)
    body.circle(cx, cy, r, fill=tint + (40,))
    p.layer(body)
    for i, col in enumerate(["#7fd3ff", "#b78cff", "#ff9ad5", "#fff07a"]):
        ring = P.Pen(w, h)
        a0 = i * 90
        ring.d.arc(((cx - r) * P.SS, (cy - r) * P.SS, (cx + r) * P.SS, (cy + r) * P.SS), a0, a0 + 100,
                   fill=P.rgba(col, 200), width=int(max(3, r * 0.07) * P.SS))
        p.layer(ring)
    rim = P.Pen(w, h)
    rim.circle(cx, cy, r, outline=(255, 255, 255, 200), width=max(2, r * 0.025))
    p.layer(rim)
    hi = P.Pen(w, h)
    hi.ellipse((cx - r * 0.62, cy - r * 0.7, cx - r * 0.18, cy - r * 0.38), fill=(255, 255, 255, 210))
    hi.circle(cx + r * 0.5, cy + r * 0.52, r * 0.08, fill=(255, 255, 255, 170))
    p.layer(hi)
    im = p.done()
    return squash(im) if squashed else im


@drawer("bubble")
def bubble(w, h, tint=(120, 200, 255), squashed=False):
    return bubble_image(w, h, tuple(tint), squashed)


def cloud_image(w, h, color=(255, 255, 255), alpha=255, outline=None):
    p = P.Pen(w, h)
    puffs = [(0.25, 0.62, 0.22), (0.45, 0.45, 0.3), (0.68, 0.5, 0.26), (0.82, 0.66, 0.17), (0.5, 0.7, 0.25)]
    c = tuple(color) + (alpha,)
    if outline:
        for x, y, r in puffs:
            p.circle(w * x, h * y, h * r + 3, fill=outline)
    for x, y, r in puffs:
        p.circle(w * x, h * y, h * r, fill=c)
    p.rect((w * 0.22, h * 0.62, w * 0.85, h * 0.88), fill=c, radius=h * 0.12)
    return p.done()


@drawer("cloud")
def cloud(w, h, color=(255, 255, 255), alpha=255, blur=0):
    im = cloud_image(w, h, tuple(color), alpha)
    return im.filter(ImageFilter.GaussianBlur(blur)) if blur else im


@drawer("think_cloud")
def think_cloud(w, h):
    main = cloud_image(int(w * 0.95), int(h * 0.8), outline=(150, 190, 230, 255))
    out = P.canvas(w, h)
    out.paste(main, (int(w * 0.05), 0), main)
    p = P.Pen(w, h)
    for x, y, r in ((0.12, 0.86, 0.055), (0.04, 0.95, 0.035)):
        p.circle(w * x, h * y, h * r + 2, fill=(150, 190, 230, 255))
        p.circle(w * x, h * y, h * r, fill=(255, 255, 255, 255))
    return Image.alpha_composite(out, p.done())


@drawer("shadow")
def shadow(w, h, alpha=110):
    im = P.canvas(w, h)
    d = ImageDraw.Draw(im)
    d.ellipse((w * 0.08, h * 0.15, w * 0.92, h * 0.85), fill=(20, 30, 10, alpha))
    return im.filter(ImageFilter.GaussianBlur(h * 0.12))


# --- Buttons and icons --------------------------------------------------------------------------

def round_button(size, color, icon=None, icon_scale=0.6, ring="#ffffff", dim=False):
    """A glossy round button with an emoji or a drawn icon on it."""
    s = size
    c = P.rgba(color)
    if dim:
        c = (170, 170, 175, 255)
    p = P.Pen(s, s)
    p.circle(s / 2, s / 2 + s * 0.03, s / 2 - 2, fill=P.darker(c, 0.55))
    p.circle(s / 2, s / 2, s / 2 - 3, fill=ring)
    p.circle(s / 2, s / 2, s / 2 - 3 - s * 0.06, fill=c)
    gloss = P.Pen(s, s)
    gloss.ellipse((s * 0.2, s * 0.12, s * 0.8, s * 0.45), fill=(255, 255, 255, 70))
    p.layer(gloss)
    im = p.done()
    if icon is not None:
        ic = icon if isinstance(icon, Image.Image) else P.emoji(icon, int(s * icon_scale))
        if dim:
            ic = ic.convert("LA").convert("RGBA")
        im = P.paste_center(im, P.fit(ic, int(s * icon_scale), int(s * icon_scale)))
    return im


def arrow_icon(size, direction="right", color="#ffffff"):
    s = size
    p = P.Pen(s, s)
    pts = [(s * 0.2, s * 0.38), (s * 0.52, s * 0.38), (s * 0.52, s * 0.16), (s * 0.86, s * 0.5),
           (s * 0.52, s * 0.84), (s * 0.52, s * 0.62), (s * 0.2, s * 0.62)]
    p.polygon(pts, fill=color, outline=(60, 60, 60, 120), width=s * 0.02)
    im = p.done()
    return im.transpose(Image.FLIP_LEFT_RIGHT) if direction == "left" else im


def play_icon(size):
    s = size
    p = P.Pen(s, s)
    p.polygon([(s * 0.3, s * 0.18), (s * 0.85, s * 0.5), (s * 0.3, s * 0.82)], fill="#ffffff",
              outline="#ffffff", width=s * 0.08)
    return p.done()


def slash(im, color="#e53935"):
    s = im.width
    p = P.Pen(s, im.height)
    p.line([(s * 0.2, im.height * 0.2), (s * 0.8, im.height * 0.8)], "#ffffff", s * 0.14)
    p.line([(s * 0.2, im.height * 0.2), (s * 0.8, im.height * 0.8)], color, s * 0.09)
    return Image.alpha_composite(im, p.done())


def check_icon(size):
    s = size
    p = P.Pen(s, s)
    p.line([(s * 0.2, s * 0.52), (s * 0.42, s * 0.74), (s * 0.8, s * 0.28)], "#ffffff", s * 0.14)
    return p.done()


def cross_icon(size):
    s = size
    p = P.Pen(s, s)
    p.line([(s * 0.25, s * 0.25), (s * 0.75, s * 0.75)], "#ffffff", s * 0.14)
    p.line([(s * 0.75, s * 0.25), (s * 0.25, s * 0.75)], "#ffffff", s * 0.14)
    return p.done()


ICONS = {
    "play": lambda s: play_icon(s), "next": lambda s: arrow_icon(s, "right"),
    "previous": lambda s: arrow_icon(s, "left"), "back": lambda s: arrow_icon(s, "left"),
    "check": check_icon, "cross": cross_icon,
}


@drawer("button")
def button(size, color, icon=None, emoji=None, icon_scale=0.6, off=False, dim=False):
    ic = None
    if icon:
        ic = ICONS[icon](size)
    elif emoji:
        ic = P.emoji(emoji, int(size * icon_scale))
    im = round_button(size, color, ic, icon_scale if emoji else 0.95 if icon else icon_scale, dim=dim)
    return slash(im) if off else im


@drawer("flower")
def flower(size, lit):
    s = size
    p = P.Pen(s, s)
    petal = P.rgba("#ff5fa2" if lit else "#d9d9de")
    edge = P.darker(petal, 0.7)
    for i in range(6):
        a = math.radians(i * 60)
        x, y = s / 2 + s * 0.26 * math.cos(a), s / 2 + s * 0.26 * math.sin(a)
        p.circle(x, y, s * 0.19 + 1.5, fill=edge)
    for i in range(6):
        a = math.radians(i * 60)
        x, y = s / 2 + s * 0.26 * math.cos(a), s / 2 + s * 0.26 * math.sin(a)
        p.circle(x, y, s * 0.19, fill=petal)
    p.circle(s / 2, s / 2, s * 0.17, fill="#ffd21f" if lit else "#bdbdc2", outline="#e0a000" if lit else "#9a9aa0", width=1.5)
    return p.done()


@drawer("plate")
def plate(w, h, color, border="#ffffff", radius=None, stripe=None):
    """A rounded panel: a coloured board with a white border and a soft inner highlight."""
    p = P.Pen(w, h)
    c = P.rgba(color)
    r = radius if radius is not None else min(w, h) * 0.28
    p.rect((2, 5, w - 2, h - 1), fill=P.darker(c, 0.6), radius=r)
    p.rect((2, 2, w - 2, h - 5), fill=border, radius=r)
    inset = max(4, min(w, h) * 0.06)
    p.rect((2 + inset, 2 + inset, w - 2 - inset, h - 5 - inset), fill=c, radius=max(2, r - inset))
    hi = P.Pen(w, h)
    hi.rect((2 + inset * 2, 2 + inset * 1.5, w - 2 - inset * 2, h * 0.42), fill=(255, 255, 255, 55), radius=max(2, r - inset * 2))
    p.layer(hi)
    if stripe:
        st = P.Pen(w, h)
        st.rect((2 + inset, h * 0.62, w - 2 - inset, h - 5 - inset), fill=P.rgba(stripe), radius=max(2, r - inset))
        p.layer(st)
    return p.done()


@drawer("score_frame")
def score_frame(w, h, gold):
    if not gold:
        return bubble_image(w, h, (150, 220, 255))
    p = P.Pen(w, h)
    cx, cy, r = w / 2, h / 2, min(w, h) / 2 - 4
    p.circle(cx, cy, r, fill="#b8860b")
    p.circle(cx, cy, r - 5, fill="#ffd700")
    p.circle(cx, cy, r - 14, fill="#fff3b0")
    for x, y in P.regular_points(cx, cy, r - 9, 12):
        p.circle(x, y, 3, fill="#fff8dc")
    return p.done()


@drawer("character_picture")
def character_picture(size, emoji=None, squashed=False):
    if emoji is None:  # an empty score cell: a faint paw print
        im = P.emoji("🐾", int(size * 0.7))
        im = im.convert("LA").convert("RGBA")
        im.putalpha(im.getchannel("A").point(lambda a: a * 90 // 255))
        return P.paste_center(P.canvas(size, size), im)
    return framed(P.emoji(emoji, size - 16), size, squashed)


@drawer("tile")
def tile(size, icon, color):
    """A category tile: a rounded card in the Category's colour with its picture on it."""
    im = plate(size, size, color, radius=size * 0.22)
    inner = int(size * 0.72)
    if "text" in icon:
        ic = P.outlined_text(icon["text"], int(size * 0.4), "#ffffff", outline=P.darker(color, 0.55),
                             font_path=P.LETTER_FONT)
    elif "emoji" in icon:
        ic = P.sticker(P.emoji(icon["emoji"], inner), 3)
    else:
        ic = ITEM_DRAWINGS[icon["draw"]](inner)
    return P.paste_center(im, P.fit(ic, inner, inner), size / 2, size * 0.48)


@drawer("title")
def title(w, h, text):
    """The game's title: bouncy letters in rainbow colours with an outline, tilted in turn."""
    letters = []
    for i, ch in enumerate(text):
        im = P.outlined_text(ch, int(h * 0.7), RAINBOW[i % len(RAINBOW)], stroke=int(h * 0.05),
                             font_path=P.ROUND_FONT, fatten=int(h * 0.035))
        letters.append(im.rotate(-5 if i % 2 else 5, resample=Image.BICUBIC, expand=True))
    overlap = h * 0.06
    total = sum(im.width for im in letters) - overlap * (len(letters) - 1)
    tallest = max(im.height for im in letters)
    k = min((w - 16) / total, (h * 0.9) / tallest)
    out = P.canvas(w, h)
    x = (w - total * k) / 2
    for i, im in enumerate(letters):
        im = im.resize((max(1, int(im.width * k)), max(1, int(im.height * k))), Image.LANCZOS)
        y = h / 2 + (-h * 0.05 if i % 2 else h * 0.05)
        out = P.paste_center(out, im, x + im.width / 2, y)
        x += im.width - overlap * k
    return out


@drawer("gear")
def gear(size, color="#8e99a8"):
    s = size
    p = P.Pen(s, s)
    c = P.rgba(color)
    for i in range(8):
        a = math.radians(i * 45)
        x, y = s / 2 + s * 0.38 * math.cos(a), s / 2 + s * 0.38 * math.sin(a)
        p.circle(x, y, s * 0.1, fill=P.darker(c, 0.8))
    p.circle(s / 2, s / 2, s * 0.36, fill=c, outline=P.darker(c, 0.6), width=3)
    p.circle(s / 2, s / 2, s * 0.13, fill="#ffffff", outline=P.darker(c, 0.6), width=3)
    return p.done()
