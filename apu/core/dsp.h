// The S-DSP: eight BRR voices, envelopes, noise, pitch modulation, echo with its FIR
// filter, one stereo sample every 32 SMP cycles (32 kHz).
//
// The processor side drives it through a small seam: every access to the DSP data port
// carries the absolute SMP cycle at which it happens, and the DSP catches itself up to that
// cycle first, so register timing inside a sample is the DSP's own business.
//
// Output runs ahead of the clock: a snapshot load queues four silent frames before the
// first computed sample, and frames that do not fit the current buffer are carried over
// to the next one. So after run_until(32 * n) since a load at least n frames exist, and a
// caller that renders n frames per 32 * n cycles never runs short.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "dsp_rate_clock.h"
#include "dsp_registers.h"
#include "dsp_voice.h"
#include "ram_write_log.h"
#include "synthesis_options.h"

struct DspEnvelope;

class Dsp {
public:
    // The 64 KB of sound RAM the DSP reads samples from and writes echo to.
    void attach_ram(uint8_t* ram);
    // The CPU's stores since the last catch-up, for the hardware's behaviour: each RAM access
    // of a sample then sees RAM as it was at that access's own cycle (dsp_ram_timing.h).
    // Null (game-music-emu's behaviour): every access sees RAM as it is at the catch-up.
    void attach_ram_log(RamWriteLog* log);

    // Power-on state.
    void power_on();

    // State as restored from a snapshot's 128-byte register file, with the DSP clock at
    // `cycle` (normally 0 right after loading).
    void load_registers(const uint8_t regs[128], uint64_t cycle);

    // Register file access through $F2/$F3. `addr` is 0..0x7F (the caller mirrors
    // 0x80..0xFF to reads of 0..0x7F and drops writes there).
    //
    // With the RAM log attached (the hardware's behaviour) a sample is computed only once
    // the CPU has passed all its RAM accesses; a write waits in a queue, with the sample it
    // first reaches, until then. A read of ENVX, OUTX or ENDX whose sample is not computed
    // yet sees it as made from RAM as it stands at the read, without keeping it.
    // Without the log, every access catches the DSP up to it, as game-music-emu does.
    uint8_t read(uint8_t addr, uint64_t cycle);
    // Whether a read of `addr` (0..0x7F) would leave the DSP as it is, whenever it came: with
    // the log, one of any register but those the samples store to.
    bool reads_as_held(uint8_t addr) const {
        return ram_log_ && !dsp_reg::set_by_dsp(addr);
    }
    // Whether a read of `addr` at `cycle` would compute no sample for good first.
    bool ready_for(uint8_t addr, uint64_t cycle);
    void write(uint8_t addr, uint8_t value, uint64_t cycle);
    // Whether storing `value` over `before` at `addr` changes nothing: the register acts
    // only through the value it holds.
    static bool changes_nothing(int addr, uint8_t value, uint8_t before);

    // Where the echo unit may store until the next register write: `echo_ring_size()`
    // bytes from `echo_ring_start()`, wrapping at 64 KB; none without the RAM log, whose
    // behaviour has the CPU see the echo stores as they happen.
    uint16_t echo_ring_start() const { return ring_start_; }
    uint32_t echo_ring_size() const { return ring_size_; }
    // What a CPU read at `cycle` of `addr` in the ring sees: every echo store made by then.
    uint8_t read_echo_ring(uint16_t addr, uint64_t cycle);

    // Advance to `cycle`, producing every sample that no access at or after `cycle` can
    // still change (those due up to dsp_timing::kLatestOffset cycles before it).
    void run_until(uint64_t cycle);
    // Produces the next sample now, whatever the clock says.
    void run_next_sample();

    // Where the next samples go: interleaved left/right int16, `frames` stereo frames.
    // Frames carried over from the previous buffer are written first. Frames beyond the
    // capacity are carried (a few); with a null buffer every frame is dropped.
    void set_output(int16_t* stereo, size_t frames);
    size_t frames_written() const { return out_written_; }

    // The register file as the song sees it (ENVX, OUTX, ENDX current, queued writes
    // included).
    const uint8_t* registers() const;

    // Muted voices (bit n = voice n) still run and still feed pitch modulation, ENVX and
    // OUTX; they only leave the mix.
    void set_muted_voices(uint8_t mask);

    static constexpr int kVoices = 8;

    // Variations on the hardware's synthesis for the player's options; the defaults are
    // the hardware.
    void set_options(const SynthesisOptions& options);

    // While not heard (a seek), a voice whose output reaches neither the echo buffer nor
    // another voice is not interpolated: its OUTX is made only if read, and on returning to
    // heard. The frames produced meanwhile are not the sound; everything else is exact.
    void set_heard(bool heard);

    const DspVoice& voice(int i) const { return voices_[i]; }
    // Highest absolute left and right level of voice i after its volume (16-bit scale)
    // since reset_voice_peaks(); a muted voice stays at 0.
    std::array<uint32_t, 2> voice_peaks(int i) const;
    void reset_voice_peaks();
    // Silent frames the output starts with after a snapshot load.
    static constexpr size_t kLeadInFrames = 4;

private:
    void catch_up(int64_t cycle, int offset);
    // A write as the sample due next and those after see it.
    void store_register(uint8_t addr, uint8_t value);
    // With the RAM log: a write that reaches the samples due after `due`.
    void store_or_queue(uint8_t addr, uint8_t value, int64_t due);
    // Stores the queued writes that reach the sample due next, but for those that took
    // effect inside the batch just run.
    void apply_due_writes();
    // Where inside a batch of samples a queued write to `addr` can take effect: in the span
    // of the one voice that reads it, in the echo and output stage (which reads it, or nothing
    // does), after the voices (ENDX: it clears the flags no voice set since), in the key
    // polling that comes before the voices (KON, KOFF), or nowhere, so that the batch ends
    // before the write.
    enum class WriteScope : uint8_t { Voice, Output, Flags, Keys, Batch };
    struct WriteScopes {
        WriteScope of[128];
    };
    static const WriteScopes kWriteScopes;
    static WriteScope write_scope(int addr) { return kWriteScopes.of[addr]; }
    static constexpr WriteScope scope_of(int addr);

    // The newest queued value of `addr`, or -1.
    int queued_value(uint8_t addr) const;
    // `addr` (ENVX, OUTX or ENDX) after the sample due next, which is not kept.
    uint8_t value_after_next_sample(uint8_t addr) const;
    // Whether the sample due next certainly leaves ENDX as it is (most do), so that a read
    // waiting for it need not make it.
    bool next_sample_keeps_endx() const;
    // Whether no sample a read of ENDX at `cycle` waits for can change it.
    bool endx_holds_for(uint64_t cycle);
    void refresh_echo_ring();
    // Computes the next `count` samples and advances the clock past them, applying each
    // queued write between the samples it falls between. Between two writes to registers
    // that several voices read only RAM and their own registers change the voices, so a run
    // of samples is computed voice by voice (each voice for every sample, then the next),
    // then echo sample by sample.
    void run_samples(int64_t count);
    // Samples computed voice by voice at most: a multiple of 64, the samples of a word of rate
    // steps.
    static constexpr int kBatch = 512;
    struct Batch;
    // Stores the batch's queued writes of voice `owner` (kVoices: the echo and output stage,
    // kVoices + 1: the key polling) from index `at` on that take effect up to sample k;
    // returns the index of the next.
    int store_batch_writes(const Batch& b, int owner, int at, int k);
    // The key polling, clocks and voices of the sample due next, without its echo stage
    // (which stores to RAM): for a copy looking ahead.
    void run_sample_voices();
    struct VoiceShared;
    // Key polling on sample k of a batch, one that polls (every other sample does).
    [[gnu::always_inline]] inline void poll_keys(Batch& b, int k);
    // The same over all n samples of a batch in which no voice sounds or is keyed on,
    // leaving the per-sample keys unset (no voice reads them).
    void advance_idle_keys(Batch& b, int n);
    // The rate clock and noise over the n samples of a batch; the noise of each sample is
    // kept only while a voice plays it.
    void advance_clocks(Batch& b, int n, int flg);
    // Voice i over samples [from, to) of a batch while it is silent and not keyed on; all
    // voices so, in a batch in which none sounds or is keyed on.
    [[gnu::always_inline]] inline void run_silent_voice(int i, Batch& b, int from, int to);
    void run_idle_voices(Batch& b, int from, int to);
    // n samples from next_due_ on; without `echo`, their voices only.
    template <bool Plain>
    void run_batch(int n, bool echo);
    // Voice i over samples [from, to) of the batch. `modulator` holds the previous voice's
    // outputs when PMON applies; the voice's own go to `out` when the next voice needs them.
    template <bool Plain>
    void run_voice_span(int i, const VoiceShared& s, Batch& b, int from, int to,
                        const int32_t* modulator, int32_t* out);
    // The short loops a voice takes while nothing but its position and envelope change
    // (dsp_sample.cpp); each returns the sample it stopped before.
    template <bool Unheard, bool Echoed>
    int run_steady(DspVoice& v, int i, const VoiceShared& s, Batch& b, int from, int to,
                   int header, DspEnvelope& envelope, int& position, uint32_t& peak,
                   int& envx, int& outx, bool& stale);
    template <bool Echoed>
    int run_release(DspVoice& v, int i, const VoiceShared& s, Batch& b, int from, int to,
                    int header, DspEnvelope& envelope, int& position, uint32_t& peak,
                    int& envx, int& outx, bool& stale);
    // Samples [k, stop) of a steady voice while its envelope holds at `env` (`to`: the end of
    // its steady samples); false when it stopped being steady, before sample k.
    bool advance_unheard(DspVoice& v, int i, const VoiceShared& s, Batch& b, int& k, int stop,
                         int to, int& header, int env, int& position);
    // Releasing: the envelope drops by 8 after each sample (the caller keeps it above 0).
    template <bool Echoed, bool Releasing>
    bool mix_steady(DspVoice& v, int i, const VoiceShared& s, Batch& b, int& k, int stop, int to,
                    int& header, int& env, int& position, int& highest, int& lowest,
                    int& output);
    bool steady_header(const DspVoice& v, const VoiceShared& s, Batch& b, int k, int to,
                       int& header);
    bool steady_step(DspVoice& v, int i, const VoiceShared& s, Batch& b, int& k, int to,
                     int pitch, int& header, int& position);
    template <bool IdealPrediction>
    [[gnu::noinline]] bool next_group(DspVoice& v, int i, const VoiceShared& s, Batch& b, int k,
                                      int header);
    [[gnu::noinline]] bool next_groups(DspVoice& v, int i, const VoiceShared& s, Batch& b, int k,
                                       int header, int reach);
    bool take_group(DspVoice& v, int i, const VoiceShared& s, Batch& b, int k, int header);
    // A voice's output from its four interpolation inputs and the envelope.
    template <bool Plain>
    int interpolate(const int16_t* in, int frac, int bit, const VoiceShared& s, int env,
                    int noise) const;
    // OUTX of a voice left stale while unheard, from what it would have been made of.
    void resolve_outx(int voice);
    // Rare steps of a voice, out of the loop's way; `due` is the cycle of its sample, k its
    // place in the batch.
    [[gnu::noinline]] void start_up_step(int i, unsigned dir, int64_t due);
    [[gnu::noinline]] void left_end_block(DspVoice& v, int i, const VoiceShared& s, Batch& b,
                                          int k);
    // Recomputes active_ from the voices' states.
    void refresh_active();
    // Plain: every echo option is at the hardware's default.
    template <bool Plain>
    void run_echo(const int32_t mix[4]);
    // The echo stage on the frame at `addr`; Logged: through the RAM log.
    template <bool Plain, bool Logged>
    [[gnu::always_inline]] inline void echo_frame(const int32_t mix[4], unsigned addr);
    template <bool Plain>
    [[gnu::noinline]] void run_echo_logged(const int32_t mix[4], unsigned addr);
    // run_echo() on `n` samples in a row, moving next_due_ on by each: nothing else may run
    // between them.
    template <bool Plain>
    void run_echo_span(const int32_t (*mix)[4], int n);
    void emit(int left, int right);
    void emit_to_carry(int left, int right);
    // Frames may go straight to out_ below this: its capacity, or 0 while frames are carried
    // (they go first) or there is no buffer.
    void refresh_direct_capacity();
    // What the register just stored at `addr` changes in the DSP's state.
    void decode_register(int addr);
    void update_volume(int voice);
    // RAM as the access at `tick` of the sample being computed sees it.
    uint8_t ram_at(unsigned addr, int tick) const { return ram_at_cycle(addr, next_due_ + tick); }
    uint16_t ram16_at(unsigned addr, int tick) const {
        return static_cast<uint16_t>(ram_at(addr, tick) | ram_at(addr + 1, tick) << 8);
    }
    uint8_t ram_at_cycle(unsigned addr, int64_t cycle) const {
        return ram_view_->read(ram_, uint16_t(addr), uint64_t(cycle));
    }
    // The little-endian word at `addr` as accesses at `cycle` see it.
    uint16_t ram16_at_cycle(unsigned addr, int64_t cycle) const {
        if (!ram_pair_may_differ(addr))
            return static_cast<uint16_t>(ram_[addr & 0xFFFF] | ram_[(addr + 1) & 0xFFFF] << 8);
        return static_cast<uint16_t>(ram_at_cycle(addr, cycle) | ram_at_cycle(addr + 1, cycle) << 8);
    }
    // Whether the CPU may have stored to `addr` (and to the byte after it) where an access
    // still to come is not to see it yet; if not, every access reads RAM as it is.
    bool ram_may_differ(unsigned addr) const { return ram_view_->may_hold(addr); }
    bool ram_pair_may_differ(unsigned addr) const { return ram_view_->pair_may_hold(addr); }
    // Whether the CPU stored to any of the `bytes` from `addr` (all in one 64-byte line) at
    // or after `cycle`; if not, the DSP's accesses there from `cycle` on are plain RAM.
    bool ram_stored_since(unsigned addr, int bytes, int64_t cycle) const {
        return ram_view_->stored_since(uint16_t(addr), bytes, uint64_t(cycle));
    }
    // The echo frame at `addr` through the log: its inputs, and the unit's new values stored.
    [[gnu::noinline]] void read_echo_frame(unsigned addr, int16_t in[2]) const;
    [[gnu::noinline]] void store_echo_frame(unsigned addr, int left, int right);

    static constexpr size_t kCarryFrames = 16;

    // Pitch step of a voice; `modulator` is the previous voice's output when PMON applies.
    template <bool Plain>
    int voice_pitch(const DspVoice& v, int modulator) const;

    SynthesisOptions options_;
    bool heard_ = true;
    struct UnheardOutput {
        int16_t in[4];
        int frac;
        int env;
        bool exact;
    };
    using UnheardOutputs = UnheardOutput[kVoices];
    UnheardOutputs unheard_ = {};
    int stale_outx_ = 0;  // voices whose OUTX awaits resolve_outx
    int64_t endx_set_due_[kVoices] = {};  // cycle of the sample each voice last set its flag on
    int64_t batch_due_ = 0;  // cycle of the first sample of the batch being computed
    // No sample due before this cycle changes ENDX (until the next register write; [1]:
    // once a queued write clears it); while endx_bound_pending_, they are yet to be worked
    // out from the voices as they are.
    int64_t endx_holds_until_[2] = {};
    bool endx_bound_pending_ = false;
    // Samples from next_due_ on that leave ENDX as it is, at least, given that the block
    // headers it lists in endx_headers_ stay without the end flag; `after_clear`: the same
    // once a write clears the flags.
    int samples_before_endx_moves(int& after_clear);
    // Whether none of those headers that the first `samples` from next_due_ may pass has
    // the end flag, as every sample still to come that reads it sees it so far.
    bool endx_headers_clear(int64_t samples) const;
    static constexpr int kEndxBlocksAhead = 4;  // blocks of each voice looked at, at most
    struct EndxHeader {
        int leave;  // the first sample from next_due_ on that may leave the block
        uint16_t addr;
    };
    EndxHeader endx_headers_[kVoices * kEndxBlocksAhead] = {};  // by `leave`
    int endx_header_count_ = 0;
    // Batches left to compute sample by sample after a voice read RAM the echo writes.
    int echo_overlap_wait_ = 0;
    bool plain_voices_ = true;  // options_ leaves the voice loop as the hardware's
    bool plain_echo_ = true;    // and the echo stage
    // Weighs the voice's peak output by its volume before the volume changes.
    void fold_voice_peak(int voice);

    uint8_t* ram_ = nullptr;
    RamWriteLog* ram_log_ = nullptr;
    // What the DSP reads RAM through: the log, or one that holds nothing.
    const RamWriteLog* ram_view_ = &RamWriteLog::none();
    uint8_t regs_[128] = {};
    uint8_t muted_ = 0;
    DspVoice voices_[kVoices] = {};
    // Voices that are not silent: a silent voice is released, at zero level and not
    // starting up, and stays so until keyed on.
    int active_ = 0;
    DspRateClock rates_;

    // Last eight inputs of each channel, oldest first.
    alignas(16) int16_t echo_history_[2][8] = {};
    alignas(16) int16_t fir_taps_[8] = {};  // the FIR registers, sign-extended
    int echo_offset_ = 0;
    int echo_length_ = 0;
    // The frame the echo unit reads and stores on the next sample.
    unsigned echo_frame_address() const {
        return (regs_[dsp_reg::kEsa] * 0x100u + echo_offset_) & 0xFFFF;
    }
    uint16_t ring_start_ = 0;
    uint32_t ring_size_ = 0;
    bool ring_from_queue_ = false;  // queued writes widened the ring

    bool key_sample_ = false;  // key-on/off are polled on every other sample
    int key_on_pending_ = 0;   // KON bits written and not yet acted on
    int key_on_ = 0;
    int key_off_ = 0;
    int noise_ = 0x4000;

    int64_t next_due_ = 0;  // cycle at which the next sample is computed

    // Register writes not yet reaching the sample due next, oldest first; `due` is the write's
    // cycle less the register's offset: the write reaches the samples due after it.
    struct QueuedWrite {
        int64_t due;
        uint8_t addr;
        uint8_t value;
    };
    static constexpr int kQueueCapacity = 64;
    QueuedWrite queue_[kQueueCapacity];
    int queued_ = 0;
    // Of those, the writes that may move ENDX sooner than the voices alone (a key-on, pitch
    // or its modulation), the writes of ENDX, and those of FLG, ESA and EDL (the echo ring).
    int queued_endx_movers_ = 0;
    int queued_endx_clears_ = 0;
    int queued_ring_writes_ = 0;
    uint8_t queued_of_[128] = {};  // and of each register
    void count_queued(const QueuedWrite& w, int sign);  // +1 as it queues, -1 as it goes
    void clear_queue();
    mutable uint8_t view_[128] = {};  // registers() with the queue applied

    int16_t* out_ = nullptr;
    size_t out_capacity_ = 0;
    size_t direct_capacity_ = 0;
    size_t out_written_ = 0;
    int16_t carry_[kCarryFrames * 2] = {};
    size_t carry_frames_ = 0;
};

inline void Dsp::emit(int left, int right) {
    if (out_written_ < direct_capacity_) {
        out_[out_written_ * 2] = static_cast<int16_t>(left);
        out_[out_written_ * 2 + 1] = static_cast<int16_t>(right);
        ++out_written_;
    } else {
        emit_to_carry(left, right);
    }
}
