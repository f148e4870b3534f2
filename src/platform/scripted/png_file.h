// The screen as a PNG file: 8-bit indexed, the pixels exactly the screen's palette indices.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/screen.h"

class PngWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws PngWriteError, its what() naming the file and the reason.
void writeScreenPng(const std::string& path, const Screen& picture);
