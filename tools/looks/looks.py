#!/usr/bin/env python3
"""Writes the art of the skin, weapon and weapon-effect rows into assets/ (skins, weapons, effects and
their pictures). `--check` writes nothing and fails when a file differs from what would be written."""

import argparse
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import shapes  # noqa: E402
import darts  # noqa: E402
import effects  # noqa: E402
import skins  # noqa: E402
import weapons  # noqa: E402


def table(writer, name):
    with open(writer.path("Assets/KestGame/Resources/Game/Cfg/%s.json" % name), encoding="utf-8") as f:
        return json.load(f)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--assets", default=os.path.join(os.path.dirname(__file__), "..", "..", "assets"))
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()
    writer = shapes.Writer(os.path.abspath(args.assets), args.check)
    skins.write(writer)
    weapons.write(writer, table(writer, "WeaponCfg"))
    darts.write(writer, table(writer, "WeaponCfg"))
    effects.write(writer, table(writer, "WeaponEffectCfg"))
    if writer.stale:
        for r in writer.stale:
            print("looks: out of date: " + r, file=sys.stderr)
        return 1
    print("looks: %d files %s" % (len(writer.written), "up to date" if args.check else "written"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
