// Which engine renders the pictures: the fast one computes colours ahead on worker threads and
// with vector code; the reference evaluates each pixel where the block walk reaches it. Both
// give the same pixels, polls and cursor.
#pragma once

#include <string_view>

enum class RenderEngine { fast, reference };

extern RenderEngine renderEngine;

// Selects the engine by its name, "fast" or "reference"; false for any other name.
bool selectRenderEngine(std::string_view name);
