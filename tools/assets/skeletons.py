"""The skeletons: the title screen's herd and butterfly, the turtle, the snail, the sun, the owl,
the horse, the bee and the nine Characters, each with every animation and skin the screens use.

Each is built from a few bones and parts (body, head, legs, tail, wings, eyes...): emoji pictures
cut into pieces where the animal has one, drawn parts otherwise. The animals face left (the
Characters are mirrored by the scenes to face into the screen); the lion faces right."""

import math

from PIL import Image

import pic_lib as P
import skeleton_format as F
from skeleton_parts import Rig, bump, ease, wave, ellipse_part, leg_part, tail_part, drawn_head, wing_part


# --- Motions shared by the four-legged animals ---------------------------------------------

def quad_motions(f):
    """Motion functions of a four-legged rig whose front is at x sign f (-1 left, +1 right)."""
    legs = ("leg_fn", "leg_ff", "leg_bn", "leg_bf")

    def idle(t, period=2.0):
        return {"body": {"sy": 1 + 0.025 * wave(t, period), "sx": 1 - 0.01 * wave(t, period), "y": 1.5 * wave(t, period)},
                "head": {"r": 3 * wave(t, period, 0.8), "y": 1.5 * wave(t, period)},
                "tail": {"r": 12 * wave(t, period / 2)}}

    def idle_eb(t):
        d = idle(t, 1.6)
        d["head"]["r"] = -f * 12 * bump(t, 0.2, 0.8) + 6 * f * bump(t, 0.8, 1.4)
        d["tail"] = {"r": 25 * wave(t, 0.4)}
        return d

    def jump(t):
        air = bump(t, 0.15, 0.75)
        squash = 0.12 * (bump(t, 0.0, 0.18) + bump(t, 0.72, 0.95))
        out = {"root": {"y": 70 * air}, "body": {"sy": 1 - squash, "sx": 1 + squash * 0.6},
               "head": {"r": -f * 10 * air}, "tail": {"r": 30 * air}}
        for i, leg in enumerate(legs):
            out[leg] = {"r": (25 if i < 2 else -25) * air * -f}
        return out

    def wiggle(t):
        env = bump(t, 0.0, 1.2)
        return {"body": {"r": 8 * wave(t, 0.3) * env, "sx": 1 + 0.05 * env}, "head": {"r": -12 * wave(t, 0.3) * env},
                "tail": {"r": 30 * wave(t, 0.15) * env}}

    def look(t):
        r = 16 * bump(t, 0.2, 1.1) - 16 * bump(t, 1.3, 2.2)
        return {"head": {"r": r, "x": -f * 4 * bump(t, 0.2, 1.1)}, "body": {"sy": 1 + 0.02 * wave(t, 1.2)},
                "tail": {"r": 10 * wave(t, 0.6)}}

    def rear(t):
        up = bump(t, 0.15, 1.4)
        return {"body": {"r": f * 18 * up}, "head": {"r": f * 14 * up, "y": 10 * up},
                "leg_fn": {"r": -f * 35 * up, "y": 28 * up, "x": f * 6 * up}, "leg_ff": {"r": -f * 25 * up, "y": 22 * up},
                "tail": {"r": 20 * wave(t, 0.3) * up}}

    def trot(t):
        env = bump(t, 0.0, 1.6)
        out = {"root": {"y": 6 * abs(wave(t, 0.4)) * env}, "head": {"r": 5 * wave(t, 0.4)}, "tail": {"r": 15 * wave(t, 0.4)}}
        for i, leg in enumerate(legs):
            out[leg] = {"r": 22 * wave(t, 0.4, math.pi * (i % 2)) * env}
        return out

    def shake(t):
        env = bump(t, 0.0, 1.0)
        return {"body": {"r": 6 * wave(t, 0.14) * env}, "head": {"r": 14 * wave(t, 0.14, 1) * env},
                "tail": {"r": 35 * wave(t, 0.1) * env}}

    def nod(t):
        b = bump(t, 0.1, 0.45) + bump(t, 0.55, 0.9)
        return {"head": {"y": -8 * b, "sx": 1 + 0.08 * b, "sy": 1 + 0.08 * b}, "body": {"sy": 1 - 0.04 * b},
                "tail": {"r": 30 * wave(t, 0.2)}}

    return {"idle": (2.0, idle), "idle_eb": (1.6, idle_eb), "jump": (1.0, jump), "wiggle": (1.2, wiggle),
            "look": (2.4, look), "rear": (1.6, rear), "trot": (1.6, trot), "shake": (1.0, shake), "nod": (1.0, nod)}


def quadruped(name, *, head, body, legs, tail, facing=-1, target_height, anims, neck=None,
              leg_len=80, body_w=180, body_h=100, head_size=120, head_at=None):
    """A four-legged animal: far legs, tail, body, neck, near legs and head. `anims` maps each
    animation name to a motion of quad_motions()."""
    f = facing
    r = Rig(name, target_height=target_height)
    r.bone("leg_ff", "root", f * body_w * 0.28 - f * 10, leg_len)
    r.bone("leg_bf", "root", -f * body_w * 0.3 - f * 10, leg_len)
    r.bone("body", "root", 0, leg_len + body_h * 0.3)
    r.bone("tail", "body", -f * body_w * 0.46, leg_len + body_h * 0.55)
    r.bone("leg_fn", "root", f * body_w * 0.28, leg_len)
    r.bone("leg_bn", "root", -f * body_w * 0.3, leg_len)
    leg_w = legs.get("width", 28)
    far = leg_part(leg_w, leg_len + 10, P.darker(legs["color"], 0.8), legs.get("hoof"), legs.get("pattern"))
    near = leg_part(leg_w, leg_len + 10, legs["color"], legs.get("hoof"), legs.get("pattern"))
    r.part("leg_ff", "leg_ff", far, f * body_w * 0.28 - f * 10, (leg_len + 10) / 2, name="leg_far")
    r.part("leg_bf", "leg_bf", far, -f * body_w * 0.3 - f * 10, (leg_len + 10) / 2, name="leg_far")
    timg = tail_part(**tail)   # drawn pointing right, the back of a left-facing animal
    if f > 0:
        timg = mirror(timg)
    r.part("tail", "tail", timg, -f * (body_w * 0.46 + timg.width * 0.4), leg_len + body_h * 0.55 - timg.height * 0.2)
    bimg = ellipse_part(body_w, body_h, body["color"], pattern=body.get("pattern"), belly=body.get("belly"),
                        seed=len(name))
    r.part("body", "body", bimg, 0, leg_len + body_h * 0.45)
    head_parent = "body"
    hx, hy = head_at or (f * body_w * 0.45, leg_len + body_h * 0.85)
    if neck:
        nlen, ncolor = neck["length"], neck["color"]
        r.bone("neck", "body", f * body_w * 0.36, leg_len + body_h * 0.6)
        nimg = leg_part(neck.get("width", 40), nlen, ncolor, pattern=neck.get("pattern"))
        nimg = nimg.rotate(-f * 18, resample=Image.BICUBIC, expand=True)
        r.part("neck", "neck", nimg, f * body_w * 0.36 + f * nlen * 0.15, leg_len + body_h * 0.6 + nlen * 0.45)
        head_parent = "neck"
        hx, hy = f * body_w * 0.36 + f * nlen * 0.32, leg_len + body_h * 0.6 + nlen * 0.9
    r.part("leg_bn", "leg_bn", near, -f * body_w * 0.3, (leg_len + 10) / 2, name="leg_near")
    r.part("leg_fn", "leg_fn", near, f * body_w * 0.28, (leg_len + 10) / 2, name="leg_near")
    r.bone("head", head_parent, hx, hy)
    himg = head if isinstance(head, Image.Image) else P.emoji(head, head_size)
    r.part("head", "head", himg, hx + f * himg.width * 0.12, hy + himg.height * 0.3)
    r.part("head", "head", himg, hx + f * himg.width * 0.12, hy + himg.height * 0.3, key="head", skin="Idle")
    motions = quad_motions(f)
    for anim_name, motion in anims.items():
        dur, fn = motions[motion]
        r.anim(anim_name, dur, fn)
    return r


def mirror(im):
    return im.transpose(Image.FLIP_LEFT_RIGHT)


# --- The animals ------------------------------------------------------------------------------

def giraffe():
    spots = ("spots", "#c47a1c")
    return quadruped("Giraff", head=drawn_head("giraffe", 120), body={"color": "#f4b942", "pattern": spots},
                     legs={"color": "#f4b942", "hoof": "#6b3b10", "width": 24}, leg_len=130,
                     tail={"length": 60, "width": 7, "color": "#e0a030", "tuft": "#6b3b10"},
                     neck={"length": 170, "color": "#f4b942", "width": 42, "pattern": spots},
                     target_height=380, body_w=170, body_h=95,
                     anims={"Idle": "idle", "Idle_EB": "idle_eb", "Tap": "jump", "LookAround": "look"})


def tiger():
    return quadruped("tiger", head="🐯", body={"color": "#ff9a1f", "pattern": ("stripes", "#2b1a10"), "belly": "#fff1d6"},
                     legs={"color": "#ff9a1f", "pattern": ("stripes", "#2b1a10"), "hoof": "#fff1d6"},
                     tail={"length": 80, "width": 12, "color": "#ff9a1f", "tuft": "#2b1a10"},
                     target_height=180, anims={"Idle": "idle", "Idle_EB": "idle_eb", "Tap": "jump", "Tap 1": "wiggle"})


def zebra():
    return quadruped("Zebra", head=P.emoji("🦓", 130),
                     body={"color": "#ffffff", "pattern": ("stripes", "#1a1a1a"), "belly": None},
                     legs={"color": "#ffffff", "pattern": ("stripes", "#1a1a1a"), "hoof": "#1a1a1a"},
                     tail={"length": 70, "width": 8, "color": "#f0f0f0", "tuft": "#1a1a1a"}, leg_len=95,
                     target_height=380, anims={"Idle": "idle", "Idle_EB": "idle_eb", "Tap": "jump", "Tap1": "trot"})


def pig():
    return quadruped("pig", head="🐷", body={"color": "#ffc2cc", "belly": "#ffd9df"},
                     legs={"color": "#ffb3c0", "hoof": "#e8899a", "width": 30}, leg_len=60,
                     tail={"length": 50, "width": 7, "color": "#ff9fb1", "curly": True},
                     target_height=260, body_w=190, body_h=115,
                     anims={"Idle": "idle", "Idle_EB": "idle_eb", "Tap1": "jump", "Tap2": "wiggle", "Oink": "nod"})


def horse():
    return quadruped("horse", head="🐴", body={"color": "#c98a4b", "belly": "#ddb07a"},
                     legs={"color": "#c98a4b", "hoof": "#4a2f1a", "width": 26}, leg_len=110,
                     tail={"length": 90, "width": 16, "color": "#5a3a22"},
                     target_height=340, body_w=200, body_h=100, head_size=130,
                     anims={"Idle": "idle", "Idle_EB": "idle_eb", "LookAround": "look", "Neigh": "rear",
                            "Random": "trot", "Random_2": "shake", "Tap1": "jump", "Tap2": "wiggle"})


def elephant():
    return quadruped("elephant", head=drawn_head("elephant", 150), body={"color": "#9aa5b1"},
                     legs={"color": "#9aa5b1", "hoof": "#d9dee3", "width": 40}, leg_len=70,
                     tail={"length": 50, "width": 6, "color": "#8a95a1", "tuft": "#5f6a75"},
                     target_height=220, body_w=220, body_h=130, head_at=(-110, 150),
                     anims={"Idle": "idle", "Idle_EB": "idle_eb", "Tap1": "jump", "Tap2": "rear"})


def deer():
    return quadruped("dear", head=drawn_head("deer", 130), body={"color": "#b5773f", "pattern": ("spots", "#f3e2c8"), "belly": "#e8c9a0"},
                     legs={"color": "#a86a35", "hoof": "#3a2410", "width": 20}, leg_len=110,
                     tail={"length": 30, "width": 12, "color": "#f3e2c8"},
                     target_height=290, body_w=170, body_h=85,
                     anims={"Idle": "idle", "Idle_EB": "idle_eb", "Tap_1": "jump", "tap_2": "look"})


def dog():
    return quadruped("dog", head="🐶", body={"color": "#f3d9b1", "pattern": ("patch", "#b5773f"), "belly": "#fff3e0"},
                     legs={"color": "#f3d9b1", "hoof": "#fff3e0", "width": 28}, leg_len=70,
                     tail={"length": 60, "width": 12, "color": "#e8c08a"},
                     target_height=380, body_w=170, body_h=95,
                     anims={"Idle": "idle", "Idle_EB": "idle_eb", "Tap_1": "jump", "Tap_2": "wiggle"})


def lion():
    return quadruped("lion", head="🦁", facing=1, body={"color": "#f2b33d", "belly": "#f8d58a"},
                     legs={"color": "#f2b33d", "hoof": "#f8d58a", "width": 30}, leg_len=75,
                     tail={"length": 90, "width": 10, "color": "#e8a530", "tuft": "#8a4b12"},
                     target_height=300, head_size=140,
                     anims={"Idle": "idle", "Idle_EB": "idle_eb", "Tap1": "jump", "Tap2": "rear"})


def monkey():
    r = Rig("MS_Monkey", target_height=300)
    brown = "#8d5a2b"
    r.bone("leg_l", "root", -22, 70)
    r.bone("leg_r", "root", 22, 70)
    r.bone("body", "root", 0, 80)
    r.bone("tail", "body", 40, 90)
    r.bone("arm_l", "body", -45, 150)
    r.bone("arm_r", "body", 45, 150)
    r.bone("head", "body", 0, 170)
    r.part("tail", "tail", mirror(tail_part(90, 10, brown, curly=True)), 80, 110)
    leg = leg_part(30, 80, brown, hoof="#e0b98c")
    r.part("leg_l", "leg_l", leg, -22, 40, name="leg")
    r.part("leg_r", "leg_r", leg, 22, 40, name="leg")
    r.part("body", "body", ellipse_part(110, 120, brown, belly="#e0b98c"), 0, 125)
    arm = leg_part(24, 85, brown, hoof="#e0b98c")
    r.part("arm_l", "arm_l", arm, -50, 112, name="arm", rotation=0)
    r.part("arm_r", "arm_r", arm, 50, 112, name="arm")
    face = P.emoji("🐵", 130)
    r.part("head", "head", face, 0, 225)
    r.part("head", "head", face, 0, 225, key="head", skin="Idle")

    def idle(t, p=2.0):
        return {"body": {"sy": 1 + 0.02 * wave(t, p)}, "head": {"r": 3 * wave(t, p, 1)}, "tail": {"r": 10 * wave(t, p / 2)},
                "arm_l": {"r": -4 * wave(t, p)}, "arm_r": {"r": 4 * wave(t, p)}}

    def idle_eb(t):
        d = idle(t, 1.6)
        d["head"] = {"r": 14 * bump(t, 0.2, 1.2)}
        return d

    def happy_eb(t):
        air = bump(t, 0.1, 0.6)
        return {"root": {"y": 60 * air}, "arm_l": {"r": -150 * ease(t, 0.0, 0.2) * (1 - ease(t, 0.7, 0.9))},
                "arm_r": {"r": 150 * ease(t, 0.0, 0.2) * (1 - ease(t, 0.7, 0.9))}, "leg_l": {"r": -20 * air},
                "leg_r": {"r": 20 * air}, "head": {"r": 8 * wave(t, 0.3)}, "tail": {"r": 30 * air}}

    def happy(t):
        clap = abs(wave(t, 0.6))
        return {"root": {"y": 18 * abs(wave(t, 0.6))}, "arm_l": {"r": -120 + 35 * clap}, "arm_r": {"r": 120 - 35 * clap},
                "head": {"r": 6 * wave(t, 0.6)}, "tail": {"r": 20 * wave(t, 0.3)}}

    def hii(t):
        up = ease(t, 0.0, 0.3) * (1 - ease(t, 1.5, 1.8))
        return {"arm_r": {"r": 160 * up + 25 * wave(t, 0.35) * up}, "head": {"r": -8 * up}, "body": {"r": -3 * up}}

    def look(t):
        return {"head": {"r": 18 * bump(t, 0.2, 1.1) - 18 * bump(t, 1.3, 2.2)}, "arm_r": {"r": 60 * bump(t, 0.2, 2.2)}}

    def down(t):
        d = bump(t, 0.1, 1.3)
        return {"body": {"y": -25 * d, "sy": 1 - 0.05 * d}, "leg_l": {"sy": 1 - 0.3 * d}, "leg_r": {"sy": 1 - 0.3 * d},
                "head": {"r": 10 * d}, "arm_l": {"r": 20 * d}, "arm_r": {"r": -20 * d}}

    for name, dur, fn in (("Idle", 2.0, idle), ("Idle_EB", 1.6, idle_eb), ("Happy_EB", 1.0, happy_eb),
                          ("Happy", 1.2, happy), ("Hii", 1.8, hii), ("LookAround", 2.4, look), ("Down", 1.4, down)):
        r.anim(name, dur, fn)
    return r


def squirrel():
    r = Rig("Ms_Squirrel", target_height=900)
    im = P.emoji("🐿️", 200)
    r.bone("body", "root", 0, 40)
    r.bone("tail", "body", 40, 60)
    r.bone("head", "body", -30, 130)
    r.emoji_parts(im, 0, 0, [("tail", "tail", lambda u, v: u > 0.5, True),
                             ("head", "head", lambda u, v: v < 0.42 and u < 0.62, True),
                             ("body", "body", lambda u, v: True)])
    order = {"tail": 0, "body": 1, "head": 2}
    r.slots.sort(key=lambda s: order[s["name"]])

    def idle(t):
        return {"tail": {"r": 8 * wave(t, 1.6)}, "body": {"sy": 1 + 0.02 * wave(t, 1.6)}, "head": {"r": 3 * wave(t, 1.6, 1)}}

    def idle_eb(t):
        hop = bump(t, 0.2, 0.7)
        return {"root": {"y": 25 * hop}, "tail": {"r": 20 * wave(t, 0.3)}, "head": {"r": 10 * bump(t, 0.8, 1.4)}}

    r.anim("Idle", 1.6, idle)
    r.anim("Idle_EB", 1.5, idle_eb)
    return r


def butterfly():
    r = Rig("pinkBlueButterfly1png", target_width=200)
    im = P.emoji("🦋", 200)
    im = P.hue_shift(im, 0.9, sat=1.0, select=lambda h, s, v: s > 0.3 and 0.0 <= h < 0.14, region=lambda x, y: x < 0.5)
    im = P.hue_shift(im, 0.58, sat=1.0, select=lambda h, s, v: s > 0.3 and 0.0 <= h < 0.14, region=lambda x, y: x >= 0.5)
    r.bone("body", "root", 0, 90)
    r.bone("wing_l", "body", -4, 90)
    r.bone("wing_r", "body", 4, 90)
    r.emoji_parts(im, 0, 0, [("body", "body", lambda u, v: 0.45 < u < 0.55),
                             ("wing_l", "wing_l", lambda u, v: u <= 0.5), ("wing_r", "wing_r", lambda u, v: True)])
    order = {"wing_l": 0, "wing_r": 1, "body": 2}
    r.slots.sort(key=lambda s: order[s["name"]])

    def flap(t):
        k = 0.3 + 0.7 * abs(math.cos(math.pi * t / 0.3))
        return {"wing_l": {"sx": k}, "wing_r": {"sx": k}, "body": {"y": 6 * wave(t, 0.6)}}

    r.anim("animation", 1.2, flap, fps=20)
    return r


def turtle():
    r = Rig("Turtle_400", target_width=400)
    im = P.emoji("🐢", 220)   # Noto's turtle faces left already
    r.bone("body", "root", 20, 60)
    r.bone("head", "body", -75, 75)
    r.bone("legs", "root", 10, 20)
    legs_tucked = leg_part(150, 30, "#9ccc3a")
    legs_walk = P.canvas(190, 50)
    for x in (0, 45, 95, 140):
        lg = leg_part(34, 46, "#9ccc3a", hoof="#7fae26")
        legs_walk.paste(lg, (x + 4, 2), lg)
    r.part("legs", "legs", legs_tucked, 10, 25, name="legs_tucked", key="legs")
    r.part("legs", "legs", legs_walk, 10, 22, name="legs_walk", key="legs", skin="Walk")
    r.emoji_parts(im, 0, 0, [("head", "head", lambda u, v: u < 0.4 and v < 0.75, True),
                             ("shell", "body", lambda u, v: True)])
    order = {"legs": 0, "head": 1, "shell": 2}   # the head pulls in under the shell
    r.slots.sort(key=lambda s: order[s["name"]])
    r.repeat_in_skin("shell", "Walk")
    r.repeat_in_skin("head", "Walk", dx=-8, dy=4)
    r.repeat_in_skin("shell", "Idle")

    def idle(t):
        return {"body": {"sy": 1 + 0.015 * wave(t, 2.4)}, "head": {"r": -4 * wave(t, 2.4), "x": -2 * wave(t, 2.4)}}

    def idle_eb(t):
        return {"head": {"r": -15 * bump(t, 0.2, 1.4), "y": 6 * bump(t, 0.2, 1.4)}, "body": {"sy": 1 + 0.02 * wave(t, 0.8)}}

    def hide(t):
        h = bump(t, 0.1, 1.4)
        return {"head": {"x": 30 * h, "sx": 1 - 0.5 * h, "sy": 1 - 0.5 * h}, "legs": {"sy": 1 - 0.7 * h},
                "body": {"y": -6 * h}}

    def walk(t):
        return {"body": {"y": 3 * abs(wave(t, 0.8)), "r": 2 * wave(t, 0.8)}, "head": {"x": -5 * wave(t, 0.8), "r": 3 * wave(t, 0.8)},
                "legs": {"x": 4 * wave(t, 0.4), "sy": 1 + 0.08 * wave(t, 0.4)}}

    r.anim("Idle", 2.4, idle)
    r.anim("Idle_EB", 1.6, idle_eb)
    r.anim("Tap1", 1.5, hide)
    r.anim("Tap2", 1.6, walk)
    return r


def snail():
    r = Rig("snail", target_width=350)
    im = P.emoji("🐌", 200)
    r.bone("body", "root", 0, 20)
    r.bone("shell", "body", 30, 80)
    r.bone("head", "body", -60, 60)
    r.emoji_parts(im, 0, 0, [("shell", "shell", lambda u, v: (u - 0.6) ** 2 + (v - 0.5) ** 2 < 0.33 ** 2),
                             ("head", "head", lambda u, v: u < 0.42, True), ("body", "body", lambda u, v: True)])
    order = {"head": 0, "body": 1, "shell": 2}
    r.slots.sort(key=lambda s: order[s["name"]])
    for slot in ("body", "shell", "head"):
        r.repeat_in_skin(slot, "Idle")

    def idle(t):
        s = wave(t, 2.4)
        return {"body": {"sx": 1 + 0.04 * s, "sy": 1 - 0.02 * s}, "head": {"r": -5 * s}, "shell": {"r": 2 * s}}

    def idle_eb(t):
        return {"head": {"r": -12 * bump(t, 0.2, 1.2), "y": 8 * bump(t, 0.2, 1.2)}, "shell": {"r": 4 * wave(t, 0.6)}}

    def wiggle(t):
        env = bump(t, 0.0, 1.2)
        return {"shell": {"r": 12 * wave(t, 0.25) * env}, "head": {"r": 8 * wave(t, 0.25, 1) * env}}

    def hop(t):
        air = bump(t, 0.15, 0.7)
        return {"root": {"y": 30 * air}, "body": {"sy": 1 - 0.1 * (bump(t, 0, 0.15) + bump(t, 0.7, 0.9))}, "head": {"r": -10 * air}}

    r.anim("Idle", 2.4, idle)
    r.anim("Idle_EB", 1.4, idle_eb)
    r.anim("Tap1", 1.2, wiggle)
    r.anim("Tap2", 1.0, hop)
    return r


def owl():
    r = Rig("owl", target_height=420)
    im = P.emoji("🦉", 220)
    r.bone("body", "root", 0, 20)
    r.bone("wing_l", "body", -70, 130)
    r.bone("wing_r", "body", 70, 130)
    r.bone("head", "body", 0, 130)
    wing = wing_part(60, 110, "#8d5a2b")
    r.part("wing_l", "wing_l", wing, -85, 100, name="wing", rotation=-15)
    r.part("wing_r", "wing_r", wing, 85, 100, name="wing", rotation=15)
    r.emoji_parts(im, 0, 0, [("body", "body", lambda u, v: v >= 0.4, True), ("head", "head", lambda u, v: v < 0.5)])
    order = {"wing_l": 0, "wing_r": 1, "body": 2, "head": 3}
    r.slots.sort(key=lambda s: order[s["name"]])
    lids = P.Pen(130, 50)
    for cx in (35, 95):
        lids.ellipse((cx - 27, 2, cx + 27, 46), fill="#b07a48")
        lids.line([(cx - 22, 30), (cx + 22, 30)], "#5a3a22", 4)
    r.slots.append({"name": "eyelids", "bone": "head"})
    hb = r.world["head"]
    r.part("eyelids", "head", lids.done(), hb[0], hb[1] + 58, name="eyelids_closed", setup=False)
    r.part("head", "head", r.images["head"], hb[0] + r.skins["default"]["head"]["head"]["x"],
           hb[1] + r.skins["default"]["head"]["head"]["y"], name="head", key="head", skin="Idle")
    blink = {"eyelids": [(0.0, None), (0.9, "eyelids_closed"), (1.05, None)]}

    def idle(t):
        return {"body": {"sy": 1 + 0.02 * wave(t, 2.0)}, "head": {"r": 3 * wave(t, 2.0, 1)},
                "wing_l": {"r": -3 * wave(t, 2.0)}, "wing_r": {"r": 3 * wave(t, 2.0)}}

    def idle_eb(t):
        return {"head": {"r": 18 * bump(t, 0.2, 0.9) - 18 * bump(t, 0.9, 1.6)}, "body": {"sy": 1 + 0.02 * wave(t, 0.8)}}

    def flap(t):
        env = bump(t, 0.0, 1.4)
        return {"wing_l": {"r": -50 * abs(wave(t, 0.35)) * env}, "wing_r": {"r": 50 * abs(wave(t, 0.35)) * env},
                "root": {"y": 40 * bump(t, 0.2, 1.2)}}

    def spin(t):
        return {"head": {"r": 360 * ease(t, 0.1, 1.1)}, "body": {"sy": 1 - 0.04 * bump(t, 0.0, 1.2)}}

    r.anim("Idle", 2.0, idle, attachments=blink)
    r.anim("Idle_EB", 1.6, idle_eb, attachments={"eyelids": [(0.0, None), (0.7, "eyelids_closed"), (0.85, None)]})
    r.anim("Tap1", 1.4, flap)
    r.anim("Tap2", 1.2, spin)
    return r


def bee():
    r = Rig("Bee", target_height=360)
    im = P.emoji("🐝", 220)
    r.bone("body", "root", 0, 110)
    r.bone("wing_l", "body", 10, 170)
    r.bone("wing_r", "body", 40, 175)
    wing = wing_part(70, 100, (210, 235, 255, 170), alpha=170)
    r.part("wing_l", "wing_l", wing, 0, 215, name="wing", rotation=25)
    r.part("body", "body", im, 0, 110)
    r.part("wing_r", "wing_r", wing, 45, 220, name="wing", rotation=-20)
    r.part("body", "body", im, 0, 110, name="body", key="body", skin="Idle")

    def buzz(t):
        k = 0.4 + 0.6 * abs(math.cos(math.pi * t / 0.1))
        return {"wing_l": {"sy": k}, "wing_r": {"sy": k}}

    def idle(t):
        d = buzz(t)
        d["root"] = {"y": 10 * wave(t, 1.2)}
        return d

    def idle_eb(t):
        d = buzz(t)
        d["root"] = {"y": 16 * wave(t, 0.8)}
        d["body"] = {"r": 10 * bump(t, 0.2, 1.4)}
        return d

    def loop(t):
        d = buzz(t)
        d["body"] = {"r": -360 * ease(t, 0.2, 1.3)}
        d["root"] = {"y": 50 * bump(t, 0.1, 1.5), "x": 30 * wave(t, 1.6)}
        return d

    r.anim("Idle", 1.2, idle, fps=20)
    r.anim("Idle_EB", 1.6, idle_eb, fps=20)
    r.anim("Tap", 1.6, loop, fps=20)
    return r


def sun():
    r = Rig("sun", target_height=400)
    c = "#ffd23f"
    r.bone("body", "root", 0, 0)
    r.bone("rays", "body", 0, 0)
    r.bone("arm_1", "body", 95, -20)
    r.bone("arm_2", "body", -95, -20)
    r.bone("face", "body", 0, 0)
    rays = P.Pen(300, 300)
    for i in range(12):
        a = math.radians(i * 30)
        tip = (150 + 145 * math.cos(a), 150 + 145 * math.sin(a))
        l = (150 + 100 * math.cos(a - 0.17), 150 + 100 * math.sin(a - 0.17))
        rr = (150 + 100 * math.cos(a + 0.17), 150 + 100 * math.sin(a + 0.17))
        rays.polygon([l, tip, rr], fill="#ffb300", outline="#f08c00", width=3)
    r.part("rays", "rays", rays.done(), 0, 0)
    arm = P.Pen(44, 96)
    arm.line([(22, 8), (22, 70)], "#f08c00", 18)
    arm.line([(22, 8), (22, 70)], c, 12)
    arm.circle(22, 74, 19, fill="#f08c00")
    arm.circle(22, 74, 16, fill="#ffffff")
    arm.circle(15, 68, 6, fill="#ffffff", outline="#e0e0e0", width=1.5)
    arm = arm.done()
    r.part("arm_2", "arm_2", arm, -112, -58, name="arm")
    r.part("arm_1", "arm_1", arm, 112, -58, name="arm")
    face = P.Pen(210, 210)
    face.circle(105, 105, 102, fill="#f08c00")
    face.circle(105, 105, 96, fill=c)
    face.circle(60, 130, 16, fill=(255, 140, 140, 200))
    face.circle(150, 130, 16, fill=(255, 140, 140, 200))
    r.part("face", "face", face.done(), 0, 0)

    def eyes(closed):
        p = P.Pen(110, 40)
        for cx in (22, 88):
            if closed:
                p.line([(cx - 14, 20), (cx, 28), (cx + 14, 20)], "#5a3a10", 5)
            else:
                p.ellipse((cx - 11, 4, cx + 11, 36), fill="#3a2410")
                p.circle(cx - 3, 12, 4, fill="#ffffff")
        return p.done()

    def mouth(kind):
        p = P.Pen(80, 44)
        if kind == "smile":
            p.line([(8, 10), (40, 32), (72, 10)], "#8a3a10", 6)
        else:
            p.ellipse((18, 4, 62, 42), fill="#8a3a10")
            p.ellipse((28, 22, 52, 40), fill="#ff7a7a")
        return p.done()

    r.part("eyes", "face", eyes(False), 0, 25, name="eyes_open", key="eyes_open")
    r.part("eyes", "face", eyes(True), 0, 25, name="eyes_closed", key="eyes_closed")
    r.part("mouth", "face", mouth("smile"), 0, -30, name="mouth_smile", key="mouth_smile")
    r.part("mouth", "face", mouth("open"), 0, -30, name="mouth_open", key="mouth_open")
    phones = P.emoji("🎧", 290)
    r.part("headphones", "face", phones, 0, 40, name="headphones", setup=False)
    r.part("face", "face", r.images["face"], 0, 0, name="face", key="face", skin="Idle")

    def idle(t):
        return {"rays": {"r": -30 * t / 4.0}, "body": {"sy": 1 + 0.02 * wave(t, 2.0), "sx": 1 - 0.01 * wave(t, 2.0)},
                "arm_1": {"r": 5 * wave(t, 2.0)}, "arm_2": {"r": -5 * wave(t, 2.0)}}

    def idle_eb(t):
        return {"rays": {"r": -15 * t / 2.0}, "body": {"y": 10 * bump(t, 0.2, 0.8)}, "face": {"r": 6 * bump(t, 0.8, 1.8)}}

    def start(t):
        k = ease(t, 0.0, 1.0)
        return {"body": {"sx": 0.2 + 0.8 * k + 0.12 * bump(t, 0.8, 1.2), "sy": 0.2 + 0.8 * k + 0.12 * bump(t, 0.8, 1.2)},
                "rays": {"r": -360 * k}, "arm_1": {"r": 60 * bump(t, 0.9, 1.4)}, "arm_2": {"r": -60 * bump(t, 0.9, 1.4)}}

    def movement(t):
        env = bump(t, 0.0, 1.5)
        return {"body": {"r": 12 * wave(t, 0.3) * env, "x": 12 * wave(t, 0.3) * env}, "rays": {"r": -40 * t},
                "arm_1": {"r": 40 * wave(t, 0.15) * env}, "arm_2": {"r": -40 * wave(t, 0.15) * env}}

    def headset(t):
        return {"face": {"r": 8 * wave(t, 0.6)}, "body": {"y": 6 * abs(wave(t, 0.6))}, "rays": {"r": -20 * t},
                "arm_1": {"r": 30 + 15 * wave(t, 0.6)}, "arm_2": {"r": -30 - 15 * wave(t, 0.6)}}

    def congrats(t):
        return {"body": {"y": 30 * abs(wave(t, 0.7)), "sy": 1 + 0.05 * wave(t, 0.35)}, "rays": {"r": -120 * t},
                "arm_1": {"r": 140 + 25 * wave(t, 0.35)}, "arm_2": {"r": -140 - 25 * wave(t, 0.35)}, "face": {"r": 6 * wave(t, 0.7)}}

    def hand(arm, a0, a1, wavy=False, dur=0.6):
        sign = 1 if arm == "arm_1" else -1

        def fn(t):
            k = a0 + (a1 - a0) * ease(t, 0.0, dur)
            w = 20 * wave(t, 0.3) if wavy else 0.0
            return {arm: {"r": sign * (k + w)}, "rays": {"r": -10 * t}, "face": {"r": -sign * 4 * bump(t, 0, dur)}}
        return fn

    happy = {"eyes": [(0.0, "eyes_closed")], "mouth": [(0.0, "mouth_open")]}
    r.anim("idle", 4.0, idle, attachments={"eyes": [(0.0, "eyes_open"), (1.8, "eyes_closed"), (1.95, "eyes_open")],
                                           "mouth": [(0.0, "mouth_smile")], "headphones": [(0.0, None)]})
    r.anim("idle_EB", 2.0, idle_eb, attachments={"eyes": [(0.0, "eyes_open"), (0.5, "eyes_closed"), (0.65, "eyes_open")],
                                                 "mouth": [(0.0, "mouth_smile")], "headphones": [(0.0, None)]})
    r.anim("start_game_character", 1.4, start, attachments={"mouth": [(0.0, "mouth_open"), (1.0, "mouth_smile")]})
    r.anim("movement", 1.5, movement, attachments={"mouth": [(0.0, "mouth_open"), (1.4, "mouth_smile")]})
    r.anim("hedaset", 1.2, headset, attachments={"headphones": [(0.0, "headphones")], "eyes": [(0.0, "eyes_closed")],
                                                 "mouth": [(0.0, "mouth_smile")]})
    r.anim("congretulations", 1.4, congrats, attachments=happy)
    r.anim("front_hand_1_step_a", 0.5, hand("arm_1", 0, 140, dur=0.5), attachments={"mouth": [(0.0, "mouth_open")]})
    r.anim("front_hand_1_step_b", 0.9, hand("arm_1", 140, 140, wavy=True, dur=0.1), attachments={"mouth": [(0.0, "mouth_open")]})
    r.anim("front_hand_1_step_c", 0.5, hand("arm_1", 140, 0, dur=0.5), attachments={"mouth": [(0.0, "mouth_smile")]})
    r.anim("front_hand_2_step_1", 0.5, hand("arm_2", 0, 140, dur=0.5), attachments={"mouth": [(0.0, "mouth_open")]})
    r.anim("front_hand_1_step_2", 0.9, hand("arm_2", 140, 140, wavy=True, dur=0.1), attachments={"mouth": [(0.0, "mouth_open")]})
    r.anim("front_hand_1_step_3", 0.5, hand("arm_2", 140, 0, dur=0.5), attachments={"mouth": [(0.0, "mouth_smile")]})
    return r


RIGS = {"Giraff": giraffe, "tiger": tiger, "Zebra": zebra, "pig": pig, "horse": horse, "elephant": elephant,
        "dear": deer, "dog": dog, "lion": lion, "MS_Monkey": monkey, "Ms_Squirrel": squirrel,
        "pinkBlueButterfly1png": butterfly, "Turtle_400": turtle, "snail": snail, "sun": sun, "owl": owl, "Bee": bee}


def build(name):
    return RIGS[name]()


def make(name, paths):
    json_path, atlas_path, page_path = paths
    rig = build(name)
    data = rig.to_json()
    F.write_json(data, json_path)
    F.write_atlas(f"{name}.png", rig.images, atlas_path, page_path)
