/*
 * Keeps the arrow as a grid of characters, one string to a row, and turns a cell of it into the
 * kind of dot painted there.
 */
#include "live/pointer_sprite.h"

namespace {

// '#' black outline, 'o' white body; the tip is the top-left dot.
constexpr const char* arrow[pointerHeight] = {
    "#.........",  //
    "##........",  //
    "#o#.......",  //
    "#oo#......",  //
    "#ooo#.....",  //
    "#oooo#....",  //
    "#ooooo#...",  //
    "#oooooo#..",  //
    "#ooooooo#.",  //
    "#oooo#####",  //
    "#oo#oo#...",  //
    "#o#.#oo#..",  //
    "##..#oo#..",  //
    "#....#oo#.",  //
    ".....#oo#.",  //
    "......##..",  //
};

}  // namespace

PointerDot pointerDot(int column, int row) {
  // Both values index the grid directly, so row must be 0 to 15.
  switch (arrow[row][column]) {
    case '#':
      return PointerDot::outline;
    case 'o':
      return PointerDot::body;
    default:
      return PointerDot::none;
  }
}
