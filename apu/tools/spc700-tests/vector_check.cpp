#include "vector_check.h"

#include <cstdio>

namespace {
const char* const kRegisterNames[] = {"pc", "a", "x", "y", "sp", "psw"};

bool get_int(const JsonValue* v, int64_t lo, int64_t hi, int64_t& out) {
    if (!v || v->kind != JsonValue::Number || v->number < lo || v->number > hi) return false;
    out = v->number;
    return true;
}

int64_t register_value(const SpcRegisters& r, int i) {
    const int64_t values[] = {r.pc, r.a, r.x, r.y, r.sp, r.psw};
    return values[i];
}

// Calls `f(addr, value)` for each well-formed [address, byte] pair; false on a bad entry.
template <typename F>
bool for_each_byte(const JsonValue* ram, F f) {
    if (!ram || ram->kind != JsonValue::Array) return false;
    for (const JsonValue& pair : ram->items) {
        int64_t addr, value;
        if (pair.kind != JsonValue::Array || pair.items.size() != 2 ||
            !get_int(&pair.items[0], 0, 0xFFFF, addr) || !get_int(&pair.items[1], 0, 0xFF, value))
            return false;
        f(uint16_t(addr), uint8_t(value));
    }
    return true;
}

std::string describe(const char* what, int64_t expected, int64_t got) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s: expected %lld, got %lld", what, (long long)expected,
                  (long long)got);
    return buf;
}

const char* kind_name(BusEvent::Kind k) {
    return k == BusEvent::Read ? "read" : k == BusEvent::Write ? "write" : "wait";
}
}  // namespace

VectorCheck::VectorCheck() : cpu_(bus_) {
    bus_.set_flat(true, &trace_);
}

bool VectorCheck::load_initial(const JsonValue& initial, std::string& fault) {
    int64_t v[6];
    for (int i = 0; i < 6; i++) {
        if (!get_int(initial.find(kRegisterNames[i]), 0, i == 0 ? 0xFFFF : 0xFF, v[i])) {
            fault = std::string("malformed initial ") + kRegisterNames[i];
            return false;
        }
    }
    SpcRegisters r;
    r.pc = uint16_t(v[0]);
    r.a = uint8_t(v[1]);
    r.x = uint8_t(v[2]);
    r.y = uint8_t(v[3]);
    r.sp = uint8_t(v[4]);
    r.psw = uint8_t(v[5]);
    cpu_.set_registers(r);
    uint8_t* ram = bus_.ram();
    if (!for_each_byte(initial.find("ram"), [ram](uint16_t a, uint8_t b) { ram[a] = b; })) {
        fault = "malformed initial ram";
        return false;
    }
    return true;
}

void VectorCheck::clear_touched(const JsonValue& test) {
    uint8_t* ram = bus_.ram();
    auto clear = [ram](uint16_t a, uint8_t) { ram[a] = 0; };
    for (const char* part : {"initial", "final"})
        if (const JsonValue* p = test.find(part)) for_each_byte(p->find("ram"), clear);
}

std::string VectorCheck::run(const JsonValue& test) {
    const JsonValue* initial = test.find("initial");
    const JsonValue* final_state = test.find("final");
    const JsonValue* cycles = test.find("cycles");
    if (!initial || !final_state || !cycles || cycles->kind != JsonValue::Array)
        return "malformed test";

    std::string fault;
    if (!load_initial(*initial, fault)) {
        clear_touched(test);
        return fault;
    }
    cpu_.set_halted(false);
    bus_.set_cycle(0);
    trace_.count = 0;
    cpu_.step();
    fault = check_final(*final_state, cycles->items.size());
    fault = check_bus_cycles(*cycles, fault);
    clear_touched(test);
    if (!fault.empty()) return fault;

    // Again through the run loop's own dispatch, which fetches without checks and records
    // no bus events: the end state and the cycle count must be the same.
    load_initial(*initial, fault);
    cpu_.set_halted(false);
    bus_.set_flat(true, nullptr);
    bus_.set_cycle(0);
    cpu_.step_in_run_loop();
    bus_.set_flat(true, &trace_);
    fault = check_final(*final_state, cycles->items.size());
    clear_touched(test);
    return fault.empty() ? fault : "in the run loop: " + fault;
}

std::string VectorCheck::check_final(const JsonValue& final_state, size_t cycle_count) {
    std::string fault;
    SpcRegisters got = cpu_.registers();
    for (int i = 0; i < 6 && fault.empty(); i++) {
        int64_t expected;
        if (!get_int(final_state.find(kRegisterNames[i]), 0, i == 0 ? 0xFFFF : 0xFF, expected))
            fault = std::string("malformed final ") + kRegisterNames[i];
        else if (expected != register_value(got, i))
            fault = describe(kRegisterNames[i], expected, register_value(got, i));
    }
    if (fault.empty()) {
        const uint8_t* ram = bus_.ram();
        bool ok = for_each_byte(final_state.find("ram"), [&](uint16_t a, uint8_t b) {
            if (fault.empty() && ram[a] != b) {
                char what[32];
                std::snprintf(what, sizeof what, "ram[$%04X]", a);
                fault = describe(what, b, ram[a]);
            }
        });
        if (!ok) fault = "malformed final ram";
    }
    if (fault.empty() && bus_.cycle() != cycle_count)
        fault = describe("cycles", int64_t(cycle_count), int64_t(bus_.cycle()));
    return fault;
}

std::string VectorCheck::check_bus_cycles(const JsonValue& cycles, std::string fault) {
    for (size_t i = 0; fault.empty() && i < cycles.items.size() && i < BusTrace::kCapacity; i++) {
        const JsonValue& c = cycles.items[i];
        if (c.kind != JsonValue::Array || c.items.size() != 3 ||
            c.items[2].kind != JsonValue::String) {
            fault = "malformed cycle entry";
            break;
        }
        const BusEvent& e = trace_.events[i];
        const std::string& kind = c.items[2].text;
        char where[48];
        std::snprintf(where, sizeof where, "cycle %zu", i);
        if (kind != kind_name(e.kind)) {
            fault = std::string(where) + ": expected " + kind + ", got " + kind_name(e.kind);
            break;
        }
        if (e.kind == BusEvent::Idle) continue;
        int64_t addr;
        if (!get_int(&c.items[0], 0, 0xFFFF, addr)) {
            fault = std::string(where) + ": malformed address";
            break;
        }
        if (addr != e.addr)
            fault = describe((std::string(where) + " address").c_str(), addr, e.addr);
        else if (c.items[1].kind == JsonValue::Number && c.items[1].number != e.value)
            fault = describe((std::string(where) + " value").c_str(), c.items[1].number, e.value);
    }
    return fault;
}
