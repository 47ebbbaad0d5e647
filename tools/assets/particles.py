"""Particle effects: the four .plist files the scenes load and their textures.

- Bubble_Particle: the burst of small bubbles where a bubble is tapped (0.1 s; the Pop scene
  restarts one emitter for every pop).
- Bubble_Rotation_Particle: bubbles that rise and sway from the foot of the screen. It emits for
  8 s, as long as the mode scenes wait before they add the next emitter, so the stream never
  stops there and the emitters that pile up in those scenes stay few and quiet.
- eventPartical1: the star burst at the title screen's play button.
- PhaseCompleteParticle: confetti raining from the top edge.
The values are the particle-designer keys the engine reads; numbers are written with repr of
rounded floats so the files are byte-identical on every run."""

from PIL import ImageDraw, ImageFilter

import pic_lib as P

BLEND_ALPHA = (770, 771)      # SRC_ALPHA, ONE_MINUS_SRC_ALPHA
BLEND_ADD = (770, 1)          # SRC_ALPHA, ONE

BASE = {
    "duration": -1, "maxParticles": 50, "particleLifespan": 1.0, "particleLifespanVariance": 0,
    "angle": 90, "angleVariance": 0, "speed": 0, "speedVariance": 0, "gravityx": 0, "gravityy": 0,
    "radialAcceleration": 0, "radialAccelVariance": 0, "tangentialAcceleration": 0,
    "tangentialAccelVariance": 0, "emitterType": 0, "maxRadius": 0, "maxRadiusVariance": 0,
    "minRadius": 0, "minRadiusVariance": 0, "rotatePerSecond": 0, "rotatePerSecondVariance": 0,
    "startParticleSize": 32, "startParticleSizeVariance": 0, "finishParticleSize": -1,
    "finishParticleSizeVariance": 0, "rotationStart": 0, "rotationStartVariance": 0, "rotationEnd": 0,
    "rotationEndVariance": 0, "sourcePositionx": 0, "sourcePositiony": 0, "sourcePositionVariancex": 0,
    "sourcePositionVariancey": 0,
}


def color(prefix, r, g, b, a, var=(0, 0, 0, 0)):
    out = {f"{prefix}ColorRed": r, f"{prefix}ColorGreen": g, f"{prefix}ColorBlue": b, f"{prefix}ColorAlpha": a}
    out.update({f"{prefix}ColorVarianceRed": var[0], f"{prefix}ColorVarianceGreen": var[1],
                f"{prefix}ColorVarianceBlue": var[2], f"{prefix}ColorVarianceAlpha": var[3]})
    return out


EFFECTS = {
    "Bubble_Particle": dict(
        texture="particle_bubble.png", blend=BLEND_ALPHA, duration=0.1, maxParticles=30, emissionRate=300,
        particleLifespan=0.6, particleLifespanVariance=0.2, angle=90, angleVariance=180, speed=190,
        speedVariance=60, radialAcceleration=-120, startParticleSize=30, startParticleSizeVariance=12,
        finishParticleSize=8, sourcePositionVariancex=10, sourcePositionVariancey=10,
        **color("start", 0.85, 0.95, 1.0, 0.95, (0.15, 0.05, 0.0, 0.05)), **color("finish", 1.0, 1.0, 1.0, 0.0)),
    "Bubble_Rotation_Particle": dict(
        texture="particle_bubble.png", blend=BLEND_ALPHA, duration=8.0, maxParticles=40, emissionRate=5,
        particleLifespan=6.0, particleLifespanVariance=2.0, angle=90, angleVariance=35, speed=70,
        speedVariance=25, gravityy=12, tangentialAcceleration=0, tangentialAccelVariance=25,
        startParticleSize=34, startParticleSizeVariance=16, finishParticleSize=50, finishParticleSizeVariance=10,
        sourcePositionVariancex=300, sourcePositionVariancey=30, rotationStart=0, rotationStartVariance=180,
        rotationEnd=180, rotationEndVariance=180,
        **color("start", 0.8, 0.9, 1.0, 0.75, (0.2, 0.1, 0.0, 0.15)), **color("finish", 1.0, 1.0, 1.0, 0.0)),
    "eventPartical1": dict(
        texture="particle_star.png", blend=BLEND_ADD, duration=0.25, maxParticles=60, emissionRate=240,
        particleLifespan=1.0, particleLifespanVariance=0.3, angle=90, angleVariance=180, speed=280,
        speedVariance=80, gravityy=-320, startParticleSize=44, startParticleSizeVariance=14, finishParticleSize=12,
        rotationStart=0, rotationStartVariance=180, rotationEnd=360, rotationEndVariance=180,
        **color("start", 1.0, 0.8, 0.3, 1.0, (0.0, 0.2, 0.3, 0.0)), **color("finish", 1.0, 0.5, 0.8, 0.0)),
    "PhaseCompleteParticle": dict(
        texture="particle_confetti.png", blend=BLEND_ALPHA, duration=2.5, maxParticles=160, emissionRate=64,
        particleLifespan=3.2, particleLifespanVariance=0.6, angle=270, angleVariance=25, speed=160,
        speedVariance=60, gravityy=-90, tangentialAccelVariance=20, startParticleSize=26,
        startParticleSizeVariance=8, finishParticleSize=22, sourcePositionVariancex=390, sourcePositionVariancey=10,
        rotationStart=0, rotationStartVariance=180, rotationEnd=540, rotationEndVariance=270,
        **color("start", 0.6, 0.6, 0.6, 1.0, (0.4, 0.4, 0.4, 0.0)), **color("finish", 0.6, 0.6, 0.6, 0.3, (0.4, 0.4, 0.4, 0.0))),
}


def _value(v):
    if isinstance(v, int):
        return f"<integer>{v}</integer>"
    return f"<real>{round(float(v), 6)!r}</real>"


def plist_text(name):
    e = dict(BASE)
    e.update(EFFECTS[name])
    src, dst = e.pop("blend")
    tex = e.pop("texture")
    e["blendFuncSource"], e["blendFuncDestination"] = src, dst
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', "<dict>"]
    for k in sorted(e):
        lines.append(f"\t<key>{k}</key>\n\t{_value(e[k])}")
    lines.append(f"\t<key>textureFileName</key>\n\t<string>{tex}</string>")
    lines += ["</dict>", "</plist>", ""]
    return "\n".join(lines)


def texture(name):
    s = 64
    if name == "particle_bubble.png":
        from pictures import bubble_image
        return bubble_image(s, s, (200, 230, 255))
    if name == "particle_star.png":
        p = P.Pen(s, s)
        p.polygon(P.star_points(s / 2, s / 2 + 2, s / 2 - 2, s * 0.2), fill=(255, 255, 255, 255))
        return p.done()
    if name == "particle_sparkle.png":
        im = P.canvas(s, s)
        d = ImageDraw.Draw(im)
        d.ellipse((s * 0.3, s * 0.3, s * 0.7, s * 0.7), fill=(255, 255, 255, 255))
        return im.filter(ImageFilter.GaussianBlur(s * 0.12))
    if name == "particle_confetti.png":
        p = P.Pen(s, s)
        p.rect((s * 0.15, s * 0.32, s * 0.85, s * 0.68), fill=(255, 255, 255, 255), radius=s * 0.08)
        return p.done()
    raise ValueError(name)


def make(kind, recipe, path):
    if kind == "particle":
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(plist_text(recipe["name"]))
    else:
        P.save(texture(recipe["name"]), path)

