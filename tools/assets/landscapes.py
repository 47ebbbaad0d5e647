"""Landscapes: the six themes of the mode scenes (each a sky and three layers that stack: far
hills, middle ground, foreground) and the full-screen backgrounds of the other screens.

Every layer is 768 x 1024, the design frame, so the scenes can place it at the window centre at
design scale. Skies are opaque (saved as RGB); the other layers are transparent above their
ridge line. Shapes are seeded per theme and layer, so the pictures are the same on every run."""

import math
import random

from PIL import Image, ImageDraw, ImageFilter

import pic_lib as P
import pictures

W, H = 768, 1024
S = 2  # supersampling of the big layers

THEMES = {
    1: dict(sky=("#6ec6ff", "#dff4ff"), far="#9bd68a", mid="#5fbf5a", front="#3fa246", deco="meadow"),
    2: dict(sky=("#ff9e80", "#ffe6b8"), far="#d79bc4", mid="#b86d9e", front="#8fbf4a", deco="sunset"),
    3: dict(sky=("#74d2ff", "#e8fbff"), far="#2ea3f2", mid="#f5d58c", front="#f0c36a", deco="sea"),
    4: dict(sky=("#8fdcff", "#e6fbff"), far="#4f9d69", mid="#3c8d4f", front="#58b54a", deco="forest"),
    5: dict(sky=("#ffc27a", "#fff3d6"), far="#e39a5f", mid="#f0c070", front="#e8b35a", deco="desert"),
    6: dict(sky=("#9cc9ff", "#f0f7ff"), far="#dfeaf7", mid="#f4f8fc", front="#ffffff", deco="snow"),
}


def ridge(rnd, base, amp, waves=4):
    parts = [(rnd.uniform(0.5, 1.0) * amp, rnd.uniform(1.0, 3.0 + i), rnd.uniform(0, 6.28)) for i in range(waves)]
    return lambda x: base + sum(a * math.sin(f * x / W * math.pi + p) for a, f, p in parts) / waves * 2


def filled_ridge(color, fn, outline=None):
    im = P.canvas(W * S, H * S)
    d = ImageDraw.Draw(im)
    pts = [(x * S, fn(x) * S) for x in range(0, W + 8, 8)]
    d.polygon(pts + [(W * S, H * S), (0, H * S)], fill=P.rgba(color))
    if outline:
        d.line(pts, fill=P.rgba(outline), width=3 * S)
    return im


def down(im):
    return im.resize((W, H), Image.LANCZOS)


def shade(color, k):
    return P.lighter(color, k) if k > 0 else P.darker(color, 1 + k)


def sky(top, bottom, rnd=None, clouds=0):
    im = P.vertical_gradient(W, H, top, bottom)
    if clouds:
        for i in range(clouds):
            c = pictures.cloud_image(rnd.randint(120, 200), rnd.randint(60, 90), alpha=120)
            im.paste(c, (rnd.randint(0, W - 150), rnd.randint(40, 420)), c)
    return im


def tree(d, x, y, size, leaf, trunk="#8d5a2b"):
    d.rectangle(((x - size * 0.12) * S, (y - size * 0.9) * S, (x + size * 0.12) * S, y * S), fill=P.rgba(trunk))
    for dx, dy, r in ((0, -1.3, 0.6), (-0.45, -1.0, 0.45), (0.45, -1.0, 0.45)):
        cx, cy, rr = x + dx * size, y + dy * size, r * size
        d.ellipse(((cx - rr) * S, (cy - rr) * S, (cx + rr) * S, (cy + rr) * S), fill=P.rgba(leaf))
    hx, hy, hr = x - size * 0.2, y - size * 1.5, size * 0.18
    d.ellipse(((hx - hr) * S, (hy - hr) * S, (hx + hr) * S, (hy + hr) * S), fill=P.lighter(leaf, 0.25))


def pine(d, x, y, size, leaf, snow=False):
    d.rectangle(((x - size * 0.08) * S, (y - size * 0.3) * S, (x + size * 0.08) * S, y * S), fill=P.rgba("#7a4a24"))
    for i in range(3):
        w, top, bot = size * (0.55 - i * 0.12), y - size * (0.9 + i * 0.45), y - size * (0.25 + i * 0.45)
        d.polygon([(x * S, top * S), ((x + w) * S, bot * S), ((x - w) * S, bot * S)], fill=P.rgba(leaf))
        if snow:
            d.polygon([(x * S, top * S), ((x + w * 0.4) * S, (top + (bot - top) * 0.4) * S),
                       ((x - w * 0.4) * S, (top + (bot - top) * 0.4) * S)], fill=(255, 255, 255, 255))


def flowers(d, rnd, fn, n, y_from, y_to, colors):
    for _ in range(n):
        x = rnd.uniform(10, W - 10)
        y = rnd.uniform(max(fn(x) + 10, y_from), y_to)
        c = P.rgba(rnd.choice(colors))
        r = rnd.uniform(4, 7)
        for i in range(5):
            a = i * 2 * math.pi / 5
            px, py = x + r * math.cos(a), y + r * math.sin(a)
            d.ellipse(((px - r * 0.7) * S, (py - r * 0.7) * S, (px + r * 0.7) * S, (py + r * 0.7) * S), fill=c)
        d.ellipse(((x - r * 0.5) * S, (y - r * 0.5) * S, (x + r * 0.5) * S, (y + r * 0.5) * S), fill=(255, 220, 60, 255))


def grass_tufts(d, rnd, fn, n, color):
    c = P.rgba(color)
    for _ in range(n):
        x = rnd.uniform(0, W)
        y = fn(x) + rnd.uniform(2, 12)
        for k in (-1, 0, 1):
            d.line([(x * S, y * S), ((x + k * 6) * S, (y - rnd.uniform(10, 18)) * S)], fill=c, width=3 * S)


def theme_layer(theme, layer):
    t = THEMES[theme]
    rnd = random.Random(theme * 100 + sum(map(ord, layer)))
    deco = t["deco"]
    if layer == "back_1":
        im = sky(*t["sky"], rnd=rnd, clouds=3)
        if deco == "sunset":
            g = P.canvas(W, H)
            ImageDraw.Draw(g).ellipse((460, 380, 700, 620), fill=(255, 240, 150, 160))
            im = Image.alpha_composite(im, g.filter(ImageFilter.GaussianBlur(30)))
        return im
    if layer in ("back_2", "back_2_v2"):
        if deco == "sea":
            im = P.canvas(W * S, H * S)
            d = ImageDraw.Draw(im)
            d.rectangle((0, 560 * S, W * S, H * S), fill=P.rgba(t["far"]))
            for i in range(9):
                y = 580 + i * 30
                d.line([(x * S, (y + 5 * math.sin(x / 30 + i)) * S) for x in range(0, W + 10, 10)],
                       fill=(255, 255, 255, 140), width=3 * S)
            return down(im)
        base = 560 if layer == "back_2" else 520
        fn = ridge(rnd, base, 90 if deco in ("desert", "snow") else 60)
        im = filled_ridge(t["far"], fn)
        d = ImageDraw.Draw(im)
        if deco == "snow":
            for x in range(60, W, 190):
                top = fn(x) - 140
                d.polygon([(x * S, top * S), ((x + 120) * S, (top + 200) * S), ((x - 120) * S, (top + 200) * S)], fill=P.rgba("#c9d9ee"))
                d.polygon([(x * S, top * S), ((x + 40) * S, (top + 66) * S), ((x - 40) * S, (top + 66) * S)], fill=(255, 255, 255, 255))
        elif deco == "desert":
            for x, half in ((150, 80), (520, 100)):   # flat-topped mesas
                top = fn(x) - 90
                d.polygon([((x - half * 0.6) * S, top * S), ((x + half * 0.6) * S, top * S),
                           ((x + half) * S, (top + 130) * S), ((x - half) * S, (top + 130) * S)],
                          fill=P.darker(t["far"], 0.85))
                d.rectangle(((x - half * 0.6) * S, top * S, (x + half * 0.6) * S, (top + 10) * S),
                            fill=P.lighter(t["far"], 0.2))
        elif deco == "forest":
            for x in range(0, W + 40, 46):
                pine(d, x, fn(x) + 30, rnd.uniform(90, 130), P.darker(t["far"], 0.85))
        elif layer == "back_2_v2":
            for x in range(40, W, 120):
                tree(d, x, fn(x) + 20, rnd.uniform(40, 60), P.darker(t["far"], 0.85))
        return down(im)
    if layer == "front_1":
        fn = ridge(rnd, 690, 45)
        im = filled_ridge(t["mid"], fn)
        d = ImageDraw.Draw(im)
        if deco == "meadow" or deco == "sunset":
            for x in (70, 690):
                tree(d, x, fn(x) + 30, 70, P.darker(t["mid"], 0.8) if deco == "meadow" else "#6fae3f")
            flowers(d, rnd, fn, 30, 700, 860, ["#ff6fa8", "#ffffff", "#ffd23f"])
        elif deco == "sea":
            for x in (80, 680):
                y = fn(x) + 20
                d.line([(x * S, y * S), ((x + 20) * S, (y - 160) * S)], fill=P.rgba("#9b6a3c"), width=14 * S)
                for a in range(0, 360, 60):
                    ex, ey = x + 20 + 80 * math.cos(math.radians(a)), y - 160 + 30 * math.sin(math.radians(a))
                    d.line([((x + 20) * S, (y - 160) * S), (ex * S, ey * S)], fill=P.rgba("#3fae49"), width=16 * S)
        elif deco == "forest":
            for x in range(20, W, 140):
                pine(d, x, fn(x) + 40, rnd.uniform(110, 150), P.darker(t["mid"], 0.8))
        elif deco == "desert":
            for x in (90, 660):
                y = fn(x) + 30
                c = P.rgba("#4caf50")
                d.rounded_rectangle(((x - 14) * S, (y - 130) * S, (x + 14) * S, y * S), radius=14 * S, fill=c)
                d.rounded_rectangle(((x - 50) * S, (y - 90) * S, (x - 30) * S, (y - 40) * S), radius=10 * S, fill=c)
                d.rectangle(((x - 50) * S, (y - 50) * S, x * S, (y - 36) * S), fill=c)
                d.rounded_rectangle(((x + 30) * S, (y - 110) * S, (x + 50) * S, (y - 60) * S), radius=10 * S, fill=c)
                d.rectangle((x * S, (y - 70) * S, (x + 50) * S, (y - 56) * S), fill=c)
        elif deco == "snow":
            for x in (60, 700):
                pine(d, x, fn(x) + 40, 130, "#2e7d4f", snow=True)
        return down(im)
    if layer == "front_2":
        fn = ridge(rnd, 905, 18)
        im = filled_ridge(t["front"], fn, outline=P.darker(t["front"], 0.85))
        d = ImageDraw.Draw(im)
        if deco in ("meadow", "sunset", "forest"):
            grass_tufts(d, rnd, fn, 60, P.darker(t["front"], 0.8))
            flowers(d, rnd, fn, 14, 915, 1010, ["#ff5252", "#ffeb3b", "#e040fb", "#ffffff"])
        elif deco in ("sea", "desert"):
            for _ in range(25):
                x, y = rnd.uniform(0, W), rnd.uniform(930, 1015)
                d.ellipse(((x - 3) * S, (y - 2) * S, (x + 3) * S, (y + 2) * S), fill=P.darker(t["front"], 0.8))
            if deco == "sea":
                for x, y, col in ((120, 975, "#ff7043"), (610, 990, "#ffca28")):
                    d.polygon([(a * S, b * S) for a, b in P.star_points(x, y, 22, 10)], fill=P.rgba(col))
        elif deco == "snow":
            for _ in range(30):
                x, y = rnd.uniform(0, W), rnd.uniform(930, 1015)
                d.ellipse(((x - 4) * S, (y - 2) * S, (x + 4) * S, (y + 2) * S), fill=P.rgba("#dbe8f5"))
        return down(im)
    raise ValueError(layer)


def scene_background(scene):
    rnd = random.Random(sum(map(ord, scene)))
    if scene == "main_bg":
        im = sky("#5ec0ff", "#e3f6ff", rnd, clouds=2)
        for layer, color, base, amp in (("far", "#a6dc8f", 560, 60), ("mid", "#74c765", 700, 40)):
            im = Image.alpha_composite(im, down(filled_ridge(color, ridge(rnd, base, amp))))
        big = P.canvas(W * S, H * S)
        d = ImageDraw.Draw(big)
        # the monkey's tree on the left
        d.rectangle((110 * S, 480 * S, 170 * S, 760 * S), fill=P.rgba("#8d5a2b"))
        d.line([(140 * S, 560 * S), (230 * S, 520 * S)], fill=P.rgba("#8d5a2b"), width=22 * S)
        for cx, cy, r in ((140, 420, 120), (60, 470, 80), (230, 460, 85), (150, 340, 80)):
            d.ellipse(((cx - r) * S, (cy - r) * S, (cx + r) * S, (cy + r) * S), fill=P.rgba("#3f9e45"))
        for cx, cy in ((100, 400), (200, 430), (150, 470), (80, 480)):
            d.ellipse(((cx - 10) * S, (cy - 10) * S, (cx + 10) * S, (cy + 10) * S), fill=P.rgba("#ff5252"))
        return Image.alpha_composite(im, down(big))
    if scene == "main_grass":
        w, h = W, 170
        im = P.canvas(w * S, h * S)
        d = ImageDraw.Draw(im)
        hill = ridge(rnd, 40, 14)

        # The grass dips on the right so the privacy link, which hangs just above the ground there
        # one layer below the grass, stays readable.
        def fn(x):
            dip = min(1.0, max(0.0, (x - 420) / 60))
            return hill(x) * (1 - dip) + max(hill(x), 74) * dip

        d.polygon([(x * S, fn(x) * S) for x in range(0, w + 8, 8)] + [(w * S, h * S), (0, h * S)], fill=P.rgba("#4caf50"))
        for _ in range(120):
            x = rnd.uniform(0, w)
            y = fn(x) + rnd.uniform(0, 20)
            for k in (-1, 0, 1):
                d.line([(x * S, (y + 8) * S), ((x + k * 7) * S, (y - rnd.uniform(12, 24)) * S)], fill=P.rgba("#2e8b3a"), width=3 * S)
        for _ in range(22):
            x = rnd.uniform(10, w - 10)
            y = rnd.uniform(max(70, fn(x) + 8), 160)
            c = P.rgba(rnd.choice(["#ff5252", "#ffeb3b", "#ffffff", "#e040fb"]))
            d.ellipse(((x - 7) * S, (y - 7) * S, (x + 7) * S, (y + 7) * S), fill=c)
            d.ellipse(((x - 3) * S, (y - 3) * S, (x + 3) * S, (y + 3) * S), fill=P.rgba("#ffc107"))
        return im.resize((w, h), Image.LANCZOS)
    if scene == "select_sky":
        return sky("#7fd0ff", "#e8f8ff", rnd, clouds=3)
    if scene == "select_forest":
        im = P.canvas(W * S, H * S)
        d = ImageDraw.Draw(im)
        fn = ridge(rnd, 640, 40)
        d.polygon([(x * S, fn(x) * S) for x in range(0, W + 8, 8)] + [(W * S, H * S), (0, H * S)], fill=P.rgba("#6fbf73"))
        for x in range(-20, W + 60, 70):
            pine(d, x, fn(x) + 40, rnd.uniform(130, 190), rnd.choice(["#2e7d32", "#388e3c", "#43a047"]))
        return down(im)
    if scene == "select_ground":
        im = filled_ridge("#7cc576", ridge(rnd, 880, 20), outline="#5aa653")
        d = ImageDraw.Draw(im)
        fn = ridge(rnd, 880, 20)
        grass_tufts(d, rnd, fn, 50, "#4e9a48")
        flowers(d, rnd, fn, 16, 900, 1010, ["#ff5252", "#ffeb3b", "#ffffff"])
        return down(im)
    if scene == "settings_bg":
        im = P.vertical_gradient(W, H, "#a5e4ff", "#fff0f8")
        for _ in range(18):
            s = rnd.randint(40, 110)
            b = pictures.bubble_image(s, s, (255, 255, 255))
            im.paste(b, (rnd.randint(-20, W - 40), rnd.randint(-20, H - 40)), b)
        return im
    if scene == "splash":
        im = sky("#6ec6ff", "#e8f8ff", rnd, clouds=3)
        im = Image.alpha_composite(im, theme_layer(1, "front_1"))
        im = Image.alpha_composite(im, theme_layer(1, "front_2"))
        t = pictures.title(680, 210, "Tumbleroot")
        im = P.paste_center(im, t, W / 2, 360)
        for e, x in (("🦒", 170), ("🐢", 384), ("🦁", 600)):
            a = P.emoji(e, 150)
            im = P.paste_center(im, a, x, 800)
        return im
    raise ValueError(scene)


@pictures.drawer("landscape")
def landscape(theme, layer):
    return theme_layer(theme, layer)


@pictures.drawer("scene_background")
def background(scene):
    return scene_background(scene)
