// The warning shown before a render with a large iteration limit.
#pragma once

// The answers, which the main loop acts on.
constexpr float changeLimitAnswer = 1;   // change the limit first: no render now
constexpr float renderAnywayAnswer = 2;  // render with the limit as it is

// Sets answer to 1 for t or T (change the limit, do not render) and to 2 for n or N (render
// anyway); any other key or a click leaves it as it is. The screen is put back and the pointer
// is hidden on return.
void askIterationWarning(float& answer, float& iterationLimit);
