// Shrinks a diverging case: drops program steps, data regions and preset registers one
// group at a time, keeping each removal after which the two renders still differ.
#pragma once
#include <functional>

#include "fuzz_case.h"

// `diverges` renders a case on both sides and says whether they differ.
FuzzCase reduce_case(FuzzCase c, const std::function<bool(const FuzzCase&)>& diverges);
