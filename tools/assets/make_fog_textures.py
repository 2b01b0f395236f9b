#!/usr/bin/env python3
"""Writes the city fog's placeholder texture for a cell seen before, assets/Textures/Cells/FogSemi.png: plain white
at half alpha, so the ground shows through it. The fog material tints it, and the city's fade sets the material's
own alpha, so the half has to live in the picture (the full fog needs none: it hides its cell). Plain and even,
so neighbouring fogged cells join into one cover with no seam. Run from the repository root."""

from png_writer import png

SIZE = 8
TEXTURES = {"assets/Textures/Cells/FogSemi.png": 128}


def main():
    for path, alpha in TEXTURES.items():
        rows = [[255, 255, 255, alpha] * SIZE for _ in range(SIZE)]
        with open(path, "wb") as out:
            out.write(png(SIZE, SIZE, rows))
        print(path)


if __name__ == "__main__":
    main()
