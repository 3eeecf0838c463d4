// When inside its 32-cycle sample period the DSP reads and writes sound RAM.
//
// Ticks count SMP cycles from the cycle at which the sample is computed (see
// dsp_register_timing.h), on the same scale as the register offsets: a CPU store at cycle t
// is seen by a DSP access at tick k of the sample due at D exactly when t < D + k, and a
// CPU access at t sees a DSP echo store when D + k <= t.
//
// The voices are pipelined: voice 0 fetches its directory entry and BRR bytes during the
// previous period (negative ticks), voices 1..7 three cycles apart from tick 0 on. Each
// voice reads its directory entry, then the block header with the first data byte, then
// the second data byte, on consecutive steps of its pipeline; the echo unit reads the left
// and right inputs at 22 and 23 and stores the new values at 29 and 30.
#pragma once

namespace dsp_ram_timing {

constexpr int directory_tick(int voice) { return voice == 0 ? -11 : 3 * voice - 3; }
constexpr int header_tick(int voice) { return voice == 0 ? -7 : 3 * voice - 2; }
constexpr int second_byte_tick(int voice) { return voice == 0 ? -1 : 3 * voice - 1; }

constexpr int kEchoReadTick[2] = {22, 23};   // left, right
constexpr int kEchoWriteTick[2] = {29, 30};  // left, right

// No access of a sample comes earlier than this: CPU stores older than the next sample's
// due cycle plus this are seen by every access still to come.
constexpr int kEarliestTick = directory_tick(0);

}  // namespace dsp_ram_timing
