// spcrender -o DIR IN...: every input rendered into DIR, several songs at once, with one
// progress line for the whole run. A failing input is reported and the others go on.
#pragma once
#include "render_options.h"

// Returns the exit status: 0 when every input was rendered, else 1.
int run_batch_render(const RenderOptions& options);
