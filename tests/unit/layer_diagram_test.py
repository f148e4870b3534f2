#!/usr/bin/env python3
"""The layer diagram of docs/architecture.md against the layer table of CMakeLists.txt: every
add_layer of the table is one line of the diagram with the same links, and the diagram has no
layer the table lacks. A link the build chooses (${PNG_ENCODER}, ${SYSTEM_WAIT}) is drawn as a
labelled arrow to each library it may be.

usage: layer_diagram_test.py SOURCE_ROOT"""
import re
import sys

CHOICES = {
    "${PNG_ENCODER}": ["png_libpng", "png_stored"],
    "${SYSTEM_WAIT}": ["wait_page_turns", "wait_threads"],
}
OUTSIDE = {"Threads": "Threads::Threads", "PNG": "PNG::PNG", "X11": "PkgConfig::X11",
           "SDL2": "PkgConfig::SDL2", "ZLIB": "ZLIB::ZLIB", "GIF": "GIF::GIF",
           "FFMPEG": "PkgConfig::FFMPEG"}


def table(cmake):
    """Each layer's links and exposed libraries, as the add_layer calls give them; the
    APART flag, which the diagram does not draw, is left out."""
    layers = {}
    for call in re.findall(r"^\s*add_layer\(([^)]*)\)", cmake, re.M):
        words = call.split()
        if words[0] == "name":  # the function's own definition
            continue
        name, kind, found = words[0], None, {"LINKS": [], "EXPOSES": []}
        for word in words[2:]:
            if word == "APART":
                continue
            if word in found:
                kind = word
            else:
                found[kind] += CHOICES.get(word, [word])
        layers[name] = {k: sorted(v) for k, v in found.items()}
    return layers


def diagram(markdown):
    """Each layer's arrows in the diagram: plain and labelled ones are links, dotted ones
    exposed libraries."""
    block = re.search(r"```mermaid\n(.*?)```", markdown, re.S).group(1)
    arrow = re.compile(r'^(\w+) (-->|-- "[^"]*" -->|-\. "exposes" \.->) (.*)$')
    layers = {}
    for line in block.splitlines():
        m = arrow.match(line.strip())
        if not m:
            continue
        kind = "EXPOSES" if m.group(2).startswith("-.") else "LINKS"
        targets = [OUTSIDE.get(t.strip(), t.strip()) for t in m.group(3).split("&")]
        layer = layers.setdefault(m.group(1), {"LINKS": [], "EXPOSES": []})
        layer[kind] = sorted(layer[kind] + targets)
    return layers


def main():
    root = sys.argv[1]
    want = table(open(f"{root}/CMakeLists.txt").read())
    got = diagram(open(f"{root}/docs/architecture.md").read())
    wrong = [f"{name}: the table links {want[name]}, the diagram draws {got.get(name)}"
             for name in want if got.get(name, {"LINKS": [], "EXPOSES": []}) != want[name]]
    wrong += [f"{name}: in the diagram, not in the table" for name in got if name not in want]
    for line in wrong:
        print("FAIL", line)
    print(f"{len(want)} layers, the diagram {'differs' if wrong else 'agrees'}")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
