// Output samples: key polling, the rate clock and noise, the eight voices in order, then
// echo and the main mix (dsp_echo.cpp).
// The voice loops gain from vectorised mixing.
#pragma GCC optimize("O3")
#include <algorithm>
#include <cstring>

#include "dsp.h"
#include "dsp_arithmetic.h"
#include "dsp_brr.h"
#include "dsp_envelope.h"
#include "dsp_gauss.h"
#include "dsp_ram_timing.h"
#include "dsp_registers.h"
#include "dsp_tables.h"
#include "voice_interpolation.h"

using namespace dsp_reg;

void Dsp::set_options(const SynthesisOptions& options) {
    options_ = options;
    endx_holds_until_[0] = endx_holds_until_[1] = 0;
    endx_bound_pending_ = false;
    plain_echo_ = !options.no_fir && !options.no_echo && options.feedback_crosstalk == 32768;
    plain_voices_ = options.interpolation == Interpolation::Gaussian && !options.old_adpcm &&
                    !options.no_pitch_read && !options.no_pitch_mod &&
                    options.pitch_scale == 0x10000;
}

// What every voice reads alike over a batch.
struct Dsp::VoiceShared {
    unsigned dir;
    int pmon;
    int non;
    int eon;
    int exact;  // voices taking the chip's staged interpolation
    int unheard;  // voices whose output nothing uses (see set_heard)
    // A voice releases at once when (header & end_mask) == end_value: on an end block
    // without loop, or on every block during a soft reset.
    int end_mask;
    int end_value;
};

// What changes from sample to sample of a batch without depending on the voices, and the
// sums the voices mix into.
struct Dsp::Batch {
    int n;
    int key_on_any;  // voices keyed on on some sample of the batch
    int keys_any;    // voices keyed on or off on some sample
    uint8_t key_on[kBatch];   // KON and KOFF as acted on, 0 off the polling samples
    uint8_t key_off[kBatch];
    int16_t noise[kBatch];  // set only while a voice plays noise
    int32_t sums[kBatch][4];  // main left/right, echo left/right

    // The rate clock before the batch's first sample, and which samples each rate steps on
    // (bit k % 64 of word k / 64 for sample k), worked out when a voice first asks.
    static constexpr int kWords = kBatch / 64;
    DspRateClock::Counts rates_before;
    uint32_t steps_known;
    uint64_t rate_steps[32][kWords];
    const uint64_t* steps(const DspRateClock& clock, unsigned rate) {
        if (!((steps_known >> rate) & 1)) {
            for (int w = 0; w < kWords; ++w)
                rate_steps[rate][w] = clock.steps_after(rate, rates_before, 64u * w);
            steps_known |= 1u << rate;
        }
        return rate_steps[rate];
    }
    bool steps_on(const DspRateClock& clock, unsigned rate, int k) {
        return (steps(clock, rate)[k >> 6] >> (k & 63)) & 1;
    }
    // The first sample after k (-1 or more) on which `rate` steps, or kBatch.
    int next_step(const DspRateClock& clock, unsigned rate, int k) {
        const uint64_t* words = steps(clock, rate);
        const int after = k + 1;
        for (int w = after >> 6; w < kWords; ++w) {
            const uint64_t bits =
                w == after >> 6 ? words[w] >> (after & 63) << (after & 63) : words[w];
            if (bits) return w * 64 + __builtin_ctzll(bits);
        }
        return kBatch;
    }

    // Queued writes that take effect inside the batch, for each voice, (kOutput) the echo
    // stage and (kKeys) the key polling: in the order of their samples k, and in the queue's
    // order at one sample.
    static constexpr int kOutput = kVoices, kKeys = kVoices + 1;
    struct Write {
        uint16_t k;
        uint8_t addr;
        uint8_t value;
    };
    Write writes[kKeys + 1][kQueueCapacity];
    uint8_t write_count[kKeys + 1];
    int endx_clear;  // the last sample an ENDX write reaches, or -1
    void add_write(int owner, Write w) {
        Write* list = writes[owner];
        int at = write_count[owner]++;
        for (; at > 0 && list[at - 1].k > w.k; --at) list[at] = list[at - 1];
        list[at] = w;
    }
    // The index of owner's first write at or after sample k.
    int first_write(int owner, int k) const {
        int at = 0;
        while (at < write_count[owner] && writes[owner][at].k < k) ++at;
        return at;
    }
    // The sample of owner's write at index `at`, or kBatch past the last.
    int write_sample(int owner, int at) const {
        return at < write_count[owner] ? writes[owner][at].k : kBatch;
    }

    // The echo stage stores into its ring after each sample, which a voice computed ahead
    // over the batch would not see: such a read makes the batch run again sample by sample.
    bool guard;
    bool echo_hit;
    unsigned ring_start;
    unsigned ring_length;
    void check(unsigned addr) {
        if (guard && ((addr - ring_start) & 0xFFFF) < ring_length) echo_hit = true;
    }
    // The same for `addr` and the byte after it (the ring is shorter than 64 KB).
    void check_pair(unsigned addr) {
        if (guard && ((addr + 1 - ring_start) & 0xFFFF) <= ring_length) echo_hit = true;
    }
};

namespace {

// A voice's output after its volumes, into one sample's main and echo sums. Scalar
// additions straight into memory: SSE2 has no 32-bit multiply, and the vector forms the
// compiler builds for the products or for the sums cost more instructions.
template <bool Echoed>
[[gnu::always_inline]] inline void mix_into(int32_t* sum, int left, int right) {
    asm("" : "+r"(left), "+r"(right));  // keeps the products out of vector registers
    sum[0] += left;
    asm("" : "+m"(sum[0]));  // and each sum apart from its neighbours
    sum[1] += right;
    if (Echoed) {
        asm("" : "+m"(sum[1]));
        sum[2] += left;
        asm("" : "+m"(sum[2]));
        sum[3] += right;
    }
}

// The first n sums of a batch to 0 in a loop of stores, which the compiler is told not to
// turn into the library's memset: for a few KB that runs a string instruction, costing
// more than the stores under a profiler that counts each of its steps.
[[gnu::noinline, gnu::optimize("no-tree-loop-distribute-patterns")]] void clear_sums(
    int32_t (*sums)[4], int n) {
    for (int k = 0; k < n; ++k)
        for (int c = 0; c < 4; ++c) sums[k][c] = 0;
}

// The noise generator's 15-bit shift register one step on.
inline int next_noise(int noise) {
    const int feedback = (noise << 13) ^ (noise << 14);
    return (feedback & 0x4000) ^ (noise >> 1);
}

}  // namespace

void Dsp::run_samples(int64_t count) {
    while (count > 0) {
        int64_t n = count < kBatch ? count : kBatch;
        if (queued_) {
            // The batch ends with the last sample due at or before a queued write that more
            // than one voice reads, which reaches the samples after it (apply_due_writes
            // leaves none due before next_due_); the others take effect inside it, and one
            // that leaves its register as it was takes no effect.
            uint8_t held[128];
            std::memcpy(held, regs_, sizeof held);
            for (int i = 0; i < queued_; ++i) {
                const QueuedWrite& w = queue_[i];
                if (write_scope(w.addr) == WriteScope::Batch &&
                    !changes_nothing(w.addr, w.value, held[w.addr]))
                    n = std::min(n, (w.due - next_due_) / 32 + 1);
                held[w.addr] = w.value;
            }
        }
        if (plain_voices_)
            run_batch<true>(static_cast<int>(n), true);
        else
            run_batch<false>(static_cast<int>(n), true);
        count -= n;
        if (queued_) apply_due_writes();
    }
}

void Dsp::run_sample_voices() {
    if (plain_voices_)
        run_batch<true>(1, false);
    else
        run_batch<false>(1, false);
}

inline void Dsp::poll_keys(Batch& b, int k) {
    key_on_pending_ &= ~key_on_;
    key_on_ = key_on_pending_;
    key_off_ = regs_[kKoff];
    b.key_on[k] = static_cast<uint8_t>(key_on_);
    b.key_off[k] = static_cast<uint8_t>(key_off_);
    b.key_on_any |= key_on_;
    b.keys_any |= key_on_ | key_off_;
}

void Dsp::advance_clocks(Batch& b, int n, int flg) {
    b.rates_before = rates_.counts();
    b.steps_known = 0;
    rates_.skip(static_cast<uint32_t>(n));
    for (int from = 0; from < n; from += 64) {
        uint64_t steps =
            rates_.steps_after(flg & 0x1F, b.rates_before, static_cast<uint32_t>(from));
        const int count = std::min(64, n - from);
        if (count < 64) steps &= (uint64_t(1) << count) - 1;
        if (regs_[kNon]) {
            for (int j = 0; j < count; ++j) {
                if ((steps >> j) & 1) noise_ = next_noise(noise_);
                b.noise[from + j] = static_cast<int16_t>(noise_ * 2);
            }
        } else {
            for (; steps; steps &= steps - 1) noise_ = next_noise(noise_);
        }
    }
}

void Dsp::advance_idle_keys(Batch& b, int n) {
    // Every other sample polls the keys: with none pending, each poll leaves KON acted on as
    // nothing and takes KOFF as the register holds it (no key write falls in the batch).
    if ((n + !key_sample_) / 2 > 0) {
        key_on_ = 0;
        key_off_ = regs_[kKoff];
        b.keys_any |= key_off_;
    }
    key_sample_ ^= (n & 1) != 0;
}

// A released voice at zero level makes no sound and does not move; unless it is being
// keyed on, only its read-back registers change, and its own writes change nothing it makes
// meanwhile.
inline void Dsp::run_silent_voice(int i, Batch& b, int from, int to) {
    regs_[i * kVoiceStride + kEnvx] = 0;
    regs_[i * kVoiceStride + kOutx] = 0;
    stale_outx_ &= ~(1 << i);
    if (b.write_count[i]) store_batch_writes(b, i, b.first_write(i, from), to - 1);
}

void Dsp::run_idle_voices(Batch& b, int from, int to) {
    for (int i = 0; i < kVoices; ++i) run_silent_voice(i, b, from, to);
}

template <bool Plain>
void Dsp::run_batch(int n, bool echo) {
    Batch b;
    b.n = n;
    b.key_on_any = 0;
    b.keys_any = 0;
    std::memset(b.write_count, 0, sizeof b.write_count);
    b.endx_clear = -1;
    for (int i = 0; i < queued_; ++i) {
        const QueuedWrite& w = queue_[i];
        const WriteScope scope = write_scope(w.addr);
        if (scope == WriteScope::Batch) continue;
        // It reaches the samples due after it.
        const int64_t k = (w.due - next_due_) / 32 + 1;
        if (k >= n) continue;
        const Batch::Write write{static_cast<uint16_t>(k), w.addr, w.value};
        if (scope == WriteScope::Voice)
            b.add_write(w.addr >> 4, write);
        else if (scope == WriteScope::Output)
            b.add_write(Batch::kOutput, write);
        else if (scope == WriteScope::Keys)
            b.add_write(Batch::kKeys, write);
        else
            b.endx_clear = std::max(b.endx_clear, static_cast<int>(k));
    }
    const int flg = regs_[kFlg];
    // With no voice sounding and none keyed on over the batch, the voices read none of the
    // per-sample keys, rates and noise: only the state the polling leaves behind moves on.
    const bool idle = !active_ && !key_on_pending_ && !b.write_count[Batch::kKeys];
    advance_clocks(b, n, flg);
    clear_sums(b.sums, n);
    if (idle) {
        advance_idle_keys(b, n);
    } else {
        // The samples between the polls act on no key.
        std::memset(b.key_on, 0, sizeof b.key_on);
        std::memset(b.key_off, 0, sizeof b.key_off);
    }
    // The polling runs in stretches between the key writes, so that no call breaks the loop;
    // key_sample_ tells whether the last sample polled.
    int key_write = 0;  // the key polling's next write
    for (int k = idle ? n : 0; k < n;) {
        const int stretch_end = std::min(n, b.write_sample(Batch::kKeys, key_write));
        if (k == stretch_end) {
            key_write = store_batch_writes(b, Batch::kKeys, key_write, k);
            continue;
        }
        if (key_sample_) ++k;
        for (; k < stretch_end; k += 2) poll_keys(b, k);
        key_sample_ = k > stretch_end;
        k = stretch_end;
    }

    VoiceShared s;
    s.dir = regs_[kDir] * 0x100u;
    s.pmon = (Plain || !options_.no_pitch_mod) ? regs_[kPmon] : 0;
    s.non = regs_[kNon];
    s.eon = regs_[kEon];
    // A voice whose output feeds the next voice's pitch, or a noise voice, goes through the
    // chip's exact (clamped, staged) interpolation; others take the plain sum.
    s.exact = (s.pmon >> 1) | s.non;
    // Unheard, a voice's output still matters to the echo it writes, to the voice it
    // modulates and through OUTX (kept for a read); noise costs nothing to make.
    const int echo_in = (flg & kFlgEchoOff) ? 0 : s.eon;
    s.unheard = Plain && !heard_ ? ~(echo_in | (s.pmon >> 1) | s.non) & 0xFF : 0;
    const bool soft_reset = (flg & kFlgReset) != 0;
    s.end_mask = soft_reset ? 0 : 3;
    s.end_value = soft_reset ? 0 : 1;

    // The ring the echo stage may store into over the batch: from ESA, as long as the
    // longer of its current length and the one EDL asks for, at least one frame.
    const bool echo_writes = !(flg & kFlgEchoOff) && (Plain || !options_.no_echo);
    const unsigned edl_length = (regs_[kEdl] & 0x0F) * 0x800u;
    b.ring_start = regs_[kEsa] * 0x100u;
    b.ring_length = std::max({static_cast<unsigned>(echo_length_), edl_length, 4u});
    if (echo_overlap_wait_ > 0) --echo_overlap_wait_;
    bool batched = n > 1 && !(echo_writes && echo_overlap_wait_ > 0);
    b.guard = batched && echo_writes && !idle;  // an idle voice reads no RAM
    b.echo_hit = false;
    batch_due_ = next_due_;

    alignas(16) int32_t outputs[2][kBatch];
    auto run_voices = [&](int from, int to) {
        if (idle) {
            run_idle_voices(b, from, to);
            return;
        }
        const int32_t* modulator = nullptr;
        for (int i = 0; i < kVoices; ++i) {
            int32_t* out = ((s.pmon >> (i + 1)) & 1) ? outputs[i & 1] : nullptr;
            run_voice_span<Plain>(i, s, b, from, to, modulator, out);
            modulator = out;
        }
    };

    if (batched) {
        // What the voices change in the DSP, to compute the batch again sample by sample.
        struct {
            DspVoice voices[kVoices];
            uint8_t regs[128];
            int active;
            int stale_outx;
            UnheardOutputs unheard;
            int64_t endx_set_due[kVoices];
        } saved;
        // A voice neither sounding nor keyed on over the batch keeps its state.
        const int moving = active_ | b.key_on_any;
        if (b.guard) {
            for (int i = 0; i < kVoices; ++i)
                if (moving & (1 << i)) saved.voices[i] = voices_[i];
            std::memcpy(saved.regs, regs_, sizeof regs_);
            saved.active = active_;
            saved.stale_outx = stale_outx_;
            std::memcpy(saved.unheard, unheard_, sizeof unheard_);
            std::memcpy(saved.endx_set_due, endx_set_due_, sizeof endx_set_due_);
        }
        run_voices(0, n);
        if (b.echo_hit) {
            for (int i = 0; i < kVoices; ++i)
                if (moving & (1 << i)) voices_[i] = saved.voices[i];
            std::memcpy(regs_, saved.regs, sizeof regs_);
            active_ = saved.active;
            stale_outx_ = saved.stale_outx;
            std::memcpy(unheard_, saved.unheard, sizeof unheard_);
            std::memcpy(endx_set_due_, saved.endx_set_due, sizeof endx_set_due_);
            clear_sums(b.sums, n);
            echo_overlap_wait_ = 16;
            b.guard = false;
            batched = false;
        }
    }
    endx_holds_until_[0] = endx_holds_until_[1] = 0;
    int output_write = 0;  // the echo stage's next write
    if (batched && echo) {
        // The echo stage in stretches of samples, each ending before a write it takes in.
        for (int k = 0; k < n;) {
            if (b.write_sample(Batch::kOutput, output_write) == k)
                output_write = store_batch_writes(b, Batch::kOutput, output_write, k);
            const int stop = std::min(n, b.write_sample(Batch::kOutput, output_write));
            if (plain_echo_)
                run_echo_span<true>(b.sums + k, stop - k);
            else
                run_echo_span<false>(b.sums + k, stop - k);
            k = stop;
        }
    } else {
        for (int k = 0; k < n; ++k) {
            if (!batched) run_voices(k, k + 1);
            if (echo) {
                if (b.write_sample(Batch::kOutput, output_write) == k)
                    output_write = store_batch_writes(b, Batch::kOutput, output_write, k);
                if (plain_echo_)
                    run_echo<true>(b.sums[k]);
                else
                    run_echo<false>(b.sums[k]);
            }
            next_due_ += 32;
        }
    }
    if (b.endx_clear >= 0) {
        // The flags no voice set on or after the last clear's sample are clear.
        const int64_t cleared = batch_due_ + 32 * b.endx_clear;
        for (int i = 0; i < kVoices; ++i)
            if (endx_set_due_[i] < cleared) regs_[kEndx] &= static_cast<uint8_t>(~(1 << i));
    }
    endx_bound_pending_ = Plain;
}

int Dsp::store_batch_writes(const Batch& b, int owner, int at, int k) {
    for (; at < b.write_count[owner] && b.writes[owner][at].k <= k; ++at) {
        const Batch::Write& write = b.writes[owner][at];
        regs_[write.addr] = write.value;
        decode_register(write.addr);
    }
    return at;
}

// ENDX changes only when a voice is keyed on or leaves a block with the end flag. Leaving
// the current block takes the remaining groups, one per 0x4000 of position, each block after
// it four more, and a sample moves a voice by its pitch at most (twice that under pitch
// modulation, never past 0x7FFF). A voice whose flag is already set can only set it again
// until it is keyed on. The blocks a voice passes are those after its current one, up to the
// first with the end flag; a header the CPU may have stored to since the DSP last caught up
// counts as flagged, and one without the flag is listed, for the CPU may store there later.
int Dsp::samples_before_endx_moves(int& after_clear) {
    constexpr int kFar = 1 << 20;
    endx_header_count_ = 0;
    after_clear = 0;
    if (key_on_pending_ & ~key_on_) return 0;
    int samples = kFar;
    after_clear = kFar;
    // Per voice: its largest step and position left before it leaves its current block,
    // and how many blocks from it on have no end flag.
    int steps[kVoices], distances[kVoices], clear_blocks[kVoices];
    for (int i = 0; i < kVoices; ++i) {
        const DspVoice& v = voices_[i];
        clear_blocks[i] = 0;
        steps[i] = 0;
        if (!(active_ & (1 << i))) continue;
        const bool flagged = (regs_[kEndx] >> i) & 1;
        if (v.kon_delay > 0) {
            after_clear = std::min(after_clear, v.kon_delay);
            if (!flagged) samples = std::min(samples, v.kon_delay);
            continue;
        }
        const int step = (regs_[kPmon] >> i) & 1 ? std::min(2 * v.pitch, 0x7FFF) : v.pitch;
        if (step == 0) continue;
        steps[i] = step;
        distances[i] = (9 - v.brr_offset) / 2 * 0x4000 - v.position;
        uint16_t header = v.brr_addr;
        while (clear_blocks[i] < kEndxBlocksAhead && !(ram_[header] & 1) &&
               !ram_may_differ(header)) {
            ++clear_blocks[i];
            header = static_cast<uint16_t>(header + 9);
        }
        const int distance = distances[i] + clear_blocks[i] * 4 * 0x4000;
        const int voice_samples = distance <= 0 ? 0 : (distance + step - 1) / step;
        after_clear = std::min(after_clear, voice_samples);
        if (!flagged) samples = std::min(samples, voice_samples);
    }
    // Only the headers of the blocks a voice may leave within the bound are listed.
    for (int i = 0; i < kVoices; ++i)
        for (int block = 0; block < clear_blocks[i]; ++block) {
            const int distance = distances[i] + block * 4 * 0x4000;
            const int leave = distance <= 0 ? 0 : (distance + steps[i] - 1) / steps[i];
            if (leave >= samples) break;
            int at = endx_header_count_++;
            for (; at > 0 && endx_headers_[at - 1].leave > leave; --at)
                endx_headers_[at] = endx_headers_[at - 1];
            endx_headers_[at] =
                EndxHeader{leave, static_cast<uint16_t>(voices_[i].brr_addr + 9 * block)};
        }
    return samples;
}

bool Dsp::endx_headers_clear(int64_t samples) const {
    for (int i = 0; i < endx_header_count_ && endx_headers_[i].leave < samples; ++i) {
        const uint16_t header = endx_headers_[i].addr;
        if ((ram_[header] & 1) || ram_may_differ(header)) return false;
    }
    return true;
}

template <bool Plain>
[[gnu::always_inline]] inline void Dsp::run_voice_span(int i, const VoiceShared& s, Batch& b,
                                                       int from, int to,
                                                       const int32_t* modulator, int32_t* out) {
    DspVoice& v = voices_[i];
    uint8_t* vr = &regs_[i * kVoiceStride];
    const int bit = 1 << i;

    if (!((active_ | b.key_on_any) & bit)) {
        if (out)
            for (int k = from; k < to; ++k) out[k] = 0;
        run_silent_voice(i, b, from, to);
        return;
    }

    const bool pitch_modulated = (s.pmon & bit) != 0;
    const bool exact = (s.exact & bit) != 0;
    const bool unheard = (s.unheard & bit) != 0;
    const bool echoed = (s.eon & bit) != 0;
    // Beyond the hardware's largest step a voice decodes as many groups as its step crosses.
    const bool long_steps = !Plain && options_.pitch_scale != 0x10000;
    const bool ideal = !Plain && options_.old_adpcm;
    int envx = vr[kEnvx];
    int outx = vr[kOutx];
    bool stale = (stale_outx_ & bit) != 0;
    uint32_t peak = v.meter.output_peak;
    // The header is read on every sample; RAM the CPU did not store to is as it was at the
    // batch's start, so it is looked at again only when the block changes.
    unsigned header_addr = 0x10000;
    bool header_logged = false;
    int block_header = 0;

    auto decode_group = [&](int header, int k) {
        if (ideal)
            next_group<true>(v, i, s, b, k, header);
        else
            next_group<false>(v, i, s, b, k, header);
    };

    // The state every sample changes, in locals; the voice is brought up to date around
    // the rare steps that work on it.
    DspEnvelope e{v.mode, v.envelope, v.hidden_envelope};
    int position = v.position;
    bool active = (active_ & bit) != 0;
    // Samples of a voice that nothing but its position and envelope change go through a
    // shorter loop.
    const bool steady = Plain && !exact && !pitch_modulated && to - from > 1;
    // The sample the voice's next register write reaches; the steady loops stop before it.
    int write_at = b.first_write(i, from);
    int next_write = b.write_sample(i, write_at);

    for (int k = from; k < to; ++k) {
        const int64_t due = batch_due_ + 32 * k;
        const int key_on = b.key_on[k] & bit;
        if (k == next_write) {
            v.meter.output_peak = peak;  // a volume write weighs it
            write_at = store_batch_writes(b, i, write_at, k);
            peak = v.meter.output_peak;
            next_write = b.write_sample(i, write_at);
        }
        if (!active && !key_on) {
            envx = 0;
            outx = 0;
            stale = false;
            if (out) out[k] = 0;
            continue;
        }
        if (v.brr_addr != header_addr) {
            header_addr = v.brr_addr;
            header_logged = ram_may_differ(header_addr);
            b.check(header_addr);
            block_header = header_logged
                               ? ram_at_cycle(header_addr, due + dsp_ram_timing::header_tick(i))
                               : ram_[header_addr];
        } else if (header_logged) {
            block_header = ram_at_cycle(header_addr, due + dsp_ram_timing::header_tick(i));
        }
        // A heard voice's release goes on there while it leaves the voice sounding.
        const bool release_steady = !unheard && e.level > 8;
        if (steady && v.kon_delay == 0 && (e.mode != EnvelopeMode::Release || release_steady) &&
            !header_logged &&
            (block_header & s.end_mask) != s.end_value) {
            int stop = std::min(to, next_write);
            if (b.keys_any & bit)
                for (int j = k; j < stop; ++j)
                    if ((b.key_on[j] | b.key_off[j]) & bit) {
                        stop = j;
                        break;
                    }
            if (stop > k) {
                auto steady_run =
                    e.mode == EnvelopeMode::Release
                        ? (echoed ? &Dsp::run_release<true> : &Dsp::run_release<false>)
                    : unheard
                        ? (echoed ? &Dsp::run_steady<true, true> : &Dsp::run_steady<true, false>)
                        : (echoed ? &Dsp::run_steady<false, true> : &Dsp::run_steady<false, false>);
                k = (this->*steady_run)(v, i, s, b, k, stop, block_header, e, position, peak,
                                        envx, outx, stale);
                if (k >= to) break;
                --k;  // the loop's step brings it to the sample the steady run left
                continue;
            }
        }
        int header = block_header;
        int pitch = voice_pitch<Plain>(v, pitch_modulated && modulator ? modulator[k] : 0);
        if (v.kon_delay > 0) {
            if (v.kon_delay == 5) {
                const unsigned entry = (s.dir + v.source * 4u) & 0xFFFF;
                b.check(entry);
                b.check((entry + 1) & 0xFFFF);
            }
            v.mode = e.mode;
            v.envelope = e.level;
            v.hidden_envelope = e.hidden;
            v.position = position;
            start_up_step(i, s.dir, due);
            e = DspEnvelope{v.mode, v.envelope, v.hidden_envelope};
            position = v.position;
            if (v.kon_delay == 4) header = 0;
            pitch = 0;
        }

        int env = e.level;
        int output = 0;
        envx = env >> 4;
        const int16_t* taps_in = &v.decoded[v.write_pos + (position >> 12)];
        const int frac = (position >> 4) & 0xFF;
        if (env && unheard) {
            UnheardOutput& u = unheard_[i];
            for (int t = 0; t < 4; ++t) u.in[t] = taps_in[t];
            u.frac = frac;
            u.env = env;
            u.exact = exact;
            stale = true;
        } else if (env) {
            output = interpolate<Plain>(taps_in, frac, bit, s, env, b.noise[k]);
            const int left = output * v.volume_left;
            const int right = output * v.volume_right;
            int32_t* sum = b.sums[k];
            sum[0] += left;
            sum[1] += right;
            if (echoed) {
                sum[2] += left;
                sum[3] += right;
            }
            const uint32_t level = static_cast<uint32_t>(output < 0 ? -output : output);
            peak = std::max(peak, level);
        }
        if (!unheard || !env) {
            outx = (output >> 8) & 0xFF;
            stale = false;
        }
        if (out) out[k] = output;

        if ((header & s.end_mask) == s.end_value) {
            e.mode = EnvelopeMode::Release;
            env = 0;
        }
        if (key_on | (b.key_off[k] & bit)) {
            if (b.key_off[k] & bit) e.mode = EnvelopeMode::Release;
            if (key_on) {
                v.key_on();
                e.mode = v.mode;
                active = true;
                regs_[kEndx] &= static_cast<uint8_t>(~bit);
            }
        }

        if (v.kon_delay == 0) {
            if (e.mode == EnvelopeMode::Release) {
                env -= 8;
                if (env <= 0) {
                    e.level = 0;
                    active = false;
                    continue;  // a silent released voice stops moving through its sample
                }
                e.level = env;
            } else {
                int rate_used;
                dsp_step_envelope(
                    e, v, [&](unsigned rate) { return b.steps_on(rates_, rate, k); }, env,
                    rate_used);
            }
        }

        const int old_position = position;
        position = (old_position & 0x3FFF) + pitch;
        if (!long_steps && position > 0x7FFF) position = 0x7FFF;
        if (old_position >= 0x4000) decode_group(header, k);
        if (long_steps) {
            // Keep the interpolation inside the decoded history: every 0x4000 beyond it is
            // one more group, read as this sample reads its own. A block that would release
            // the voice is not passed: the next sample reads its header.
            while (position > 0x7FFF) {
                int next_header = header;
                if (v.brr_offset == 1) {
                    b.check(v.brr_addr);
                    next_header = ram_at_cycle(v.brr_addr, due + dsp_ram_timing::header_tick(i));
                    if ((next_header & s.end_mask) == s.end_value) {
                        position = 0x7FFF;
                        break;
                    }
                }
                decode_group(next_header, k);
                position -= 0x4000;
            }
        }
    }

    v.mode = e.mode;
    v.envelope = e.level;
    v.hidden_envelope = e.hidden;
    v.position = position;
    active_ = active ? active_ | bit : active_ & ~bit;
    vr[kEnvx] = static_cast<uint8_t>(envx);
    vr[kOutx] = static_cast<uint8_t>(outx);
    stale_outx_ = stale ? stale_outx_ | bit : stale_outx_ & ~bit;
    v.meter.output_peak = peak;
}

// The next group of a steady voice, decoded ahead: true when the voice moved to another block.
[[gnu::always_inline]] inline bool Dsp::take_group(DspVoice& v, int i, const VoiceShared& s,
                                                   Batch& b, int k, int header) {
    if (!dsp_take_brr_group(v)) return false;
    if (header & 1) left_end_block(v, i, s, b, k);
    return true;
}

// Samples [from, to) of voice i while it sounds on one BRR block, is neither keyed nor
// released, takes the plain interpolation and modulates nothing. Returns the sample it
// stopped before: `to`, or the one after it moved to another block.
// A steady voice's move past sample k, which it has just computed: its position steps on, and
// a group is decoded when the sample asked for one; on to another block, its header is read
// for the next sample. False when the voice cannot stay steady there (or the span ended).
[[gnu::always_inline]] inline bool Dsp::steady_step(DspVoice& v, int i, const VoiceShared& s,
                                                    Batch& b, int& k, int to, int pitch,
                                                    int& header, int& position) {
    const int old_position = position;
    position = (old_position & 0x3FFF) + pitch;
    ++k;
    if (old_position < 0x4000) return true;
    // The position moves on by `pitch` a sample and reads the next group on each 0x4000 it
    // crosses: by the span's last sample it reaches this far past this group. (Made opaque,
    // the samples left are not counted down on every sample for it.)
    int samples_left = to - k;
    asm("" : "+r"(samples_left));
    const bool moved = v.ahead_left
                           ? take_group(v, i, s, b, k - 1, header)
                           : next_groups(v, i, s, b, k - 1, header,
                                         (old_position & 0x3FFF) + samples_left * pitch);
    return !moved || steady_header(v, s, b, k, to, header);
}

template <bool Unheard, bool Echoed>
int Dsp::run_steady(DspVoice& v, int i, const VoiceShared& s, Batch& b, int from, int to,
                    int header, DspEnvelope& envelope, int& position_io, uint32_t& peak_io,
                    int& envx, int& outx, bool& stale) {
    constexpr bool unheard = Unheard;
    constexpr bool echoed = Echoed;
    const int pitch = v.pitch;
    const int volume_left = v.volume_left;
    const int volume_right = v.volume_right;
    DspEnvelope e = envelope;
    int position = position_io;
    uint32_t peak = peak_io;
    int highest = 0, lowest = 0;
    int last_taps = -1, last_frac = 0;  // an unheard voice's last output, for OUTX
    int env = e.level;
    int output = 0;
    int k = from;
    int rate = 0;
    // After a step that leaves mode and hidden level as they were, only the next sample its
    // rate fires on can change the envelope; none can once such a step would store the level
    // it started from. The envelope holds over the samples before this one. The hidden level
    // is made from level and mode alone but on the bent line, which reads it: elsewhere a
    // step that keeps level and mode leaves the next one nothing new to make.
    int hold_until = from;
    const bool reads_hidden = !(v.adsr1 & 0x80) && (v.gain >> 5) == 7;
    {
        // Held already if a step that does not fire would leave the envelope as it is.
        DspEnvelope probe = e;
        const int stored = dsp_step_envelope(
            probe, v, [](unsigned) { return false; }, e.level, rate);
        if (probe.mode == e.mode && probe.hidden == e.hidden)
            hold_until = stored == e.level ? to : b.next_step(rates_, rate, from - 1);
    }
    while (k < to) {
        if (k < hold_until) {
            const int stop = std::min(to, hold_until);
            bool steady;
            if (unheard) {
                steady = advance_unheard(v, i, s, b, k, stop, to, header, env, position);
                last_taps = -1;  // kept there
            } else {
                steady = mix_steady<echoed, false>(v, i, s, b, k, stop, to, header, env,
                                                   position, highest, lowest, output);
            }
            if (!steady) break;
            continue;
        }
        env = e.level;
        const int taps_at = v.write_pos + (position >> 12);
        const int16_t* taps_in = &v.decoded[taps_at];
        const int frac = (position >> 4) & 0xFF;
        if (unheard) {
            // Kept from the last sample only; its own group lands behind these taps.
            last_taps = taps_at;
            last_frac = frac;
        } else {
            output = ((dsp_gauss_sum(taps_in, dsp_tables::kGaussTaps[frac]) >> 11) * env) >> 11;
            mix_into<echoed>(b.sums[k], output * volume_left, output * volume_right);
            highest = std::max(highest, output);
            lowest = std::min(lowest, output);
        }
        const DspEnvelope before = e;
        const int stored = dsp_step_envelope(
            e, v, [&](unsigned r) { return b.steps_on(rates_, r, k); }, env, rate);
        if (e.level == before.level && e.mode == before.mode &&
            (e.hidden == before.hidden || !reads_hidden))
            hold_until = stored == before.level ? to : b.next_step(rates_, rate, k);

        if (!steady_step(v, i, s, b, k, to, pitch, header, position)) break;
    }
    if (unheard && env && last_taps >= 0) {
        UnheardOutput& u = unheard_[i];
        for (int t = 0; t < 4; ++t) u.in[t] = v.decoded[last_taps + t];
        u.frac = last_frac;
        u.env = env;
        u.exact = false;
    }
    envx = env >> 4;
    outx = unheard && env ? outx : (output >> 8) & 0xFF;
    stale = unheard && env;
    peak = std::max({peak, static_cast<uint32_t>(highest), static_cast<uint32_t>(-lowest)});
    envelope = e;
    position_io = position;
    peak_io = peak;
    return k;
}

// A heard steady voice while it releases: its level drops by 8 a sample. The samples here
// leave it above 0; the caller takes the one that silences the voice. Their end is the
// steady span's end: a silent voice reads no more groups, and none decoded ahead may be left
// for the key-on that starts it again.
template <bool Echoed>
int Dsp::run_release(DspVoice& v, int i, const VoiceShared& s, Batch& b, int from, int to,
                     int header, DspEnvelope& envelope, int& position, uint32_t& peak,
                     int& envx, int& outx, bool& stale) {
    int level = envelope.level;
    int highest = 0, lowest = 0, output = 0;
    int k = from;
    const int end = std::min(to, from + (level - 1) / 8);
    mix_steady<Echoed, true>(v, i, s, b, k, end, end, header, level, position, highest, lowest,
                             output);
    envelope.level = level;
    envx = (level + 8) >> 4;  // the level the last sample played at
    outx = (output >> 8) & 0xFF;
    stale = false;
    peak = std::max({peak, static_cast<uint32_t>(highest), static_cast<uint32_t>(-lowest)});
    return k;
}

// The same for an unheard voice while its envelope holds: only its position and its BRR
// groups go on, and the inputs of its last output are kept for OUTX.
bool Dsp::advance_unheard(DspVoice& v, int i, const VoiceShared& s, Batch& b, int& k_io,
                          int stop, int to, int& header, int env, int& position_io) {
    const int pitch = v.pitch;
    int position = position_io;
    int taps_at = 0;
    int last_position = position;
    const int from = k_io;
    int k = from;
    bool steady = true;
    while (k < stop) {
        last_position = position;
        taps_at = v.write_pos + (position >> 12);
        // The group lands behind the taps just read (they start four samples or more past
        // write_pos), so they stay as they were for OUTX.
        if (!steady_step(v, i, s, b, k, to, pitch, header, position)) {
            steady = false;
            break;
        }
    }
    if (k > from && env) {
        UnheardOutput& u = unheard_[i];
        for (int t = 0; t < 4; ++t) u.in[t] = v.decoded[taps_at + t];
        u.frac = (last_position >> 4) & 0xFF;
        u.env = env;
        u.exact = false;
    }
    position_io = position;
    k_io = k;
    return steady;
}

// The next BRR group of voice i, read as sample k of the batch reads it; true when the voice
// moved on to another block.
template <bool IdealPrediction>
bool Dsp::next_group(DspVoice& v, int i, const VoiceShared& s, Batch& b, int k, int header) {
    const int64_t due = batch_due_ + 32 * k;
    const unsigned at = (v.brr_addr + v.brr_offset) & 0xFFFF;
    const unsigned next = (at + 1) & 0xFFFF;
    b.check_pair(at);
    // Where the CPU stored to neither byte's page, both are as RAM holds them.
    const int data = !ram_pair_may_differ(at)
                         ? ram_[at] << 8 | ram_[next]
                         : ram_at_cycle(at, due + dsp_ram_timing::header_tick(i)) << 8 |
                               ram_at_cycle(next, due + dsp_ram_timing::second_byte_tick(i));
    if (dsp_decode_brr_group<IdealPrediction>(v, data, header)) left_end_block(v, i, s, b, k);
    return v.brr_offset == 1;
}

// Voice i decoded the last group of an end block at sample k: on to its loop block, from
// the directory entry as RAM holds it where the CPU stored to neither byte's line.
void Dsp::left_end_block(DspVoice& v, int i, const VoiceShared& s, Batch& b, int k) {
    const unsigned entry = (s.dir + v.source * 4u + 2) & 0xFFFF;
    const unsigned high = (entry + 1) & 0xFFFF;
    b.check(entry);
    b.check(high);
    const int64_t due = batch_due_ + 32 * k;
    const int64_t at = due + dsp_ram_timing::directory_tick(i);
    v.brr_addr = ram16_at_cycle(entry, at);
    if (v.kon_delay == 0) {
        regs_[kEndx] |= static_cast<uint8_t>(1 << i);
        endx_set_due_[i] = due;
    }
}

// next_group for a steady voice whose position gets `reach` past this group by its span's
// end. The groups after this one in the block that the voice reads within the span are
// decoded now, in one run with this one, and taken one by one as the voice gets to them:
// where neither the CPU stored to their bytes nor the echo stage may before the batch's end
// (as next_group would see it at each of them).
bool Dsp::next_groups(DspVoice& v, int i, const VoiceShared& s, Batch& b, int k, int header,
                      int reach) {
    const int later = std::min((7 - v.brr_offset) >> 1, reach >> 14);
    const unsigned at = (v.brr_addr + v.brr_offset) & 0xFFFF;
    const unsigned bytes = 2 * (later + 1);
    const unsigned last_byte = (at + bytes - 1) & 0xFFFF;  // in the line of `at` or the next
    if (later == 0 || ram_may_differ(at) || ram_may_differ(last_byte))
        return next_group<false>(v, i, s, b, k, header);
    // Whether the bytes and the ring overlap, as the groups' own checks would find.
    if (b.guard && (((at - b.ring_start) & 0xFFFF) < b.ring_length ||
                    ((b.ring_start - at) & 0xFFFF) < bytes))
        b.echo_hit = true;
    uint8_t wrapped[8];
    const uint8_t* data = ram_ + at;
    if (at > 0x10000 - sizeof wrapped) {
        for (unsigned n = 0; n < sizeof wrapped; ++n) wrapped[n] = ram_[(at + n) & 0xFFFF];
        data = wrapped;
    }
    dsp_decode_brr_ahead(v, data, later + 1, header);
    dsp_take_brr_group(v);  // not the block's last
    return false;
}

// After a steady voice moved to another block: whether it stays steady there, reading the
// new block's header for sample k (the next one) where the CPU did not store.
bool Dsp::steady_header(const DspVoice& v, const VoiceShared& s, Batch& b, int k, int to,
                        int& header) {
    if (k >= to || ram_may_differ(v.brr_addr)) return false;
    b.check(v.brr_addr);
    header = ram_[v.brr_addr];  // no store there that the DSP has yet to see
    return (header & s.end_mask) != s.end_value;
}

// A heard steady voice while its envelope holds, or releasing: interpolation, mixing and
// position.
template <bool Echoed, bool Releasing>
bool Dsp::mix_steady(DspVoice& v, int i, const VoiceShared& s, Batch& b, int& k_io, int stop,
                     int to, int& header, int& env, int& position_io, int& highest_io,
                     int& lowest_io, int& output_io) {
    const int pitch = v.pitch;
    const int volume_left = v.volume_left;
    const int volume_right = v.volume_right;
    int position = position_io;
    int output = output_io;
    int highest = highest_io, lowest = lowest_io;
    int k = k_io;
    bool steady = true;
    while (k < stop) {
        // Until a sample reads past its group, only the pitch moves the position: these
        // samples need none of the step's tests.
        const int16_t* const decoded = &v.decoded[v.write_pos];
        int32_t (*sum)[4] = &b.sums[k];
        int32_t (*const last)[4] = &b.sums[stop - 1];
        auto mix_sample = [&] {
            // Unsigned (a position is never negative): no widening of the index.
            const unsigned at = static_cast<unsigned>(position);
            const dsp_tables::GaussTaps& taps = dsp_tables::kGaussTaps[(at >> 4) & 0xFF];
            output = ((dsp_gauss_sum(decoded + (at >> 12), taps) >> 11) * env) >> 11;
            mix_into<Echoed>(*sum, output * volume_left, output * volume_right);
            highest = std::max(highest, output);
            lowest = std::min(lowest, output);
            if (Releasing) env -= 8;
        };
        for (; position < 0x4000 && sum != last; ++sum) {
            mix_sample();
            position += pitch;
        }
        mix_sample();
        k = static_cast<int>(sum - b.sums);
        if (!steady_step(v, i, s, b, k, to, pitch, header, position)) {
            steady = false;
            break;
        }
    }
    highest_io = highest;
    lowest_io = lowest;
    position_io = position;
    output_io = output;
    k_io = k;
    return steady;
}

template <bool Plain>
[[gnu::always_inline]] inline int Dsp::interpolate(const int16_t* in, int frac, int bit,
                                                   const VoiceShared& s, int env,
                                                   int noise) const {
    const dsp_tables::GaussTaps& taps = dsp_tables::kGaussTaps[frac];
    if (!Plain && options_.interpolation != Interpolation::Gaussian && !(s.non & bit)) {
        const int32_t wide[4] = {in[0], in[1], in[2], in[3]};
        return (interpolate_voice(options_.interpolation, wide, frac) * env) >> 11;
    }
    if (!(s.exact & bit)) return ((dsp_gauss_sum(in, taps) >> 11) * env) >> 11;

    int output;
    if (s.non & bit) {
        output = noise;
    } else {
        const int16_t* g = taps.w;
        output = (g[0] * in[0]) >> 11;
        output += (g[1] * in[1]) >> 11;
        output += (g[2] * in[2]) >> 11;
        output = static_cast<int16_t>(output);
        output += (g[3] * in[3]) >> 11;
        output = clamp16(output) & ~1;
    }
    return ((output * env) >> 11) & ~1;
}

void Dsp::set_heard(bool heard) {
    heard_ = heard;
    if (heard)
        for (int i = 0; i < kVoices; ++i) resolve_outx(i);
}

void Dsp::resolve_outx(int i) {
    const int bit = 1 << i;
    if (!(stale_outx_ & bit)) return;
    const UnheardOutput& u = unheard_[i];
    VoiceShared s{};
    s.exact = u.exact ? bit : 0;
    const int output = interpolate<true>(u.in, u.frac, bit, s, u.env, 0);
    regs_[i * kVoiceStride + kOutx] = static_cast<uint8_t>(output >> 8);
    stale_outx_ &= ~bit;
}

// Key-on start-up: fetch the start address, then decode three groups of four samples with
// the envelope held at zero and no pitch movement.
void Dsp::start_up_step(int i, unsigned dir, int64_t due) {
    DspVoice& v = voices_[i];
    const int delay = --v.kon_delay;
    if (delay == 4) {
        const unsigned entry = (dir + v.source * 4u) & 0xFFFF;
        const int64_t at = due + dsp_ram_timing::directory_tick(i);
        v.brr_addr = ram16_at_cycle(entry, at);
        v.brr_offset = 1;
        v.write_pos = 0;
    }
    v.envelope = 0;
    v.hidden_envelope = 0;
    v.position = (delay & 3) ? 0x4000 : 0;
}

template <bool Plain>
int Dsp::voice_pitch(const DspVoice& v, int modulator) const {
    int pitch = v.pitch;
    if (!Plain && options_.no_pitch_read) pitch = v.latched_pitch;
    if (modulator != 0)  // mostly 0: no PMON
        pitch += ((modulator >> 5) * pitch) >> 10;
    if (!Plain && options_.pitch_scale != 0x10000)
        pitch = static_cast<int>((static_cast<int64_t>(pitch) * options_.pitch_scale) >> 16);
    return pitch;
}
