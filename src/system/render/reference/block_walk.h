// The block recursion of the renderer, the same for both engines: the poll, the corner and the
// perimeter, then the fill or the four children. Where the colours come from is the engine's.
#pragma once

#include "services/screen.h"
#include "state/render_cursor.h"
#include "state/view_parameters.h"

constexpr float rootBlockSize = 94;

// Blocks are numbered within their root block: the root is 0, the children of block b are
// 4b + 1 to 4b + 4 in the order they are rendered. Sizes 94, 46, 22, 10, 4 and 1 give 1365.
constexpr int blocksPerRoot = 1365;
constexpr int firstChild(int block) {
  return 4 * block + 1;
}

// The poll at the start of every block: a key or a mouse button sets abortFlag, once the
// button is released.
void pollForInterrupt();

// Moves the cursor to the next root block; false when the picture is complete.
bool advanceCursor(RenderCursor& cursor, const ViewParameters& v);

// Runs i from first while i <= last in steps of 1, the end worked out once by the caller.
// Far from the origin a step of 1 no longer changes a 32-bit real; such a run stops rather
// than going on for ever (those pixels are far off the screen).
template <typename Visit>
void countUp(float first, float last, Visit visit) {
  for (float i = first; i <= last;) {
    visit(i);
    const float next = i + 1;
    if (next == i) break;
    i = next;
  }
}

// The pixels a block evaluates, in order: its top-left corner, then for a size above 1 the
// top, right, bottom and left edges, each corner once.
template <typename Visit>
void forEachEvaluatedPixel(float x, float y, float s, Visit visit) {
  visit(x, y);
  if (s <= 1) return;
  countUp(x + 1, x + s - 2, [&](float i) { visit(i, y); });
  countUp(y, y + s - 2, [&](float j) { visit(x + s - 1, j); });
  countUp(x + 1, x + s - 1, [&](float i) { visit(i, y + s - 1); });
  countUp(y + 1, y + s - 1, [&](float j) { visit(x, j); });
}

struct Block {
  float x, y, size;
  int number;
};

// The four children tile the inside: top left, top right, bottom right, bottom left.
template <typename Visit>
void forEachChild(const Block& b, Visit visit) {
  const float h = b.size / 2 - 1;
  const int c = firstChild(b.number);
  visit(Block{b.x + 1, b.y + 1, h, c});
  visit(Block{b.x + h + 1, b.y + 1, h, c + 1});
  visit(Block{b.x + h + 1, b.y + h + 1, h, c + 2});
  visit(Block{b.x + 1, b.y + h + 1, h, c + 3});
}

// A block whose perimeter is not uniform is split into four; a single pixel has no perimeter.
// Uniformity is judged on the plain colours, the first one being the reference.
struct Perimeter {
  bool started = false;
  bool uniform = true;
  float reference = 0;
  float last = 0;

  void add(float colour) {
    if (!started) {
      started = true;
      reference = colour;
    } else if (colour != reference) {
      uniform = false;
    }
    last = colour;
  }
  bool splits(float size) const { return size > 1 && !uniform; }
};

// Source: evaluate(block) plots the block's evaluated pixels in their order, each combined with
// the old pixel, and judges their plain colours.
template <typename Source>
void walkBlock(const Block& b, Source& source) {
  if (viewParameters.abortFlag == 1) return;
  pollForInterrupt();
  const Perimeter p = source.evaluate(b);
  if (p.splits(b.size)) {
    forEachChild(b, [&](const Block& child) { walkBlock(child, source); });
  } else if (b.size > 1) {
    fillBox(b.x + 1, b.y + 1, b.x + b.size - 1, b.y + b.size - 1, p.last);
  }
}

// The scan over the root blocks from the cursor on, until the picture is complete or a poll
// interrupted it.
template <typename RenderRoot>
void scanRootBlocks(RenderCursor& cursor, RenderRoot renderRoot) {
  do {
    renderRoot(Block{cursor.x, cursor.y, rootBlockSize, 0});
    if (viewParameters.abortFlag == 1) return;
  } while (advanceCursor(cursor, viewParameters));
}
