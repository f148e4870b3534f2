// The warning shown before a render with a large iteration limit.
#pragma once

// Sets answer to 1 for t or T (change the limit, do not render) and to 2 for n or N (render
// anyway); any other key or a click leaves it as it is. The screen is put back and the pointer
// is hidden on return.
void askIterationWarning(float& answer, float& iterationLimit);
