// Runs one single-instruction test vector on the processor in flat-memory mode and compares
// the final registers, the final RAM bytes and the bus activity cycle by cycle; then runs it
// once more through the processor's run loop and compares the end state again.
#pragma once
#include <string>

#include "json_value.h"
#include "smp_bus.h"
#include "spc700.h"

class VectorCheck {
public:
    VectorCheck();
    // Empty string when the vector passes, else what differed first.
    std::string run(const JsonValue& test);

private:
    bool load_initial(const JsonValue& initial, std::string& fault);
    void clear_touched(const JsonValue& test);
    // What differs first from the expected registers, RAM and cycle count, or "".
    std::string check_final(const JsonValue& final_state, size_t cycle_count);
    // `fault`, or else what differs first in the recorded bus events.
    std::string check_bus_cycles(const JsonValue& cycles, std::string fault);

    BusTrace trace_;
    SmpBus bus_;
    Spc700 cpu_;
};
