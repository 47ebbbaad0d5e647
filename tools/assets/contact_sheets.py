#!/usr/bin/python3
"""Contact sheets: one picture per Category (its Item pictures, and the letter words or the
countable objects where the Category has them) and one for the Characters (selection pictures,
score pictures and the skeleton pages), to check the style at a glance.

    contact_sheets.py --res DIR [--out docs/contact] [--extra]

--extra also makes sheets of the buttons, panels and landscapes (not committed)."""

import argparse
import os
import sys

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import catalogue as C  # noqa: E402
import pic_lib as P  # noqa: E402
import skeleton_format as F  # noqa: E402

WIDTH = 1024


def sheet(title, files, res, cell=128, cols=None):
    cols = cols or max(1, WIDTH // cell)
    rows = (len(files) + cols - 1) // cols
    label_h = 18
    im = Image.new("RGB", (WIDTH, 40 + rows * (cell + label_h)), (236, 242, 250))
    d = ImageDraw.Draw(im)
    d.text((10, 8), title, font=P.font(P.ROUND_FONT, 24), fill=(40, 40, 60))
    small = P.font(P.ROUND_FONT, 11)
    for i, name in enumerate(files):
        x, y = (i % cols) * cell, 40 + (i // cols) * (cell + label_h)
        d.rectangle((x + 2, y + 2, x + cell - 3, y + cell - 3), fill=(255, 255, 255) if (i // cols + i) % 2 else (246, 248, 252))
        path = os.path.join(res, name)
        if os.path.exists(path):
            pic = Image.open(path).convert("RGBA")
            pic = P.fit(pic, cell - 12, cell - 12)
            im.paste(pic, (x + (cell - pic.width) // 2, y + (cell - pic.height) // 2), pic)
        else:
            d.text((x + 8, y + cell // 2), "missing", font=small, fill=(200, 0, 0))
        d.text((x + 4, y + cell), name[:22], font=small, fill=(60, 60, 80))
    return im


def save_sheet(im, path):
    # Quantised to a palette: small files that still show the style.
    im.quantize(colors=200, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE).save(path, optimize=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--res", required=True)
    ap.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "..", "docs", "contact"))
    ap.add_argument("--extra", action="store_true")
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    sheets = {}
    for c in range(1, 11):
        files = [f"view1_alpha{c}_{k}.png" for k in range(1, C.item_count(c) + 1)]
        if c == 1:
            files += [f"view1_alphaObj{k}.png" for k in range(1, 27)]
        if c == 3:
            files += [f"obj{k}.png" for k in range(1, 27)]
        slot = C.CATEGORY_SLOTS[c]
        files += [f"level_selection_item_{slot}.png", f"score_lvl{c}.png"]
        cell = 128 if len(files) > 24 else 170
        sheets[f"category_{c:02d}.png"] = sheet(f"Category {c}: {C.CATEGORY_NAMES[c]}", files, args.res, cell)
    chars = [f"animal_selection_ite_{i}.png" for i in range(1, 10)] + [f"Ch{i}.png" for i in range(0, 10)]
    im = sheet("Characters: selection and score pictures; skeletons in their setup pose", chars, args.res, 146)
    skel = [n for _, (n, _) in sorted(C.CHARACTERS.items())] + ["MS_Monkey", "Ms_Squirrel", "pinkBlueButterfly1png",
                                                                "Turtle_400", "snail", "sun", "owl", "Bee"]
    cell = 146
    rows = (len(skel) + 6) // 7
    poses = Image.new("RGB", (WIDTH, rows * cell + 10), (236, 242, 250))
    for i, n in enumerate(skel):
        data, regions = F.load(args.res, n)
        pic = F.render(data, regions, cell - 6)
        poses.paste(pic, ((i % 7) * cell + 3, (i // 7) * cell + 3), pic)
    both = Image.new("RGB", (WIDTH, im.height + poses.height), (236, 242, 250))
    both.paste(im, (0, 0))
    both.paste(poses, (0, im.height))
    sheets["characters.png"] = both
    if args.extra:
        ui = sorted(f for f in os.listdir(args.res) if f.endswith(".png") and not f.startswith(("view1_", "obj", "backgroundImg")))
        sheets["extra_ui.png"] = sheet("Other pictures", ui, args.res, 128)
        land = sorted(f for f in os.listdir(args.res) if f.startswith("backgroundImg"))
        sheets["extra_landscapes.png"] = sheet("Landscapes", land, args.res, 170)
    for name, im in sheets.items():
        save_sheet(im, os.path.join(args.out, name))
    print(f"contact sheets: {len(sheets)} -> {os.path.normpath(args.out)}")


if __name__ == "__main__":
    main()
