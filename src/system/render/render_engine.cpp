/*
 * Holds the engine choice, fast until selectRenderEngine gets another known name; an unknown name
 * leaves it unchanged.
 */
#include "render/render_engine.h"

RenderEngine renderEngine = RenderEngine::fast;

bool selectRenderEngine(std::string_view name) {
  if (name == "fast") {
    renderEngine = RenderEngine::fast;
  } else if (name == "reference") {
    renderEngine = RenderEngine::reference;
  } else {
    return false;
  }
  return true;
}
