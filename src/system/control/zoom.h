// The zoom by a selection: the parameters go into the dialog's fields and come back from them.
#pragma once

#include "render/block_renderer.h"

// Each field shows its parameter as the nearest text that fits the field.
void writeFieldTexts();
// A field whose text reads as it was written gives back the exact value it was written from;
// an edited field is read from its text.
void readFieldTexts();
// The press corner and the release corner of the selection become the new plane window and
// the dialog opens. Accepted, the next pass starts a new picture at the screen window's
// top-left corner; cancelled, every parameter and the cursor stay as they were.
void zoomAndEdit(float startX, float startY, float endX, float endY, RenderCursor& cursor);
