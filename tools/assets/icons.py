#!/usr/bin/python3
"""Makes the game's application icon in the hicolor theme's usual sizes.

    icons.py --out DIR      writes DIR/hicolor/SIZExSIZE/apps/tumbleroot.png

A soap bubble with a green sprout on a sky-blue rounded square: the game's bubbles and its name,
readable from 16 to 512 pixels. Drawn large once and scaled down, so every size is the same
picture. Deterministic (no timestamps), so the files only change when this script does."""

import argparse
import os

from PIL import Image, ImageDraw, ImageFilter

SIZES = (16, 24, 32, 48, 64, 128, 256, 512)
MASTER = 1024


def master():
    img = Image.new("RGBA", (MASTER, MASTER), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    # Sky: a rounded square with a light top.
    sky = Image.new("RGBA", (MASTER, MASTER))
    for y in range(MASTER):
        t = y / MASTER
        sky.paste((int(120 + 60 * (1 - t)), int(190 + 40 * (1 - t)), 250, 255), (0, y, MASTER, y + 1))
    mask = Image.new("L", (MASTER, MASTER), 0)
    ImageDraw.Draw(mask).rounded_rectangle((40, 40, MASTER - 40, MASTER - 40), radius=200, fill=255)
    img.paste(sky, (0, 0), mask)
    # Grass at the bottom, clipped to the square.
    grass = Image.new("RGBA", (MASTER, MASTER), (0, 0, 0, 0))
    ImageDraw.Draw(grass).ellipse((-200, 760, MASTER + 200, 1500), fill=(96, 186, 70, 255))
    img.paste(grass, (0, 0), Image.composite(grass.split()[3], Image.new("L", (MASTER, MASTER), 0), mask))
    # The sprout.
    d.line((512, 800, 512, 600), fill=(60, 140, 50, 255), width=36)
    d.ellipse((380, 540, 520, 640), fill=(110, 200, 80, 255))
    d.ellipse((504, 500, 664, 610), fill=(110, 200, 80, 255))
    # The bubble around it: a translucent disc, a rim and a highlight.
    bubble = Image.new("RGBA", (MASTER, MASTER), (0, 0, 0, 0))
    b = ImageDraw.Draw(bubble)
    b.ellipse((212, 230, 812, 830), fill=(255, 255, 255, 60), outline=(255, 255, 255, 230), width=34)
    b.ellipse((320, 320, 470, 430), fill=(255, 255, 255, 200))
    bubble = bubble.filter(ImageFilter.GaussianBlur(2))
    img.alpha_composite(bubble)
    return img


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    big = master()
    for size in SIZES:
        folder = os.path.join(args.out, "hicolor", f"{size}x{size}", "apps")
        os.makedirs(folder, exist_ok=True)
        big.resize((size, size), Image.LANCZOS).save(os.path.join(folder, "tumbleroot.png"), optimize=True)


if __name__ == "__main__":
    main()
