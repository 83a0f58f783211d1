#!/usr/bin/env python3
"""Writes the demo's sample part, bracket.stl (binary STL): an L-shaped
bracket with a round boss on its base flange. Run it again after changing
the dimensions; the demo and its tests only read the result."""

import math
import struct
import sys


def normal(a, b, c):
    u = [b[i] - a[i] for i in range(3)]
    v = [c[i] - a[i] for i in range(3)]
    n = [u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]]
    length = math.sqrt(sum(x * x for x in n)) or 1.0
    return [x / length for x in n]


def extrude(profile, depth):
    """Extrudes a counter-clockwise polygon of the XZ plane along +Y. The
    polygon is split into triangles as a fan from its first corner, which
    suits the L profile below (its first corner sees every other one)."""
    triangles = []
    count = len(profile)
    front = [(x, 0.0, z) for x, z in profile]
    back = [(x, depth, z) for x, z in profile]
    for i in range(1, count - 1):
        triangles.append((front[0], front[i], front[i + 1]))
        triangles.append((back[0], back[i + 1], back[i]))
    for i in range(count):
        j = (i + 1) % count
        triangles.append((front[i], back[j], front[j]))
        triangles.append((front[i], back[i], back[j]))
    return triangles


def cylinder(cx, cy, z0, radius, height, segments=48):
    triangles = []
    top = z0 + height
    for k in range(segments):
        a0 = 2 * math.pi * k / segments
        a1 = 2 * math.pi * (k + 1) / segments
        p0 = (cx + radius * math.cos(a0), cy + radius * math.sin(a0))
        p1 = (cx + radius * math.cos(a1), cy + radius * math.sin(a1))
        triangles.append(((cx, cy, top), (p0[0], p0[1], top), (p1[0], p1[1], top)))
        triangles.append(((cx, cy, z0), (p1[0], p1[1], z0), (p0[0], p0[1], z0)))
        triangles.append(((p0[0], p0[1], z0), (p1[0], p1[1], z0), (p1[0], p1[1], top)))
        triangles.append(((p0[0], p0[1], z0), (p1[0], p1[1], top), (p0[0], p0[1], top)))
    return triangles


def main(path):
    # L profile in the XZ plane: a 60 mm base flange and a 45 mm upright, 8 mm thick.
    profile = [(0, 0), (60, 0), (60, 8), (8, 8), (8, 45), (0, 45)]
    triangles = extrude(profile, 40.0)
    triangles += cylinder(38.0, 20.0, 8.0, 9.0, 10.0)
    with open(path, "wb") as out:
        header = b"Velmora demo sample: L bracket with boss"
        out.write(header.ljust(80, b" "))
        out.write(struct.pack("<I", len(triangles)))
        for a, b, c in triangles:
            out.write(struct.pack("<3f", *normal(a, b, c)))
            for p in (a, b, c):
                out.write(struct.pack("<3f", *p))
            out.write(struct.pack("<H", 0))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "bracket.stl")
