#!/usr/bin/env python3
"""Lists the includes in src/ that point to a folder above the including file's own.

The folders form layers: a file may include its own folder and the folders of lower layers
only. Inside model/ and dynamics/ the subfolders follow the stages of a run and form layers of
their own in the same way (a file at the top of such a folder, outside every subfolder, is
refused). Exit status 1 when any include breaks the order (each is listed), 0 otherwise.
Usage: check_layers.py [src-folder]
"""
import pathlib
import re
import sys

# Lower number = lower layer. text and math share a layer and do not include each other.
LAYERS = {
    "records": 0,
    "io": 1,
    "text": 2, "math": 2,
    "model": 3,
    "pairlist": 4,
    "solvation": 5,
    "energy": 6,
    "dynamics": 7,
    "run": 8,
}
# The stages inside a folder, lowest first.
SUBLAYERS = {
    "model": ["input", "library", "completion", "definitions", "topology", "forcefield"],
    "dynamics": ["integrator", "md", "minimiser", "analysis", "sampling"],
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([A-Za-z_]+)/([A-Za-z_]+/)?')


def sub_violation(own_top, own_sub, target_sub):
    """The reason an include from own_sub to target_sub inside own_top breaks the order."""
    order = SUBLAYERS[own_top]
    if target_sub not in order:
        return f"includes unknown {own_top} stage '{target_sub}'"
    if order.index(target_sub) > order.index(own_sub):
        return f"{own_top}/{own_sub} includes {own_top}/{target_sub}"
    return None


def violations(src):
    found = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        parts = path.relative_to(src).parts
        own = parts[0]
        if own not in LAYERS:
            found.append(f"{path}: folder '{own}' has no layer")
            continue
        own_sub = None
        if own in SUBLAYERS:
            own_sub = parts[1] if len(parts) > 2 else None
            if own_sub not in SUBLAYERS[own]:
                found.append(f"{path}: not in a stage folder of {own}/ ({', '.join(SUBLAYERS[own])})")
                continue
        for n, line in enumerate(path.read_text().splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            target = m.group(1)
            if target == own:
                if own_sub is not None:
                    why = sub_violation(own, own_sub, (m.group(2) or "").rstrip("/"))
                    if why:
                        found.append(f"{path}:{n}: {why} ({line.strip()})")
                continue
            if target not in LAYERS:
                found.append(f"{path}:{n}: includes unknown folder '{target}'")
            elif LAYERS[target] >= LAYERS[own]:
                found.append(f"{path}:{n}: {own} includes {target} ({line.strip()})")
    return found


def main():
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else
                       pathlib.Path(__file__).resolve().parent.parent / "src")
    found = violations(src)
    for v in found:
        print(v)
    if found:
        print(f"{len(found)} include(s) against the layer order", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
