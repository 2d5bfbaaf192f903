#!/usr/bin/env python3
"""Lists the includes in src/ that point to a folder above the including file's own.

The folders form layers: a file may include its own folder and the folders of lower layers
only. Inside model/ and dynamics/ the subfolders follow the stages of a run and form layers of
their own in the same way (a file at the top of such a folder, outside every subfolder, is
refused). Inside the folders of ORDERED_FILES the files hold an order too: no include
circle among them, where a header and its .cpp count as one file (the table of the energy
terms includes the calls of its rows, so a call that included a file above the table would
include itself back through it). Exit status 1 when any include breaks the order (each is
listed), 0 otherwise.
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
# The folders whose files hold an order among themselves (no include circle).
ORDERED_FILES = ["energy"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([A-Za-z_]+)/([A-Za-z_]+/)?')
INCLUDED_FILE = re.compile(r'^\s*#\s*include\s+"([A-Za-z_/]+)\.(?:h|inc)"')


def include_graph(src, folder):
    """The includes between the files of src/folder, a header and its .cpp as one file:
    {file: {included file: (path, line number)}} with files named as included (energy/x)."""
    graph = {}
    for path in sorted((src / folder).rglob("*")):
        if path.suffix not in (".h", ".cpp", ".inc"):
            continue
        own = str(path.relative_to(src).with_suffix(""))
        edges = graph.setdefault(own, {})
        for n, line in enumerate(path.read_text().splitlines(), 1):
            m = INCLUDED_FILE.match(line)
            if m and m.group(1).startswith(folder + "/") and m.group(1) != own:
                edges.setdefault(m.group(1), (path, n))
    return graph


def include_circles(src, folder):
    """The knots of the include graph of src/folder (sets of files that include each other
    through their includes, found as its strongly connected parts), one message each with
    one circle of the knot and its first include."""
    graph = include_graph(src, folder)
    index, low, stack, on_stack, knots = {}, {}, [], set(), []

    def connect(node):  # Tarjan's strongly connected components
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for target in sorted(graph[node]):
            if target not in graph:
                continue
            if target not in index:
                connect(target)
                low[node] = min(low[node], low[target])
            elif target in on_stack:
                low[node] = min(low[node], index[target])
        if low[node] == index[node]:
            knot = []
            while True:
                top = stack.pop()
                on_stack.discard(top)
                knot.append(top)
                if top == node:
                    break
            if len(knot) > 1:
                knots.append(sorted(knot))

    for node in sorted(graph):
        if node not in index:
            connect(node)
    found = []
    for knot in knots:
        members = set(knot)
        # The shortest circle through the knot's first file (breadth first inside the knot).
        came = {knot[0]: None}
        queue, last = [knot[0]], None
        while queue and last is None:
            node = queue.pop(0)
            for target in sorted(graph[node]):
                if target == knot[0]:
                    last = node
                    break
                if target in members and target not in came:
                    came[target] = node
                    queue.append(target)
        circle = [knot[0]]
        while last is not None:
            circle.insert(1, last)
            last = came[last]
        circle = circle[:1] + circle[2:] + [knot[0]] if len(circle) > 1 else circle
        where, n = graph[knot[0]][circle[1]]
        found.append(f"{where}:{n}: include circle inside {folder}/ among "
                     f"{', '.join(knot)}: " + " -> ".join(circle))
    return found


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
    for folder in ORDERED_FILES:
        found += include_circles(src, folder)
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
