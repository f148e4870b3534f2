/*
 * Lays a fixed arrow, kept as rows of characters, over an image already painted; its clear dots
 * leave the image as it was.
 */
#include "platform/sdl/pointer_sprite.h"

#include "platform/screen.h"

namespace {

// The classic arrow: '#' black outline, 'o' white body; the tip is the top-left pixel.
constexpr const char* arrow[] = {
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
// Must match the length of the rows above, since it bounds the column index.
constexpr int arrowWidth = 10;
constexpr std::uint32_t black = 0xff000000;
constexpr std::uint32_t white = 0xffffffff;

}  // namespace

void drawPointer(std::uint32_t* image, int pitch, int x, int y) {
  for (int row = 0; row < static_cast<int>(std::size(arrow)); ++row) {
    for (int column = 0; column < arrowWidth; ++column) {
      const char dot = arrow[row][column];
      const int px = x + column, py = y + row;
      // Needs x and y of at least 0. At x = 635 on a 640 wide screen, columns 0 to 4 are drawn.
      if (dot == '.' || px >= screenWidth || py >= screenHeight) continue;
      image[py * pitch + px] = dot == '#' ? black : white;
    }
  }
}
