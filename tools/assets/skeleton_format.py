"""Writing and reading the skeleton files: NAME.json (bones, slots, skins with region
attachments, animations with rotate/translate/scale and attachment timelines), NAME.atlas (the
older libgdx text form, one page) and the page image; plus a small renderer of a pose, used by the
contact sheets and by the pipeline's own checks."""

import json
import math

from PIL import Image

import pic_lib as P


def pack(images, pad=2, width=1024):
    """Shelf packing, tallest first; returns ({name: (x, y)}, page_w, page_h)."""
    order = sorted(images, key=lambda n: (-images[n].height, n))
    x = y = shelf = 0
    pos = {}
    page_w = min(width, max(im.width for im in images.values()) + 2 * pad)
    page_w = max(page_w, 64)
    for n in order:
        im = images[n]
        if x + im.width + pad > width:
            x, y, shelf = 0, y + shelf + pad, 0
        pos[n] = (x + pad, y + pad)
        x += im.width + pad
        shelf = max(shelf, im.height)
        page_w = max(page_w, x + pad)
    page_h = y + shelf + 2 * pad
    # power-of-two-friendly sizes are not needed by the engine; keep the page tight
    return pos, page_w, page_h


def write_atlas(page_name, images, atlas_path, page_path):
    pos, w, h = pack(images)
    page = P.canvas(w, h)
    for n, (x, y) in pos.items():
        page.paste(images[n], (x, y))
    P.save(page, page_path)
    lines = ["", page_name, f"size: {w},{h}", "format: RGBA8888", "filter: Linear,Linear", "repeat: none"]
    for n in sorted(images):
        im = images[n]
        x, y = pos[n]
        lines += [n, "  rotate: false", f"  xy: {x}, {y}", f"  size: {im.width}, {im.height}",
                  f"  orig: {im.width}, {im.height}", "  offset: 0, 0", "  index: -1"]
    with open(atlas_path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def write_json(data, path):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        json.dump(data, f, separators=(",", ":"), ensure_ascii=False)
        f.write("\n")


# --- A minimal renderer of the setup pose or of a sampled animation pose ---------------------

def bone_worlds(bones, pose=None):
    """World matrices (a, b, c, d, x, y) of the bones, y up; `pose` adds per-bone offsets."""
    world = {}
    for b in bones:
        off = (pose or {}).get(b["name"], (0, 0, 0, 1, 1))
        r = math.radians(b.get("rotation", 0) + off[0])
        sx, sy = b.get("scaleX", 1) * off[3], b.get("scaleY", 1) * off[4]
        la, lb, lc, ld = math.cos(r) * sx, -math.sin(r) * sy, math.sin(r) * sx, math.cos(r) * sy
        x, y = b.get("x", 0) + off[1], b.get("y", 0) + off[2]
        if "parent" in b:
            pa, pb, pc, pd, px, py = world[b["parent"]]
            world[b["name"]] = (pa * la + pb * lc, pa * lb + pb * ld, pc * la + pd * lc, pc * lb + pd * ld,
                                pa * x + pb * y + px, pc * x + pd * y + py)
        else:
            world[b["name"]] = (la, lb, lc, ld, x, y)
    return world


def attachment_corners(att, m):
    w, h = att["width"], att["height"]
    r = math.radians(att.get("rotation", 0))
    sx, sy = att.get("scaleX", 1), att.get("scaleY", 1)
    out = []
    for cx, cy in ((-w / 2, -h / 2), (w / 2, -h / 2), (w / 2, h / 2), (-w / 2, h / 2)):
        cx, cy = cx * sx, cy * sy
        x = cx * math.cos(r) - cy * math.sin(r) + att.get("x", 0)
        y = cx * math.sin(r) + cy * math.cos(r) + att.get("y", 0)
        out.append((m[0] * x + m[1] * y + m[4], m[2] * x + m[3] * y + m[5]))
    return out


def render(data, images, size=256, pose=None, attachments=None, skin=None):
    """Draws the skeleton (setup pose, or `pose` offsets) fitted into a size x size picture.
    Only for previews: rotation of parts is drawn by rotating the part image."""
    world = bone_worlds(data["bones"], pose)
    skins = data["skins"] if isinstance(data["skins"], dict) else {s["name"]: s["attachments"] for s in data["skins"]}
    sk = data["skeleton"]
    k = (size - 8) / max(sk["width"], sk["height"])
    out = P.canvas(size, size)
    for slot in data["slots"]:
        name = (attachments or {}).get(slot["name"], slot.get("attachment"))
        if not name:
            continue
        att = (skins.get(skin or "", {}).get(slot["name"], {}).get(name)
               or skins["default"].get(slot["name"], {}).get(name))
        if att is None:
            continue
        m = world[slot["bone"]]
        corners = attachment_corners(att, m)
        cx = sum(p[0] for p in corners) / 4
        cy = sum(p[1] for p in corners) / 4
        im = images[att.get("name", name)]
        scale_x = math.hypot(m[0], m[2]) * att.get("scaleX", 1) * k
        scale_y = math.hypot(m[1], m[3]) * att.get("scaleY", 1) * k
        flip = (m[0] * m[3] - m[1] * m[2]) < 0
        part = im.resize((max(1, round(im.width * scale_x)), max(1, round(im.height * scale_y))), Image.LANCZOS)
        if flip:
            part = part.transpose(Image.FLIP_LEFT_RIGHT)
        angle = math.degrees(math.atan2(m[2], m[0])) + att.get("rotation", 0)
        part = part.rotate(angle, resample=Image.BICUBIC, expand=True)
        px = (cx - sk["x"]) * k + 4 + (size - 8 - sk["width"] * k) / 2
        py = size - 4 - (cy - sk["y"]) * k - (size - 8 - sk["height"] * k) / 2
        out = P.paste_center(out, part, px, py)
    return out


def read_atlas(atlas_path):
    """The regions of a one-page atlas in the older form this pipeline writes: {name: image}."""
    import os
    with open(atlas_path, encoding="utf-8") as f:
        lines = [l.rstrip("\n") for l in f]
    lines = [l for l in lines if l.strip()]
    page = Image.open(os.path.join(os.path.dirname(atlas_path), lines[0].strip())).convert("RGBA")
    regions, name, props = {}, None, {}

    def flush():
        if name is not None:
            x, y = map(int, props["xy"].split(","))
            w, h = map(int, props["size"].split(","))
            regions[name] = page.crop((x, y, x + w, y + h))

    for line in lines[1:]:
        if ":" in line and not line.startswith(" ") and name is None:
            continue            # page properties
        if not line.startswith(" "):
            flush()
            name, props = line.strip(), {}
        else:
            k, v = line.strip().split(":", 1)
            props[k.strip()] = v.strip()
    flush()
    return regions


def load(res_dir, name):
    import os
    with open(os.path.join(res_dir, name + ".json"), encoding="utf-8") as f:
        data = json.load(f)
    return data, read_atlas(os.path.join(res_dir, name + ".atlas"))
