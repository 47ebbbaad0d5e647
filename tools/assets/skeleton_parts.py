"""Building blocks of the skeletons: a Rig (bones, slots, skins, region parts, animations sampled
from motion functions) and the drawn body parts of the animals."""

import math

from PIL import Image, ImageDraw

import pic_lib as P


def wave(t, period, phase=0.0):
    return math.sin(2 * math.pi * t / period + phase)


def bump(t, t0, t1):
    """0 outside [t0, t1], a smooth hump reaching 1 in the middle."""
    if t <= t0 or t >= t1:
        return 0.0
    return math.sin(math.pi * (t - t0) / (t1 - t0))


def ease(t, t0, t1):
    """0 before t0, 1 after t1, smooth in between."""
    if t <= t0:
        return 0.0
    if t >= t1:
        return 1.0
    u = (t - t0) / (t1 - t0)
    return u * u * (3 - 2 * u)


class Rig:
    """A skeleton under construction. Coordinates are rig units, y up, origin at the feet; setup
    bones are not rotated, so a bone's world position is the sum of its parents' offsets. The
    root bone's scale maps rig units to skeleton units (parts are drawn near display size)."""

    def __init__(self, name, target_height=None, target_width=None):
        self.name = name
        self.target_height, self.target_width = target_height, target_width
        self.bones = [{"name": "root"}]
        self.world = {"root": (0.0, 0.0)}
        self.slots = []
        self.images = {}
        self.skins = {"default": {}}
        self.anims = {}
        self.swaps = {}     # slot -> its setup attachment, for slots whose attachment changes

    def bone(self, name, parent, x, y, length=0):
        px, py = self.world[parent]
        b = {"name": name, "parent": parent, "x": round(x - px, 2), "y": round(y - py, 2)}
        if length:
            b["length"] = length
        self.bones.append(b)
        self.world[name] = (x, y)
        return name

    def part(self, slot, bone, image, cx, cy, name=None, key=None, skin="default", setup=True, rotation=0):
        """Adds the region `name` (its picture centred at rig point cx, cy) to `slot` under the
        placeholder `key` (the region name by default) in `skin`."""
        name = name or slot
        key = key or name
        if name in self.images and self.images[name] is not image:
            raise ValueError(f"{self.name}: region {name} defined twice")
        self.images[name] = image
        bx, by = self.world[bone]
        att = {"x": round(cx - bx, 2), "y": round(cy - by, 2), "width": image.width, "height": image.height}
        if rotation:
            att["rotation"] = rotation
        if name != key:
            att = {"name": name, **att}
        if not any(s["name"] == slot for s in self.slots):
            s = {"name": slot, "bone": bone}
            if setup:
                s["attachment"] = key
            self.slots.append(s)
        self.skins.setdefault(skin, {}).setdefault(slot, {})[key] = att

    def repeat_in_skin(self, slot, skin, dx=0, dy=0):
        """Shows the default skin's part of `slot` in `skin` too, moved by (dx, dy)."""
        att = self.skins["default"][slot][slot]
        bone = next(s["bone"] for s in self.slots if s["name"] == slot)
        bx, by = self.world[bone]
        self.part(slot, bone, self.images[slot], bx + att["x"] + dx, by + att["y"] + dy, name=slot, key=slot, skin=skin)

    def emoji_parts(self, im, ox, oy, pieces):
        """Cuts an emoji picture into parts along masks and places each where it sits in the
        whole picture, whose bottom centre is rig point (ox, oy). `pieces` is a list of
        (slot, bone, mask) or (slot, bone, mask, shared) where mask(u, v) (0..1, v down) says
        which pixels belong to the part; a pixel goes to the first piece that claims it, and also
        to later ones when that piece is `shared`. A shared piece reaches under its neighbour, so
        moving it a little opens no hole (draw it behind the neighbour)."""
        w, h = im.size
        px = im.load()
        pieces = [p if len(p) == 4 else (*p, False) for p in pieces]
        layers = {slot: P.canvas(w, h) for slot, _, _, _ in pieces}
        lp = {slot: layers[slot].load() for slot in layers}
        for y in range(h):
            for x in range(w):
                if px[x, y][3] == 0:
                    continue
                for slot, _, mask, shared in pieces:
                    if mask(x / w, y / h):
                        lp[slot][x, y] = px[x, y]
                        if not shared:
                            break
        for slot, bone, _, _ in pieces:
            layer = layers[slot]
            box = layer.getchannel("A").getbbox()
            if not box:
                continue
            part = layer.crop(box)
            cx = ox + (box[0] + box[2]) / 2 - w / 2
            cy = oy + h - (box[1] + box[3]) / 2
            self.part(slot, bone, part, cx, cy)

    def anim(self, name, duration, motion=None, attachments=None, fps=15):
        """Samples motion(t) -> {bone: dict(r, x, y, sx, sy)} (offsets from the setup pose) into
        keyed timelines; attachments: {slot: [(time, name or None), ...]}."""
        self.anims[name] = (duration, motion or (lambda t: {}), attachments or {}, fps)

    # --- output -----------------------------------------------------------------------------

    def _root_scale(self, box):
        minx, miny, maxx, maxy = box
        if self.target_width:
            return self.target_width / (maxx - minx)
        if self.target_height:
            return self.target_height / (maxy - miny)
        return 1.0

    def setup_box(self):
        xs, ys = [], []
        for s in self.slots:
            key = s.get("attachment")
            att = self.skins["default"].get(s["name"], {}).get(key)
            if not att:
                continue
            bx, by = self.world[s["bone"]]
            for dx in (-att["width"] / 2, att["width"] / 2):
                for dy in (-att["height"] / 2, att["height"] / 2):
                    xs.append(bx + att["x"] + dx)
                    ys.append(by + att["y"] + dy)
        return min(xs), min(ys), max(xs), max(ys)

    def to_json(self):
        box = self.setup_box()
        k = self._root_scale(box)
        bones = [dict(b) for b in self.bones]
        bones[0]["scaleX"] = bones[0]["scaleY"] = round(k, 5)
        animated = set()
        samples = {}
        for name, (dur, motion, _, fps) in self.anims.items():
            n = max(2, int(round(dur * fps)) + 1)
            times = [dur * i / (n - 1) for i in range(n)]
            frames = [(t, motion(t)) for t in times]
            samples[name] = frames
            for _, f in frames:
                animated.update(f.keys())
        swap_slots = sorted({slot for _, (_, _, att, _) in self.anims.items() for slot in att})
        animations = {}
        for name, (dur, _, att, _) in self.anims.items():
            tl = {}
            for bone in sorted(animated):
                rot, tr, sc = [], [], []
                for t, f in samples[name]:
                    o = f.get(bone, {})
                    rot.append({"time": round(t, 4), "angle": round(o.get("r", 0.0), 3)})
                    tr.append({"time": round(t, 4), "x": round(o.get("x", 0.0), 3), "y": round(o.get("y", 0.0), 3)})
                    sc.append({"time": round(t, 4), "x": round(o.get("sx", 1.0), 4), "y": round(o.get("sy", 1.0), 4)})
                tl[bone] = {"rotate": _squeeze(rot), "translate": _squeeze(tr), "scale": _squeeze(sc)}
            slots = {}
            for slot in swap_slots:
                setup = next(s.get("attachment") for s in self.slots if s["name"] == slot)
                keys = att.get(slot, [])
                if not keys or keys[0][0] > 0:
                    keys = [(0.0, setup)] + list(keys)
                if keys[-1][0] < dur:
                    keys = keys + [(dur, keys[-1][1])]
                slots[slot] = {"attachment": [{"time": round(t, 4), "name": a} for t, a in keys]}
            entry = {"bones": tl}
            if slots:
                entry["slots"] = slots
            animations[name] = entry
        skins = {sk: {slot: dict(sorted(atts.items())) for slot, atts in sorted(slots.items())}
                 for sk, slots in self.skins.items()}
        minx, miny, maxx, maxy = box
        return {
            "skeleton": {"hash": self.name, "spine": "3.8.99", "x": round(minx * k, 2), "y": round(miny * k, 2),
                         "width": round((maxx - minx) * k, 2), "height": round((maxy - miny) * k, 2),
                         "fps": 30, "images": "./"},
            "bones": bones, "slots": self.slots, "skins": skins, "animations": animations,
        }


def _squeeze(keys):
    """A timeline whose keys all hold one value needs only its first key (it still resets the
    pose that an earlier animation left)."""
    first = {k: v for k, v in keys[0].items() if k != "time"}
    if all({k: v for k, v in key.items() if k != "time"} == first for key in keys):
        return keys[:1]
    return keys


# --- Drawn parts ----------------------------------------------------------------------------

def ellipse_part(w, h, color, outline=None, pattern=None, belly=None, seed=0):
    """A body: an ellipse in `color` with an optional belly, stripes or spots and an outline."""
    p = P.Pen(w, h)
    c = P.rgba(color)
    edge = P.rgba(outline) if outline else P.darker(c, 0.6)
    p.ellipse((1, 1, w - 1, h - 1), fill=edge)
    p.ellipse((4, 4, w - 4, h - 4), fill=c)
    if belly:
        p.ellipse((w * 0.2, h * 0.5, w * 0.8, h * 0.94), fill=belly)
    im = p.done()
    if pattern:
        mask = Image.new("L", (w, h), 0)
        ImageDraw.Draw(mask).ellipse((5, 5, w - 5, h - 5), fill=255)
        pat = pattern_layer(w, h, pattern, seed)
        pat.putalpha(Image.composite(pat.getchannel("A"), Image.new("L", (w, h), 0), mask))
        im = Image.alpha_composite(im, pat)
    return im


def pattern_layer(w, h, pattern, seed=0):
    kind, color = pattern
    lay = P.canvas(w * 2, h * 2)
    d = ImageDraw.Draw(lay)
    c = P.rgba(color)
    if kind == "stripes":
        for i in range(-2, 12):
            x = i * w * 2 / 9
            d.polygon([(x, 0), (x + w * 0.09, 0), (x + w * 0.02, h * 2), (x - w * 0.07, h * 2)], fill=c)
    elif kind == "spots":
        import random
        rnd = random.Random(seed)
        for _ in range(int(w * h / 900)):
            x, y, r = rnd.uniform(0, w * 2), rnd.uniform(0, h * 2), rnd.uniform(w * 0.04, w * 0.08)
            d.rounded_rectangle((x - r, y - r * 0.8, x + r, y + r * 0.8), radius=r * 0.5, fill=c)
    elif kind == "patch":
        d.ellipse((w * 0.9, h * 0.1, w * 1.7, h * 1.1), fill=c)
    return lay.resize((w, h), Image.LANCZOS)


def leg_part(w, h, color, hoof=None, pattern=None):
    p = P.Pen(w, h)
    c = P.rgba(color)
    p.rect((1, 1, w - 1, h - 1), fill=P.darker(c, 0.6), radius=w * 0.45)
    p.rect((3, 3, w - 3, h - 3), fill=c, radius=w * 0.4)
    if hoof:
        p.rect((3, h * 0.8, w - 3, h - 3), fill=hoof, radius=w * 0.3)
    im = p.done()
    if pattern:
        pat = pattern_layer(w, h, pattern)
        mask = Image.new("L", (w, h), 0)
        ImageDraw.Draw(mask).rounded_rectangle((3, 3, w - 3, int(h * 0.78)), radius=int(w * 0.4), fill=255)
        pat.putalpha(Image.composite(pat.getchannel("A"), Image.new("L", (w, h), 0), mask))
        im = Image.alpha_composite(im, pat)
    return im


def tail_part(length, width, color, tuft=None, curly=False):
    s = int(length + width * 2)
    p = P.Pen(s, s)
    if curly:
        pts = [(s / 2 + (length * 0.3) * math.cos(a / 10) * (1 - a / 80), s / 2 + (length * 0.3) * math.sin(a / 10) * (1 - a / 80))
               for a in range(0, 70)]
        p.line(pts, P.darker(color, 0.7), width + 2)
        p.line(pts, color, width)
    else:
        pts = [(width, s / 2), (length * 0.5, s / 2 - length * 0.12), (length, s / 2 + length * 0.05)]
        p.line(pts, P.darker(color, 0.7), width + 2)
        p.line(pts, color, width)
        if tuft:
            p.circle(length, s / 2 + length * 0.05, width * 1.3, fill=tuft)
    return P.crop_to_content(p.done())


def drawn_head(kind, size):
    """Heads with no emoji face: giraffe, deer, elephant (facing left)."""
    s = size
    p = P.Pen(s, s)
    if kind == "giraffe":
        c = P.rgba("#f4b942")
        p.line([(s * 0.55, s * 0.25), (s * 0.5, s * 0.05)], "#8a5a1a", s * 0.05)
        p.line([(s * 0.68, s * 0.25), (s * 0.72, s * 0.05)], "#8a5a1a", s * 0.05)
        p.circle(s * 0.5, s * 0.06, s * 0.05, fill="#8a5a1a")
        p.circle(s * 0.72, s * 0.06, s * 0.05, fill="#8a5a1a")
        p.ellipse((s * 0.72, s * 0.22, s * 0.95, s * 0.36), fill=c, outline=P.darker(c), width=2)
        p.ellipse((s * 0.3, s * 0.18, s * 0.85, s * 0.62), fill=c, outline=P.darker(c), width=3)
        p.ellipse((s * 0.08, s * 0.38, s * 0.52, s * 0.7), fill="#f7d58a", outline=P.darker(c), width=3)
        p.circle(s * 0.18, s * 0.52, s * 0.025, fill="#6b3b10")
        p.circle(s * 0.3, s * 0.5, s * 0.025, fill="#6b3b10")
        for x, y in ((0.55, 0.3), (0.7, 0.45), (0.45, 0.22)):
            p.circle(s * x, s * y, s * 0.04, fill="#c47a1c")
        eye = (s * 0.5, s * 0.35)
    elif kind == "deer":
        c = P.rgba("#b5773f")
        for side in (0.52, 0.72):
            x0 = s * side
            p.line([(x0, s * 0.28), (x0 + s * 0.02, s * 0.02)], "#6b4423", s * 0.04)
            p.line([(x0 + s * 0.01, s * 0.14), (x0 - s * 0.1, s * 0.04)], "#6b4423", s * 0.035)
            p.line([(x0 + s * 0.01, s * 0.1), (x0 + s * 0.12, s * 0.02)], "#6b4423", s * 0.035)
        p.ellipse((s * 0.7, s * 0.3, s * 0.98, s * 0.42), fill=c, outline=P.darker(c), width=2)
        p.ellipse((s * 0.32, s * 0.24, s * 0.84, s * 0.66), fill=c, outline=P.darker(c), width=3)
        p.ellipse((s * 0.1, s * 0.42, s * 0.5, s * 0.72), fill="#d9a876", outline=P.darker(c), width=3)
        p.circle(s * 0.14, s * 0.52, s * 0.05, fill="#2b1a10")
        eye = (s * 0.5, s * 0.4)
    else:  # elephant
        c = P.rgba("#9aa5b1")
        pts = [(s * 0.32, s * 0.6), (s * 0.18, s * 0.75), (s * 0.12, s * 0.92), (s * 0.2, s * 0.96), (s * 0.27, s * 0.8), (s * 0.42, s * 0.68)]
        p.polygon(pts, fill=c, outline=P.darker(c), width=3)
        p.ellipse((s * 0.22, s * 0.18, s * 0.78, s * 0.72), fill=c, outline=P.darker(c), width=3)
        p.ellipse((s * 0.5, s * 0.12, s * 0.98, s * 0.78), fill="#b7c0ca", outline=P.darker(c), width=3)
        p.ellipse((s * 0.6, s * 0.25, s * 0.88, s * 0.65), fill="#e8b4c0")
        p.polygon([(s * 0.3, s * 0.62), (s * 0.22, s * 0.7), (s * 0.26, s * 0.63)], fill="#fffaf0")
        eye = (s * 0.4, s * 0.38)
    p.circle(*eye, s * 0.06, fill="#ffffff")
    p.circle(eye[0] - s * 0.01, eye[1], s * 0.035, fill="#1a1a1a")
    p.circle(eye[0] - s * 0.02, eye[1] - s * 0.015, s * 0.012, fill="#ffffff")
    return P.crop_to_content(p.done())


def wing_part(w, h, color, alpha=255):
    p = P.Pen(w, h)
    c = P.rgba(color, alpha) if isinstance(color, str) else color
    p.ellipse((1, 1, w - 1, h - 1), fill=c, outline=(255, 255, 255, min(255, alpha + 40)), width=2)
    return p.done()
