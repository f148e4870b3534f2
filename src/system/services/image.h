// Captured screen rectangles.
//
// Layout, as bytes from the first word (little-endian within each 32-bit word): width and
// height as 16-bit numbers, then for each row from the top four plane rows (plane 0 first) of
// ceil(w / 8) bytes, plane k holding bit k of each pixel's index, leftmost pixel in the most
// significant bit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

using ImageBuffer = std::span<std::uint32_t>;

// How putImage combines each pixel of the image with the screen.
enum class PutVerb { Or = 0, And = 1, InvertedReplace = 2, Replace = 3, Xor = 4 };

// Bytes that a capture of a w x h rectangle takes.
std::size_t imageBytes(int width, int height);

void captureRect(double x1, double y1, double x2, double y2, ImageBuffer buffer,
                 std::size_t startWord = 0);
void putImage(double x, double y, ImageBuffer buffer, PutVerb verb, std::size_t startWord = 0);
