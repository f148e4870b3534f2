// The context of the front end's polls (backend/backend.h), built once and kept up to date as
// the program goes, so that each poll hands it on as it stands: the mouse driver keeps the
// pointer's visibility in it, the render says in it that it runs and adds its work.
#pragma once

#include "backend/backend.h"

namespace pollContextDetail {
// Kept on the program's own thread.
extern PollContext context;
}  // namespace pollContextDetail
