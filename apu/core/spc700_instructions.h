// The SPC700's instructions, each written once, over bus-cycle macros on locals (the
// registers and the clock), threaded with GCC's labels as values. The one body serves three
// runs (Spc700::RunMode): a plain run over code in plain RAM that goes on from instruction to
// instruction, the same for a watched round of an idle loop (noting what the watch needs and
// following it after each instruction), and one checked instruction, whose fetches and
// accesses take every check of the bus (the ROM, I/O, tracing, the watch). Every instruction
// performs its bus cycles in hardware order, so its cycle count and the cycle of each I/O
// access are exact. A backward jump hands the registers over to the idle-loop passes and
// takes them back. For spc700.cpp only.
#pragma once

#include "spc700.h"

template <Spc700::RunMode Mode>
bool Spc700::run_as() {
    constexpr bool kChecked = Mode == RunMode::checked;
    constexpr bool kWatched = Mode == RunMode::watched;
    SmpBus* const bus = bus_;
    uint8_t* const ram = bus->ram();
    unsigned pc = pc_;
    unsigned a = a_, x = x_, y = y_, sp = sp_, psw = psw_;
    unsigned nz = nz_, c = c_, dpb = dp_base_;
    uint64_t clock = clock_;
    [[maybe_unused]] const uint64_t blind = blind_before_;
    const bool logs = logs_stores_, quirks = quirks_;
    // Only a checked instruction traces, or runs in a watched round outside plain RAM.
    const bool tracing = kChecked && tracing_;
    const bool watching = kWatched || (kChecked && watching_);

    // The helpers are macros on the locals: closures would take their addresses and keep
    // them out of machine registers.
    // An instruction starting in [code_from, code_end) has all its bytes in plain RAM (see
    // SmpBus::plain_code_around). Only a jump takes the PC below code_from: it then clears
    // code_end, which ends a plain run before the next instruction as a PC past it does, so
    // that the test between instructions is one compare.
#define CODE_CHECK()                                    \
    do {                                                \
        if (!kChecked && SPC_RARELY(pc < code_from)) code_end = 0; \
    } while (0)
#define PLAIN_SPAN()                                                   \
    do {                                                               \
        if (!kChecked) {                                               \
            const SmpBus::CodeSpan ps_span = bus->plain_code_around(pc); \
            code_from = ps_span.from;                                  \
            code_end = ps_span.from + ps_span.size;                    \
            CODE_CHECK();                                              \
        }                                                              \
    } while (0)
#define JUMP(target)      \
    do {                  \
        pc = (target);    \
        CODE_CHECK();     \
    } while (0)
    [[maybe_unused]] uint32_t code_from = 0, code_end = 0;
    PLAIN_SPAN();

    // The locals to and from the members, around the idle-loop passes and on leaving. The
    // passes move no limit (only the processor's stores do), so the code span stays; a PC
    // outside it ends the run at the next instruction.
#define STORE()                        \
    do {                               \
        pc_ = pc;                      \
        a_ = uint8_t(a);               \
        x_ = uint8_t(x);               \
        y_ = uint8_t(y);               \
        sp_ = uint8_t(sp);             \
        psw_ = uint8_t(psw);           \
        nz_ = nz;                      \
        c_ = c;                        \
        dp_base_ = dpb;                \
        clock_ = clock;                \
    } while (0)
#define LOAD()                         \
    do {                               \
        pc = pc_;                      \
        a = a_;                        \
        x = x_;                        \
        y = y_;                        \
        sp = sp_;                      \
        psw = psw_;                    \
        nz = nz_;                      \
        c = c_;                        \
        dpb = dp_base_;                \
        clock = clock_;                \
        CODE_CHECK();                  \
    } while (0)

    // Bus cycles. Data accesses are plain RAM but in the lines the bus marks slow for them,
    // which go to the bus's slow path at the exact cycle. The line classes follow the RAM
    // (see SmpBus::line_classes): they need no machine register of their own.
#define LINE(addr) ram[0x10000 + ((addr) >> SmpBus::kLineShift)]
#define READ_SLOW(addr) ({                                             \
        const unsigned rs_addr = (addr);                               \
        const uint8_t rs_v = bus->read_slow(uint16_t(rs_addr), clock); \
        if (watching) {                                                \
            clock_ = clock;                                            \
            note_watched_read_out(uint16_t(rs_addr), rs_v);            \
        }                                                              \
        static_cast<unsigned>(rs_v); })
    // A watched round reads the free stack only where it stored first.
#define PLAIN_READ(addr) ({                                                      \
        const unsigned pr_addr = (addr);                                         \
        if (watching && in_free_stack(pr_addr) && !watch_log_->has_stacked(pr_addr)) \
            watch_spoiled_ = true;                                               \
        static_cast<unsigned>(ram[pr_addr]); })
#define READ(addr) ({                                                            \
        const unsigned rd_addr = (addr);                                         \
        ++clock;                                                                 \
        SPC_RARELY(tracing || (LINE(rd_addr) & SmpBus::kReadSlow))              \
            ? READ_SLOW(rd_addr) : PLAIN_READ(rd_addr); })
    // The direct and stack pages hold the I/O registers and may hold echo: their accesses
    // are the same.
#define READ_DP(addr) READ(addr)
    // Instruction bytes of a plain run come straight from RAM; a checked instruction reads
    // them as any other data and wraps the PC.
#define FETCH() ({                                             \
        unsigned f_v;                                          \
        if (kChecked) {                                        \
            f_v = READ(pc);                                    \
            pc = (pc + 1) & 0xFFFF;                            \
        } else {                                               \
            ++clock;                                           \
            f_v = ram[pc++];                                   \
        }                                                      \
        f_v; })
#define FETCH16() ({ const unsigned f16_lo = FETCH(); f16_lo | FETCH() << 8; })
#define DUMMY_FETCH() (kChecked ? (void)READ(pc) : (void)++clock)
#define IDLE()                                 \
    do {                                       \
        ++clock;                               \
        if (tracing) bus->record_idle();       \
    } while (0)
#define IDLE_CYCLES(n)                                  \
    do {                                                \
        for (int idle_i = 0; idle_i < (n); ++idle_i) IDLE(); \
    } while (0)
#define DP(offset) (dpb | ((offset) & 0xFF))
    // A watched round may rewrite memory only with the values already there, outside where
    // the DSP stores echo (which a store puts back), but for the free stack (see
    // note_stack_store), and the I/O registers only as note_watched_write allows.
#define WRITE_RAM(addr, value)                                          \
    do {                                                                \
        const unsigned wr_addr = (addr), wr_v = (value) & 0xFF;         \
        if (watching) {                                                 \
            if (in_free_stack(wr_addr)) {                               \
                clock_ = clock;                                         \
                note_stack_store_out(uint16_t(wr_addr), uint8_t(wr_v)); \
            } else if (ram[wr_addr] != wr_v || bus->in_echo_ring(uint16_t(wr_addr))) { \
                watch_spoiled_ = true;                                  \
            }                                                           \
        }                                                               \
        if (logs) bus->log_store(clock, uint16_t(wr_addr), uint8_t(wr_v)); \
        ram[wr_addr] = uint8_t(wr_v);                                   \
    } while (0)
    // A control write can map or unmap the ROM, a DSP write move the echo ring. Drivers set
    // the DSP address before every DSP access: that store skips the bus's dispatch.
#define WRITE_SLOW(addr, value)                                    \
    do {                                                           \
        const unsigned ws_addr = (addr), ws_v = (value) & 0xFF;    \
        if (watching && ws_addr != 0xF2) {                         \
            clock_ = clock;                                        \
            note_watched_write_out(uint16_t(ws_addr), uint8_t(ws_v)); \
        }                                                          \
        if (ws_addr == kDspAddressPort && logs && !tracing) {      \
            bus->log_store(clock, kDspAddressPort, uint8_t(ws_v)); \
            ram[kDspAddressPort] = uint8_t(ws_v);                  \
            bus->write_dsp_address(uint8_t(ws_v));                 \
        } else {                                                   \
            bus->write_slow(uint16_t(ws_addr), uint8_t(ws_v), clock); \
            if (SPC_RARELY(bus->limit_changes() != limits_seen_)) { \
                limits_seen_ = bus->limit_changes();               \
                PLAIN_SPAN();                                      \
            }                                                      \
        }                                                          \
    } while (0)
#define WRITE(addr, value)                                                                  \
    do {                                                                                    \
        const unsigned w_addr = (addr), w_v = (value);                                      \
        ++clock;                                                                            \
        if (SPC_RARELY(tracing || (LINE(w_addr) & SmpBus::kWriteSlow)))                        \
            WRITE_SLOW(w_addr, w_v);                                                        \
        else                                                                                \
            WRITE_RAM(w_addr, w_v);                                                         \
    } while (0)
#define WRITE_DP(addr, value) WRITE(addr, value)
    // The read of a store's target that the bus makes before the write; its value goes
    // unused. The reference makes none, which only the DSP data port can tell: that read
    // brings the DSP up to its time. With the reference's quirks it leaves the DSP alone
    // there, and so it may whenever the read would change nothing in the DSP.
#define READ_BEFORE_WRITE(addr)                                                          \
    do {                                                                                 \
        const unsigned rbw_addr = (addr);                                                \
        ++clock;                                                                         \
        if (SPC_RARELY(tracing || (LINE(rbw_addr) & SmpBus::kReadSlow)) &&               \
            !(rbw_addr == kDspDataPort && (quirks || bus->dsp_data_read_changes_nothing()))) \
            (void)READ_SLOW(rbw_addr);                                                   \
    } while (0)
#define PUSH(value)                                   \
    do {                                              \
        const unsigned push_v = (value);              \
        ++clock;                                      \
        if (SPC_RARELY(tracing))                      \
            WRITE_SLOW(0x100 | sp, push_v);           \
        else                                          \
            WRITE_RAM(0x100 | sp, push_v);            \
        sp = (sp - 1) & 0xFF;                         \
    } while (0)
#define POP() ({                                                            \
        ++clock;                                                            \
        sp = (sp + 1) & 0xFF;                                               \
        SPC_RARELY(tracing || (LINE(0x100 | sp) & SmpBus::kReadSlow))     \
            ? READ_SLOW(0x100 | sp) : PLAIN_READ(0x100 | sp); })
#define PUSH_PC()        \
    do {                 \
        PUSH(pc >> 8);   \
        PUSH(pc & 0xFF); \
    } while (0)

    // Effective addresses; each performs the mode's own bus cycles.
#define READ_WORD_DP(d) ({                                  \
        const unsigned rw_d = (d);                          \
        const unsigned rw_lo = READ_DP(DP(rw_d));           \
        rw_lo | READ_DP(DP(rw_d + 1)) << 8; })  // the high byte wraps inside the page
#define DP_INDEXED(index) ({ const unsigned di_d = FETCH(); IDLE(); DP(di_d + (index)); })
#define ABS_INDEXED(index) ({ const unsigned ai_base = FETCH16(); IDLE(); (ai_base + (index)) & 0xFFFF; })
#define INDEXED_INDIRECT() ({ const unsigned ii_d = FETCH(); IDLE(); READ_WORD_DP(ii_d + x); })  // [dp+X]
#define INDIRECT_INDEXED() ({ const unsigned ni_d = FETCH(); IDLE(); (READ_WORD_DP(ni_d) + y) & 0xFFFF; })  // [dp]+Y
    // [dp]+Y as a store's target: the pointer is read before the index cycle.
#define INDIRECT_INDEXED_STORE() ({ const unsigned ns_base = READ_WORD_DP(FETCH()); IDLE(); (ns_base + y) & 0xFFFF; })
    // mem.bit: a 13-bit address and a bit number; reads the byte.
#define BIT_OPERAND()                                        \
    const unsigned bit_operand = FETCH16();                  \
    const unsigned bit_addr = bit_operand & 0x1FFF;          \
    const unsigned bit_index = bit_operand >> 13;            \
    const unsigned bit_byte = READ(bit_addr);                \
    [[maybe_unused]] const unsigned bit_value = bit_byte >> bit_index & 1

    // Flags (in the members' form, see Spc700::psw).
#define FLAGS() (psw | (nz & 0x880 ? N : 0) | (nz & 0xFF ? 0 : Z) | (c >> 8 & C))
#define SET_FLAGS(value)                               \
    do {                                               \
        const unsigned sf_v = (value);                 \
        psw = sf_v & ~unsigned(N | Z | C);             \
        nz = (sf_v & N ? 0x800 : 0) | (sf_v & Z ? 0 : 1); \
        c = sf_v & C ? 0x100 : 0;                      \
        dpb = sf_v & P ? 0x100 : 0;                    \
    } while (0)
#define SET_NZ16(value) ({ const unsigned nz16_v = (value); nz = (nz16_v >> 4 & 0x800) | (nz16_v ? 1 : 0); })
#define FLAG_N() ((nz & 0x880) != 0)
#define FLAG_Z() ((nz & 0xFF) == 0)
#define CARRY() (c >> 8 & 1)
#define SET_C(on) (c = (on) ? 0x100 : 0)

    // Arithmetic.
#define ADC(left, right) ({                                                 \
        const unsigned adc_l = (left), adc_r = (right);                     \
        const unsigned adc_sum = adc_l + adc_r + CARRY();                   \
        c = adc_sum;                                                        \
        psw = (psw & ~unsigned(H | V)) | ((adc_l ^ adc_r ^ adc_sum) & 0x10 ? H : 0) | \
              (~(adc_l ^ adc_r) & (adc_l ^ adc_sum) & 0x80 ? V : 0);        \
        nz = adc_sum & 0xFF; })
#define COMPARE(left, right)                                \
    do {                                                    \
        const unsigned cmp_l = (left), cmp_r = (right);     \
        c = cmp_l >= cmp_r ? 0x100 : 0;                     \
        nz = (cmp_l - cmp_r) & 0xFF;                        \
    } while (0)
    // The ALU rows (opcode >> 5): OR AND EOR CMP ADC SBC; `kind` is a constant.
#define ALU(kind, left, right) ({                                     \
        const unsigned alu_l = (left), alu_r = (right);               \
        unsigned alu_out = alu_l;                                     \
        switch (kind) {                                               \
        case 0: alu_out = nz = alu_l | alu_r; break;                  \
        case 1: alu_out = nz = alu_l & alu_r; break;                  \
        case 2: alu_out = nz = alu_l ^ alu_r; break;                  \
        case 3: COMPARE(alu_l, alu_r); break;                         \
        case 4: alu_out = ADC(alu_l, alu_r); break;                   \
        default: alu_out = ADC(alu_l, ~alu_r & 0xFF); break;          \
        }                                                             \
        alu_out; })
#define ALU_MEMORY(kind, addr, src)                                      \
    do {                                                                 \
        const unsigned am_addr = (addr), am_src = (src);                 \
        const unsigned am_result = ALU(kind, READ_DP(am_addr), am_src);  \
        if ((kind) == 3)                                                 \
            IDLE();                                                      \
        else                                                             \
            WRITE_DP(am_addr, am_result);                                \
    } while (0)
    // The read-modify-write rows (opcode >> 5): ASL ROL LSR ROR DEC INC; `kind` is a constant.
#define SHIFT(kind, value) ({                                   \
        const unsigned sh_v = (value);                          \
        unsigned sh_r;                                          \
        switch (kind) {                                         \
        case 0: c = sh_v << 1; sh_r = (sh_v << 1) & 0xFF; break; \
        case 1: sh_r = (sh_v << 1 | CARRY()) & 0xFF; c = sh_v << 1; break; \
        case 2: c = sh_v << 8; sh_r = sh_v >> 1; break;         \
        case 3: sh_r = sh_v >> 1 | CARRY() << 7; c = sh_v << 8; break; \
        case 4: sh_r = (sh_v - 1) & 0xFF; break;                \
        default: sh_r = (sh_v + 1) & 0xFF; break;               \
        }                                                       \
        nz = sh_r; })
#define STEP_WORD(delta)                                               \
    do { /* INCW, DECW (delta 0xFFFF) */                               \
        const unsigned sw_d = FETCH();                                 \
        const unsigned sw_lo = READ_DP(DP(sw_d));                      \
        WRITE_DP(DP(sw_d), (sw_lo + (delta)) & 0xFF);                  \
        const unsigned sw_hi = READ_DP(DP(sw_d + 1));                  \
        const unsigned sw_w = ((sw_hi << 8 | sw_lo) + (delta)) & 0xFFFF; \
        WRITE_DP(DP(sw_d + 1), sw_w >> 8);                             \
        SET_NZ16(sw_w);                                                \
    } while (0)
#define READ_WORD_ARITH(idle_between) ({                  \
        const unsigned wa_d = FETCH();                    \
        const unsigned wa_lo = READ_DP(DP(wa_d));         \
        if (idle_between) IDLE();                         \
        wa_lo | READ_DP(DP(wa_d + 1)) << 8; })
    // ADDW, SUBW (the complement with the carry in set); H and V come from the high byte.
#define ADD_WORD(addend, carry_in)                                                  \
    do {                                                                            \
        const unsigned aw_m = (addend), aw_ya = y << 8 | a;                         \
        const unsigned aw_r = aw_ya + aw_m + (carry_in);                            \
        c = aw_r > 0xFFFF ? 0x100 : 0;                                              \
        psw = (psw & ~unsigned(H | V)) | ((aw_ya ^ aw_m ^ aw_r) & 0x1000 ? H : 0) | \
              (~(aw_ya ^ aw_m) & (aw_ya ^ aw_r) & 0x8000 ? V : 0);                  \
        SET_NZ16(aw_r & 0xFFFF);                                                    \
        a = aw_r & 0xFF;                                                            \
        y = aw_r >> 8 & 0xFF;                                                       \
    } while (0)
    // The hardware divider does 9-bit steps; a quotient that does not fit in 8 bits comes
    // out as this formula, and X = 0 needs no special case.
#define DIVIDE()                                                                     \
    do {                                                                             \
        const unsigned dv_ya = y << 8 | a;                                           \
        psw = (psw & ~unsigned(H | V)) | (y >= x ? V : 0) | ((y & 0x0F) >= (x & 0x0F) ? H : 0); \
        if (y < 2 * x) {                                                             \
            a = dv_ya / x & 0xFF;                                                    \
            y = dv_ya % x & 0xFF;                                                    \
        } else {                                                                     \
            const unsigned dv_rest = dv_ya - (x << 9);                               \
            a = (255 - dv_rest / (256 - x)) & 0xFF;                                  \
            y = (x + dv_rest % (256 - x)) & 0xFF;                                    \
        }                                                                            \
        nz = a;                                                                      \
    } while (0)
    // DAA, DAS.
#define DECIMAL_ADJUST(subtract)                                      \
    do {                                                              \
        if (!(subtract)) {                                            \
            if (CARRY() || a > 0x99) {                                \
                a = (a + 0x60) & 0xFF;                                \
                c = 0x100;                                            \
            }                                                         \
            if ((psw & H) || (a & 0x0F) > 9) a = (a + 6) & 0xFF;      \
        } else {                                                      \
            if (!CARRY() || a > 0x99) {                               \
                a = (a - 0x60) & 0xFF;                                \
                c = 0;                                                \
            }                                                         \
            if (!(psw & H) || (a & 0x0F) > 9) a = (a - 6) & 0xFF;     \
        }                                                             \
        nz = a;                                                       \
    } while (0)
    // SLEEP, STOP: nothing but a reset wakes the processor here. The run loop stops on the
    // check it makes anyway.
#define HALT()                  \
    do {                        \
        halted_ = true;         \
        blind_before_ = 0;      \
        goto finished;          \
    } while (0)

    static const void* const kDispatch[256] = {
        &&op_00, &&op_01, &&op_02, &&op_03, &&op_04, &&op_05, &&op_06, &&op_07,
        &&op_08, &&op_09, &&op_0A, &&op_0B, &&op_0C, &&op_0D, &&op_0E, &&op_0F,
        &&op_10, &&op_11, &&op_12, &&op_13, &&op_14, &&op_15, &&op_16, &&op_17,
        &&op_18, &&op_19, &&op_1A, &&op_1B, &&op_1C, &&op_1D, &&op_1E, &&op_1F,
        &&op_20, &&op_21, &&op_22, &&op_23, &&op_24, &&op_25, &&op_26, &&op_27,
        &&op_28, &&op_29, &&op_2A, &&op_2B, &&op_2C, &&op_2D, &&op_2E, &&op_2F,
        &&op_30, &&op_31, &&op_32, &&op_33, &&op_34, &&op_35, &&op_36, &&op_37,
        &&op_38, &&op_39, &&op_3A, &&op_3B, &&op_3C, &&op_3D, &&op_3E, &&op_3F,
        &&op_40, &&op_41, &&op_42, &&op_43, &&op_44, &&op_45, &&op_46, &&op_47,
        &&op_48, &&op_49, &&op_4A, &&op_4B, &&op_4C, &&op_4D, &&op_4E, &&op_4F,
        &&op_50, &&op_51, &&op_52, &&op_53, &&op_54, &&op_55, &&op_56, &&op_57,
        &&op_58, &&op_59, &&op_5A, &&op_5B, &&op_5C, &&op_5D, &&op_5E, &&op_5F,
        &&op_60, &&op_61, &&op_62, &&op_63, &&op_64, &&op_65, &&op_66, &&op_67,
        &&op_68, &&op_69, &&op_6A, &&op_6B, &&op_6C, &&op_6D, &&op_6E, &&op_6F,
        &&op_70, &&op_71, &&op_72, &&op_73, &&op_74, &&op_75, &&op_76, &&op_77,
        &&op_78, &&op_79, &&op_7A, &&op_7B, &&op_7C, &&op_7D, &&op_7E, &&op_7F,
        &&op_80, &&op_81, &&op_82, &&op_83, &&op_84, &&op_85, &&op_86, &&op_87,
        &&op_88, &&op_89, &&op_8A, &&op_8B, &&op_8C, &&op_8D, &&op_8E, &&op_8F,
        &&op_90, &&op_91, &&op_92, &&op_93, &&op_94, &&op_95, &&op_96, &&op_97,
        &&op_98, &&op_99, &&op_9A, &&op_9B, &&op_9C, &&op_9D, &&op_9E, &&op_9F,
        &&op_A0, &&op_A1, &&op_A2, &&op_A3, &&op_A4, &&op_A5, &&op_A6, &&op_A7,
        &&op_A8, &&op_A9, &&op_AA, &&op_AB, &&op_AC, &&op_AD, &&op_AE, &&op_AF,
        &&op_B0, &&op_B1, &&op_B2, &&op_B3, &&op_B4, &&op_B5, &&op_B6, &&op_B7,
        &&op_B8, &&op_B9, &&op_BA, &&op_BB, &&op_BC, &&op_BD, &&op_BE, &&op_BF,
        &&op_C0, &&op_C1, &&op_C2, &&op_C3, &&op_C4, &&op_C5, &&op_C6, &&op_C7,
        &&op_C8, &&op_C9, &&op_CA, &&op_CB, &&op_CC, &&op_CD, &&op_CE, &&op_CF,
        &&op_D0, &&op_D1, &&op_D2, &&op_D3, &&op_D4, &&op_D5, &&op_D6, &&op_D7,
        &&op_D8, &&op_D9, &&op_DA, &&op_DB, &&op_DC, &&op_DD, &&op_DE, &&op_DF,
        &&op_E0, &&op_E1, &&op_E2, &&op_E3, &&op_E4, &&op_E5, &&op_E6, &&op_E7,
        &&op_E8, &&op_E9, &&op_EA, &&op_EB, &&op_EC, &&op_ED, &&op_EE, &&op_EF,
        &&op_F0, &&op_F1, &&op_F2, &&op_F3, &&op_F4, &&op_F5, &&op_F6, &&op_F7,
        &&op_F8, &&op_F9, &&op_FA, &&op_FB, &&op_FC, &&op_FD, &&op_FE, &&op_FF};

    // The taken branch or JMP that goes back tells the idle-loop passes, which may move the
    // clock, load a register or begin a watch; a plain run leaves when a watch begins or ends.
#define AFTER_BACKWARD_JUMP(op, offset)                                  \
    do {                                                                 \
        if (may_poll(op, offset) || !counted_loop_head(pc)) {            \
            STORE();                                                     \
            after_backward_jump_out(op, offset);                         \
            LOAD();                                                      \
            if (!kChecked && watching_ != kWatched) goto stopped;        \
        }                                                                \
    } while (0)
    // The branch of instruction `op` after its other cycles.
#define BRANCH(op, taken)                                \
    do {                                                 \
        const int br_offset = int8_t(FETCH());           \
        if (taken) {                                     \
            IDLE();                                      \
            IDLE();                                      \
            JUMP((pc + br_offset) & 0xFFFF);             \
            if (br_offset < 0) AFTER_BACKWARD_JUMP(op, br_offset); \
        }                                                \
    } while (0)
    // A checked instruction ends after itself. A plain run goes on while the blind stretch
    // lasts and the code stays in plain RAM; a watched one follows the watch after each
    // instruction (as follow_watch, for instructions that do not halt) and leaves when the
    // round ends.
#define NEXT                                                                \
    do {                                                                    \
        if (kChecked) goto finished;                                        \
        if (kWatched && clock != watch_start_.clock) {                      \
            if (pc == watch_start_.pc) {                                    \
                STORE();                                                    \
                finish_watch_out();                                         \
                LOAD();                                                     \
                goto stopped;                                               \
            }                                                               \
            if (watch_gives_up(pc)) {                                       \
                STORE();                                                    \
                end_watch_out();                                            \
                LOAD();                                                     \
                goto stopped;                                               \
            }                                                               \
        }                                                                   \
        if (SPC_RARELY(clock >= blind || pc >= code_end)) goto stopped;     \
        ++clock;                                                            \
        goto* kDispatch[ram[pc++]];                                         \
    } while (0)

    if (kChecked) {
        const unsigned op = FETCH();
        goto* kDispatch[op];
    }
    if (pc < code_from || pc >= code_end) return false;
    ++clock;
    goto* kDispatch[ram[pc++]];

op_00:
    DUMMY_FETCH();
    NEXT;
op_01:
    { DUMMY_FETCH(); IDLE(); PUSH_PC(); IDLE(); const unsigned lo = READ(0xFFDE); JUMP(lo | READ(0xFFDF) << 8); }
    NEXT;
op_02:
    { const unsigned addr = DP(FETCH()); WRITE_DP(addr, READ_DP(addr) | 1); }
    NEXT;
op_03:
    { const unsigned v = READ_DP(DP(FETCH())); IDLE(); BRANCH(0x03, v & 1); }
    NEXT;
op_04:
    a = ALU(0, a, READ_DP(DP(FETCH())));
    NEXT;
op_05:
    a = ALU(0, a, READ(FETCH16()));
    NEXT;
op_06:
    a = ALU(0, a, (DUMMY_FETCH(), READ_DP(DP(x))));
    NEXT;
op_07:
    a = ALU(0, a, READ(INDEXED_INDIRECT()));
    NEXT;
op_08:
    a = ALU(0, a, FETCH());
    NEXT;
op_09:
    { const unsigned src = READ_DP(DP(FETCH())); const unsigned addr = DP(FETCH()); ALU_MEMORY(0, addr, src); }
    NEXT;
op_0A:
    { BIT_OPERAND(); IDLE(); SET_C(CARRY() | bit_value); }
    NEXT;
op_0B:
    { const unsigned addr = DP(FETCH()); WRITE(addr, SHIFT(0, READ(addr))); }
    NEXT;
op_0C:
    { const unsigned addr = FETCH16(); WRITE(addr, SHIFT(0, READ(addr))); }
    NEXT;
op_0D:
    DUMMY_FETCH(); PUSH(FLAGS()); IDLE();
    NEXT;
op_0E:
    { const unsigned addr = FETCH16(); const unsigned v = READ(addr); READ(addr); nz = (a - v) & 0xFF; WRITE(addr, v | a); }
    NEXT;
op_0F:
    { DUMMY_FETCH(); PUSH_PC(); PUSH(FLAGS()); IDLE(); const unsigned lo = READ(0xFFDE); JUMP(lo | READ(0xFFDF) << 8); psw = (psw | B) & ~unsigned(I); }
    NEXT;
op_10:
    BRANCH(0x10, !FLAG_N());
    NEXT;
op_11:
    { DUMMY_FETCH(); IDLE(); PUSH_PC(); IDLE(); const unsigned lo = READ(0xFFDC); JUMP(lo | READ(0xFFDD) << 8); }
    NEXT;
op_12:
    { const unsigned addr = DP(FETCH()); WRITE_DP(addr, READ_DP(addr) & 254); }
    NEXT;
op_13:
    { const unsigned v = READ_DP(DP(FETCH())); IDLE(); BRANCH(0x13, !(v & 1)); }
    NEXT;
op_14:
    a = ALU(0, a, READ_DP(DP_INDEXED(x)));
    NEXT;
op_15:
    a = ALU(0, a, READ(ABS_INDEXED(x)));
    NEXT;
op_16:
    a = ALU(0, a, READ(ABS_INDEXED(y)));
    NEXT;
op_17:
    a = ALU(0, a, READ(INDIRECT_INDEXED()));
    NEXT;
op_18:
    { const unsigned src = FETCH(); const unsigned addr = DP(FETCH()); ALU_MEMORY(0, addr, src); }
    NEXT;
op_19:
    { DUMMY_FETCH(); const unsigned src = READ_DP(DP(y)); ALU_MEMORY(0, DP(x), src); }
    NEXT;
op_1A:
    STEP_WORD(0xFFFF);
    NEXT;
op_1B:
    { const unsigned addr = DP_INDEXED(x); WRITE(addr, SHIFT(0, READ(addr))); }
    NEXT;
op_1C:
    DUMMY_FETCH(); a = SHIFT(0, a);
    NEXT;
op_1D:
    DUMMY_FETCH(); x = SHIFT(4, x);
    NEXT;
op_1E:
    COMPARE(x, READ(FETCH16()));
    NEXT;
op_1F:
    { const unsigned addr = (FETCH16() + x) & 0xFFFF; IDLE(); const unsigned lo = READ(addr); JUMP(lo | READ((addr + 1) & 0xFFFF) << 8); }
    NEXT;
op_20:
    DUMMY_FETCH(); psw &= ~unsigned(P); dpb = 0;
    NEXT;
op_21:
    { DUMMY_FETCH(); IDLE(); PUSH_PC(); IDLE(); const unsigned lo = READ(0xFFDA); JUMP(lo | READ(0xFFDB) << 8); }
    NEXT;
op_22:
    { const unsigned addr = DP(FETCH()); WRITE_DP(addr, READ_DP(addr) | 2); }
    NEXT;
op_23:
    { const unsigned v = READ_DP(DP(FETCH())); IDLE(); BRANCH(0x23, v & 2); }
    NEXT;
op_24:
    a = ALU(1, a, READ_DP(DP(FETCH())));
    NEXT;
op_25:
    a = ALU(1, a, READ(FETCH16()));
    NEXT;
op_26:
    a = ALU(1, a, (DUMMY_FETCH(), READ_DP(DP(x))));
    NEXT;
op_27:
    a = ALU(1, a, READ(INDEXED_INDIRECT()));
    NEXT;
op_28:
    a = ALU(1, a, FETCH());
    NEXT;
op_29:
    { const unsigned src = READ_DP(DP(FETCH())); const unsigned addr = DP(FETCH()); ALU_MEMORY(1, addr, src); }
    NEXT;
op_2A:
    { BIT_OPERAND(); IDLE(); SET_C(CARRY() | !bit_value); }
    NEXT;
op_2B:
    { const unsigned addr = DP(FETCH()); WRITE(addr, SHIFT(1, READ(addr))); }
    NEXT;
op_2C:
    { const unsigned addr = FETCH16(); WRITE(addr, SHIFT(1, READ(addr))); }
    NEXT;
op_2D:
    DUMMY_FETCH(); PUSH(a); IDLE();
    NEXT;
op_2E:
    { const unsigned v = READ_DP(DP(FETCH())); IDLE(); BRANCH(0x2E, a != v); }
    NEXT;
op_2F:
    BRANCH(0x2F, true);
    NEXT;
op_30:
    BRANCH(0x30, FLAG_N());
    NEXT;
op_31:
    { DUMMY_FETCH(); IDLE(); PUSH_PC(); IDLE(); const unsigned lo = READ(0xFFD8); JUMP(lo | READ(0xFFD9) << 8); }
    NEXT;
op_32:
    { const unsigned addr = DP(FETCH()); WRITE_DP(addr, READ_DP(addr) & 253); }
    NEXT;
op_33:
    { const unsigned v = READ_DP(DP(FETCH())); IDLE(); BRANCH(0x33, !(v & 2)); }
    NEXT;
op_34:
    a = ALU(1, a, READ_DP(DP_INDEXED(x)));
    NEXT;
op_35:
    a = ALU(1, a, READ(ABS_INDEXED(x)));
    NEXT;
op_36:
    a = ALU(1, a, READ(ABS_INDEXED(y)));
    NEXT;
op_37:
    a = ALU(1, a, READ(INDIRECT_INDEXED()));
    NEXT;
op_38:
    { const unsigned src = FETCH(); const unsigned addr = DP(FETCH()); ALU_MEMORY(1, addr, src); }
    NEXT;
op_39:
    { DUMMY_FETCH(); const unsigned src = READ_DP(DP(y)); ALU_MEMORY(1, DP(x), src); }
    NEXT;
op_3A:
    STEP_WORD(1);
    NEXT;
op_3B:
    { const unsigned addr = DP_INDEXED(x); WRITE(addr, SHIFT(1, READ(addr))); }
    NEXT;
op_3C:
    DUMMY_FETCH(); a = SHIFT(1, a);
    NEXT;
op_3D:
    DUMMY_FETCH(); x = SHIFT(5, x);
    NEXT;
op_3E:
    COMPARE(x, READ_DP(DP(FETCH())));
    NEXT;
op_3F:
    { const unsigned target = FETCH16(); IDLE(); PUSH_PC(); JUMP(target); IDLE(); IDLE(); }
    NEXT;
op_40:
    DUMMY_FETCH(); psw |= P; dpb = 0x100;
    NEXT;
op_41:
    { DUMMY_FETCH(); IDLE(); PUSH_PC(); IDLE(); const unsigned lo = READ(0xFFD6); JUMP(lo | READ(0xFFD7) << 8); }
    NEXT;
op_42:
    { const unsigned addr = DP(FETCH()); WRITE_DP(addr, READ_DP(addr) | 4); }
    NEXT;
op_43:
    { const unsigned v = READ_DP(DP(FETCH())); IDLE(); BRANCH(0x43, v & 4); }
    NEXT;
op_44:
    a = ALU(2, a, READ_DP(DP(FETCH())));
    NEXT;
op_45:
    a = ALU(2, a, READ(FETCH16()));
    NEXT;
op_46:
    a = ALU(2, a, (DUMMY_FETCH(), READ_DP(DP(x))));
    NEXT;
op_47:
    a = ALU(2, a, READ(INDEXED_INDIRECT()));
    NEXT;
op_48:
    a = ALU(2, a, FETCH());
    NEXT;
op_49:
    { const unsigned src = READ_DP(DP(FETCH())); const unsigned addr = DP(FETCH()); ALU_MEMORY(2, addr, src); }
    NEXT;
op_4A:
    { BIT_OPERAND(); SET_C(CARRY() & bit_value); }
    NEXT;
op_4B:
    { const unsigned addr = DP(FETCH()); WRITE(addr, SHIFT(2, READ(addr))); }
    NEXT;
op_4C:
    { const unsigned addr = FETCH16(); WRITE(addr, SHIFT(2, READ(addr))); }
    NEXT;
op_4D:
    DUMMY_FETCH(); PUSH(x); IDLE();
    NEXT;
op_4E:
    { const unsigned addr = FETCH16(); const unsigned v = READ(addr); READ(addr); nz = (a - v) & 0xFF; WRITE(addr, v & ~a & 0xFF); }
    NEXT;
op_4F:
    { const unsigned offset = FETCH(); IDLE(); PUSH_PC(); JUMP(0xFF00 | offset); IDLE(); }
    NEXT;
op_50:
    BRANCH(0x50, !(psw & V));
    NEXT;
op_51:
    { DUMMY_FETCH(); IDLE(); PUSH_PC(); IDLE(); const unsigned lo = READ(0xFFD4); JUMP(lo | READ(0xFFD5) << 8); }
    NEXT;
op_52:
    { const unsigned addr = DP(FETCH()); WRITE_DP(addr, READ_DP(addr) & 251); }
    NEXT;
op_53:
    { const unsigned v = READ_DP(DP(FETCH())); IDLE(); BRANCH(0x53, !(v & 4)); }
    NEXT;
op_54:
    a = ALU(2, a, READ_DP(DP_INDEXED(x)));
    NEXT;
op_55:
    a = ALU(2, a, READ(ABS_INDEXED(x)));
    NEXT;
op_56:
    a = ALU(2, a, READ(ABS_INDEXED(y)));
    NEXT;
op_57:
    a = ALU(2, a, READ(INDIRECT_INDEXED()));
    NEXT;
op_58:
    { const unsigned src = FETCH(); const unsigned addr = DP(FETCH()); ALU_MEMORY(2, addr, src); }
    NEXT;
op_59:
    { DUMMY_FETCH(); const unsigned src = READ_DP(DP(y)); ALU_MEMORY(2, DP(x), src); }
    NEXT;
op_5A:
    { const unsigned m = READ_WORD_ARITH(false); const unsigned ya = y << 8 | a; c = ya >= m ? 0x100 : 0; SET_NZ16((ya - m) & 0xFFFF); }
    NEXT;
op_5B:
    { const unsigned addr = DP_INDEXED(x); WRITE(addr, SHIFT(2, READ(addr))); }
    NEXT;
op_5C:
    DUMMY_FETCH(); a = SHIFT(2, a);
    NEXT;
op_5D:
    DUMMY_FETCH(); x = a; nz = x;
    NEXT;
op_5E:
    COMPARE(y, READ(FETCH16()));
    NEXT;
op_5F:
    { const unsigned target = FETCH16(); const unsigned from = (pc - 2) & 0xFFFF; JUMP(target); if (pc < from) AFTER_BACKWARD_JUMP(0x5F, 0); }
    NEXT;
op_60:
    DUMMY_FETCH(); c = 0;
    NEXT;
op_61:
    { DUMMY_FETCH(); IDLE(); PUSH_PC(); IDLE(); const unsigned lo = READ(0xFFD2); JUMP(lo | READ(0xFFD3) << 8); }
    NEXT;
op_62:
    { const unsigned addr = DP(FETCH()); WRITE_DP(addr, READ_DP(addr) | 8); }
    NEXT;
op_63:
    { const unsigned v = READ_DP(DP(FETCH())); IDLE(); BRANCH(0x63, v & 8); }
    NEXT;
op_64:
    a = ALU(3, a, READ_DP(DP(FETCH())));
    NEXT;
op_65:
    a = ALU(3, a, READ(FETCH16()));
    NEXT;
op_66:
    a = ALU(3, a, (DUMMY_FETCH(), READ_DP(DP(x))));
    NEXT;
op_67:
    a = ALU(3, a, READ(INDEXED_INDIRECT()));
    NEXT;
op_68:
    a = ALU(3, a, FETCH());
    NEXT;
op_69:
    { const unsigned src = READ_DP(DP(FETCH())); const unsigned addr = DP(FETCH()); ALU_MEMORY(3, addr, src); }
    NEXT;
op_6A:
    { BIT_OPERAND(); SET_C(CARRY() & !bit_value); }
    NEXT;
op_6B:
    { const unsigned addr = DP(FETCH()); WRITE(addr, SHIFT(3, READ(addr))); }
    NEXT;
op_6C:
    { const unsigned addr = FETCH16(); WRITE(addr, SHIFT(3, READ(addr))); }
    NEXT;
op_6D:
    DUMMY_FETCH(); PUSH(y); IDLE();
    NEXT;
op_6E:
    { const unsigned addr = DP(FETCH()); const unsigned v = (READ_DP(addr) - 1) & 0xFF; WRITE_DP(addr, v); BRANCH(0x6E, v != 0); }
    NEXT;
op_6F:
    { DUMMY_FETCH(); IDLE(); const unsigned lo = POP(); JUMP(lo | POP() << 8); }
    NEXT;
op_70:
    BRANCH(0x70, psw & V);
    NEXT;
op_71:
    { DUMMY_FETCH(); IDLE(); PUSH_PC(); IDLE(); const unsigned lo = READ(0xFFD0); JUMP(lo | READ(0xFFD1) << 8); }
    NEXT;
op_72:
    { const unsigned addr = DP(FETCH()); WRITE_DP(addr, READ_DP(addr) & 247); }
    NEXT;
op_73:
    { const unsigned v = READ_DP(DP(FETCH())); IDLE(); BRANCH(0x73, !(v & 8)); }
    NEXT;
op_74:
    a = ALU(3, a, READ_DP(DP_INDEXED(x)));
    NEXT;
op_75:
    a = ALU(3, a, READ(ABS_INDEXED(x)));
    NEXT;
op_76:
    a = ALU(3, a, READ(ABS_INDEXED(y)));
    NEXT;
op_77:
    a = ALU(3, a, READ(INDIRECT_INDEXED()));
    NEXT;
op_78:
    { const unsigned src = FETCH(); const unsigned addr = DP(FETCH()); ALU_MEMORY(3, addr, src); }
    NEXT;
op_79:
    { DUMMY_FETCH(); const unsigned src = READ_DP(DP(y)); ALU_MEMORY(3, DP(x), src); }
    NEXT;
op_7A:
    ADD_WORD(READ_WORD_ARITH(true), 0);
    NEXT;
op_7B:
    { const unsigned addr = DP_INDEXED(x); WRITE(addr, SHIFT(3, READ(addr))); }
    NEXT;
op_7C:
    DUMMY_FETCH(); a = SHIFT(3, a);
    NEXT;
op_7D:
    DUMMY_FETCH(); a = x; nz = a;
    NEXT;
op_7E:
    COMPARE(y, READ_DP(DP(FETCH())));
    NEXT;
op_7F:
    { DUMMY_FETCH(); IDLE(); SET_FLAGS(POP()); const unsigned lo = POP(); JUMP(lo | POP() << 8); }
    NEXT;
op_80:
    DUMMY_FETCH(); c = 0x100;
    NEXT;
op_81:
    { DUMMY_FETCH(); IDLE(); PUSH_PC(); IDLE(); const unsigned lo = READ(0xFFCE); JUMP(lo | READ(0xFFCF) << 8); }
    NEXT;
op_82:
    { const unsigned addr = DP(FETCH()); WRITE_DP(addr, READ_DP(addr) | 16); }
    NEXT;
op_83:
    { const unsigned v = READ_DP(DP(FETCH())); IDLE(); BRANCH(0x83, v & 16); }
    NEXT;
op_84:
    a = ALU(4, a, READ_DP(DP(FETCH())));
    NEXT;
op_85:
    a = ALU(4, a, READ(FETCH16()));
    NEXT;
op_86:
    a = ALU(4, a, (DUMMY_FETCH(), READ_DP(DP(x))));
    NEXT;
op_87:
    a = ALU(4, a, READ(INDEXED_INDIRECT()));
    NEXT;
op_88:
    a = ALU(4, a, FETCH());
    NEXT;
op_89:
    { const unsigned src = READ_DP(DP(FETCH())); const unsigned addr = DP(FETCH()); ALU_MEMORY(4, addr, src); }
    NEXT;
op_8A:
    { BIT_OPERAND(); IDLE(); SET_C(CARRY() ^ bit_value); }
    NEXT;
op_8B:
    { const unsigned addr = DP(FETCH()); WRITE(addr, SHIFT(4, READ(addr))); }
    NEXT;
op_8C:
    { const unsigned addr = FETCH16(); WRITE(addr, SHIFT(4, READ(addr))); }
    NEXT;
op_8D:
    y = FETCH(); nz = y;
    NEXT;
op_8E:
    DUMMY_FETCH(); IDLE(); SET_FLAGS(POP());
    NEXT;
op_8F:
    { const unsigned v = FETCH(); const unsigned addr = DP(FETCH()); READ_BEFORE_WRITE(addr); WRITE_DP(addr, v); }
    NEXT;
op_90:
    BRANCH(0x90, !CARRY());
    NEXT;
op_91:
    { DUMMY_FETCH(); IDLE(); PUSH_PC(); IDLE(); const unsigned lo = READ(0xFFCC); JUMP(lo | READ(0xFFCD) << 8); }
    NEXT;
op_92:
    { const unsigned addr = DP(FETCH()); WRITE_DP(addr, READ_DP(addr) & 239); }
    NEXT;
op_93:
    { const unsigned v = READ_DP(DP(FETCH())); IDLE(); BRANCH(0x93, !(v & 16)); }
    NEXT;
op_94:
    a = ALU(4, a, READ_DP(DP_INDEXED(x)));
    NEXT;
op_95:
    a = ALU(4, a, READ(ABS_INDEXED(x)));
    NEXT;
op_96:
    a = ALU(4, a, READ(ABS_INDEXED(y)));
    NEXT;
op_97:
    a = ALU(4, a, READ(INDIRECT_INDEXED()));
    NEXT;
op_98:
    { const unsigned src = FETCH(); const unsigned addr = DP(FETCH()); ALU_MEMORY(4, addr, src); }
    NEXT;
op_99:
    { DUMMY_FETCH(); const unsigned src = READ_DP(DP(y)); ALU_MEMORY(4, DP(x), src); }
    NEXT;
op_9A:
    ADD_WORD(~READ_WORD_ARITH(true) & 0xFFFF, 1);
    NEXT;
op_9B:
    { const unsigned addr = DP_INDEXED(x); WRITE(addr, SHIFT(4, READ(addr))); }
    NEXT;
op_9C:
    DUMMY_FETCH(); a = SHIFT(4, a);
    NEXT;
op_9D:
    DUMMY_FETCH(); x = sp; nz = x;
    NEXT;
op_9E:
    DUMMY_FETCH(); IDLE_CYCLES(10); DIVIDE();
    NEXT;
op_9F:
    DUMMY_FETCH(); IDLE(); IDLE(); IDLE(); a = (a >> 4 | a << 4) & 0xFF; nz = a;
    NEXT;
op_A0:
    DUMMY_FETCH(); IDLE(); psw |= I;
    NEXT;
op_A1:
    { DUMMY_FETCH(); IDLE(); PUSH_PC(); IDLE(); const unsigned lo = READ(0xFFCA); JUMP(lo | READ(0xFFCB) << 8); }
    NEXT;
op_A2:
    { const unsigned addr = DP(FETCH()); WRITE_DP(addr, READ_DP(addr) | 32); }
    NEXT;
op_A3:
    { const unsigned v = READ_DP(DP(FETCH())); IDLE(); BRANCH(0xA3, v & 32); }
    NEXT;
op_A4:
    a = ALU(5, a, READ_DP(DP(FETCH())));
    NEXT;
op_A5:
    a = ALU(5, a, READ(FETCH16()));
    NEXT;
op_A6:
    a = ALU(5, a, (DUMMY_FETCH(), READ_DP(DP(x))));
    NEXT;
op_A7:
    a = ALU(5, a, READ(INDEXED_INDIRECT()));
    NEXT;
op_A8:
    a = ALU(5, a, FETCH());
    NEXT;
op_A9:
    { const unsigned src = READ_DP(DP(FETCH())); const unsigned addr = DP(FETCH()); ALU_MEMORY(5, addr, src); }
    NEXT;
op_AA:
    { BIT_OPERAND(); SET_C(bit_value); }
    NEXT;
op_AB:
    { const unsigned addr = DP(FETCH()); WRITE(addr, SHIFT(5, READ(addr))); }
    NEXT;
op_AC:
    { const unsigned addr = FETCH16(); WRITE(addr, SHIFT(5, READ(addr))); }
    NEXT;
op_AD:
    COMPARE(y, FETCH());
    NEXT;
op_AE:
    DUMMY_FETCH(); IDLE(); a = POP();
    NEXT;
op_AF:
    DUMMY_FETCH(); IDLE(); WRITE_DP(DP(x), a); x = (x + 1) & 0xFF;
    NEXT;
op_B0:
    BRANCH(0xB0, CARRY());
    NEXT;
op_B1:
    { DUMMY_FETCH(); IDLE(); PUSH_PC(); IDLE(); const unsigned lo = READ(0xFFC8); JUMP(lo | READ(0xFFC9) << 8); }
    NEXT;
op_B2:
    { const unsigned addr = DP(FETCH()); WRITE_DP(addr, READ_DP(addr) & 223); }
    NEXT;
op_B3:
    { const unsigned v = READ_DP(DP(FETCH())); IDLE(); BRANCH(0xB3, !(v & 32)); }
    NEXT;
op_B4:
    a = ALU(5, a, READ_DP(DP_INDEXED(x)));
    NEXT;
op_B5:
    a = ALU(5, a, READ(ABS_INDEXED(x)));
    NEXT;
op_B6:
    a = ALU(5, a, READ(ABS_INDEXED(y)));
    NEXT;
op_B7:
    a = ALU(5, a, READ(INDIRECT_INDEXED()));
    NEXT;
op_B8:
    { const unsigned src = FETCH(); const unsigned addr = DP(FETCH()); ALU_MEMORY(5, addr, src); }
    NEXT;
op_B9:
    { DUMMY_FETCH(); const unsigned src = READ_DP(DP(y)); ALU_MEMORY(5, DP(x), src); }
    NEXT;
op_BA:
    { const unsigned d = FETCH(); a = READ_DP(DP(d)); IDLE(); y = READ_DP(DP(d + 1)); SET_NZ16(y << 8 | a); }
    NEXT;
op_BB:
    { const unsigned addr = DP_INDEXED(x); WRITE(addr, SHIFT(5, READ(addr))); }
    NEXT;
op_BC:
    DUMMY_FETCH(); a = SHIFT(5, a);
    NEXT;
op_BD:
    DUMMY_FETCH(); sp = x;
    NEXT;
op_BE:
    DUMMY_FETCH(); IDLE(); DECIMAL_ADJUST(true);
    NEXT;
op_BF:
    DUMMY_FETCH(); a = READ_DP(DP(x)); IDLE(); x = (x + 1) & 0xFF; nz = a;
    NEXT;
op_C0:
    DUMMY_FETCH(); IDLE(); psw &= ~unsigned(I);
    NEXT;
op_C1:
    { DUMMY_FETCH(); IDLE(); PUSH_PC(); IDLE(); const unsigned lo = READ(0xFFC6); JUMP(lo | READ(0xFFC7) << 8); }
    NEXT;
op_C2:
    { const unsigned addr = DP(FETCH()); WRITE_DP(addr, READ_DP(addr) | 64); }
    NEXT;
op_C3:
    { const unsigned v = READ_DP(DP(FETCH())); IDLE(); BRANCH(0xC3, v & 64); }
    NEXT;
op_C4:
    { const unsigned addr = DP(FETCH()); READ_BEFORE_WRITE(addr); WRITE(addr, a); }
    NEXT;
op_C5:
    { const unsigned addr = FETCH16(); READ_BEFORE_WRITE(addr); WRITE(addr, a); }
    NEXT;
op_C6:
    { const unsigned addr = (DUMMY_FETCH(), DP(x)); READ_BEFORE_WRITE(addr); WRITE(addr, a); }
    NEXT;
op_C7:
    { const unsigned addr = INDEXED_INDIRECT(); READ_BEFORE_WRITE(addr); WRITE(addr, a); }
    NEXT;
op_C8:
    COMPARE(x, FETCH());
    NEXT;
op_C9:
    { const unsigned addr = FETCH16(); READ_BEFORE_WRITE(addr); WRITE(addr, x); }
    NEXT;
op_CA:
    { BIT_OPERAND(); IDLE(); WRITE(bit_addr, (bit_byte & ~(1u << bit_index)) | CARRY() << bit_index); }
    NEXT;
op_CB:
    { const unsigned addr = DP(FETCH()); READ_BEFORE_WRITE(addr); WRITE(addr, y); }
    NEXT;
op_CC:
    { const unsigned addr = FETCH16(); READ_BEFORE_WRITE(addr); WRITE(addr, y); }
    NEXT;
op_CD:
    x = FETCH(); nz = x;
    NEXT;
op_CE:
    DUMMY_FETCH(); IDLE(); x = POP();
    NEXT;
op_CF:
    { DUMMY_FETCH(); IDLE_CYCLES(7); const unsigned product = y * a; a = product & 0xFF; y = product >> 8; nz = y; if (quirks) nz = (y & N ? 0x800 : 0) | (product ? 1 : 0); }
    NEXT;
op_D0:
    BRANCH(0xD0, !FLAG_Z());
    NEXT;
op_D1:
    { DUMMY_FETCH(); IDLE(); PUSH_PC(); IDLE(); const unsigned lo = READ(0xFFC4); JUMP(lo | READ(0xFFC5) << 8); }
    NEXT;
op_D2:
    { const unsigned addr = DP(FETCH()); WRITE_DP(addr, READ_DP(addr) & 191); }
    NEXT;
op_D3:
    { const unsigned v = READ_DP(DP(FETCH())); IDLE(); BRANCH(0xD3, !(v & 64)); }
    NEXT;
op_D4:
    { const unsigned addr = DP_INDEXED(x); READ_BEFORE_WRITE(addr); WRITE(addr, a); }
    NEXT;
op_D5:
    { const unsigned addr = ABS_INDEXED(x); READ_BEFORE_WRITE(addr); WRITE(addr, a); }
    NEXT;
op_D6:
    { const unsigned addr = ABS_INDEXED(y); READ_BEFORE_WRITE(addr); WRITE(addr, a); }
    NEXT;
op_D7:
    { const unsigned addr = INDIRECT_INDEXED_STORE(); READ_BEFORE_WRITE(addr); WRITE(addr, a); }
    NEXT;
op_D8:
    { const unsigned addr = DP(FETCH()); READ_BEFORE_WRITE(addr); WRITE(addr, x); }
    NEXT;
op_D9:
    { const unsigned addr = DP_INDEXED(y); READ_BEFORE_WRITE(addr); WRITE(addr, x); }
    NEXT;
op_DA:
    { const unsigned d = FETCH(); READ_BEFORE_WRITE(DP(d)); WRITE_DP(DP(d), a); WRITE_DP(DP(d + 1), y); }
    NEXT;
op_DB:
    { const unsigned addr = DP_INDEXED(x); READ_BEFORE_WRITE(addr); WRITE(addr, y); }
    NEXT;
op_DC:
    DUMMY_FETCH(); y = SHIFT(4, y);
    NEXT;
op_DD:
    DUMMY_FETCH(); a = y; nz = a;
    NEXT;
op_DE:
    { const unsigned v = READ_DP(DP_INDEXED(x)); IDLE(); BRANCH(0xDE, a != v); }
    NEXT;
op_DF:
    DUMMY_FETCH(); IDLE(); DECIMAL_ADJUST(false);
    NEXT;
op_E0:
    DUMMY_FETCH(); psw &= ~unsigned(V | H);
    NEXT;
op_E1:
    { DUMMY_FETCH(); IDLE(); PUSH_PC(); IDLE(); const unsigned lo = READ(0xFFC2); JUMP(lo | READ(0xFFC3) << 8); }
    NEXT;
op_E2:
    { const unsigned addr = DP(FETCH()); WRITE_DP(addr, READ_DP(addr) | 128); }
    NEXT;
op_E3:
    { const unsigned v = READ_DP(DP(FETCH())); IDLE(); BRANCH(0xE3, v & 128); }
    NEXT;
op_E4:
    a = READ_DP(DP(FETCH())); nz = a;
    NEXT;
op_E5:
    a = READ(FETCH16()); nz = a;
    NEXT;
op_E6:
    a = (DUMMY_FETCH(), READ_DP(DP(x))); nz = a;
    NEXT;
op_E7:
    a = READ(INDEXED_INDIRECT()); nz = a;
    NEXT;
op_E8:
    a = FETCH(); nz = a;
    NEXT;
op_E9:
    x = READ(FETCH16()); nz = x;
    NEXT;
op_EA:
    { BIT_OPERAND(); WRITE(bit_addr, bit_byte ^ (1u << bit_index)); }
    NEXT;
op_EB:
    y = READ_DP(DP(FETCH())); nz = y;
    NEXT;
op_EC:
    y = READ(FETCH16()); nz = y;
    NEXT;
op_ED:
    DUMMY_FETCH(); IDLE(); c ^= 0x100;
    NEXT;
op_EE:
    DUMMY_FETCH(); IDLE(); y = POP();
    NEXT;
op_EF:
    DUMMY_FETCH(); IDLE(); HALT();
    NEXT;
op_F0:
    BRANCH(0xF0, FLAG_Z());
    NEXT;
op_F1:
    { DUMMY_FETCH(); IDLE(); PUSH_PC(); IDLE(); const unsigned lo = READ(0xFFC0); JUMP(lo | READ(0xFFC1) << 8); }
    NEXT;
op_F2:
    { const unsigned addr = DP(FETCH()); WRITE_DP(addr, READ_DP(addr) & 127); }
    NEXT;
op_F3:
    { const unsigned v = READ_DP(DP(FETCH())); IDLE(); BRANCH(0xF3, !(v & 128)); }
    NEXT;
op_F4:
    a = READ_DP(DP_INDEXED(x)); nz = a;
    NEXT;
op_F5:
    a = READ(ABS_INDEXED(x)); nz = a;
    NEXT;
op_F6:
    a = READ(ABS_INDEXED(y)); nz = a;
    NEXT;
op_F7:
    a = READ(INDIRECT_INDEXED()); nz = a;
    NEXT;
op_F8:
    x = READ_DP(DP(FETCH())); nz = x;
    NEXT;
op_F9:
    x = READ_DP(DP_INDEXED(y)); nz = x;
    NEXT;
op_FA:
    { const unsigned v = READ_DP(DP(FETCH())); WRITE_DP(DP(FETCH()), v); }
    NEXT;
op_FB:
    y = READ_DP(DP_INDEXED(x)); nz = y;
    NEXT;
op_FC:
    DUMMY_FETCH(); y = SHIFT(5, y);
    NEXT;
op_FD:
    DUMMY_FETCH(); y = a; nz = y;
    NEXT;
op_FE:
    DUMMY_FETCH(); IDLE(); y = (y - 1) & 0xFF; BRANCH(0xFE, y != 0);
    NEXT;
op_FF:
    DUMMY_FETCH(); IDLE(); HALT();
    NEXT;

finished:  // a checked instruction, or one that halted
    STORE();
    if (watching_) follow_watch();
    return true;
stopped:
    STORE();
    return true;
}
#undef NEXT
#undef BRANCH
#undef AFTER_BACKWARD_JUMP
#undef PLAIN_SPAN
#undef CODE_CHECK
#undef JUMP
#undef STORE
#undef LOAD
#undef READ_SLOW
#undef PLAIN_READ
#undef READ
#undef READ_DP
#undef FETCH
#undef FETCH16
#undef DUMMY_FETCH
#undef IDLE
#undef IDLE_CYCLES
#undef DP
#undef LINE
#undef WRITE_RAM
#undef WRITE_SLOW
#undef WRITE
#undef WRITE_DP
#undef READ_BEFORE_WRITE
#undef PUSH
#undef POP
#undef PUSH_PC
#undef READ_WORD_DP
#undef DP_INDEXED
#undef ABS_INDEXED
#undef INDEXED_INDIRECT
#undef INDIRECT_INDEXED
#undef INDIRECT_INDEXED_STORE
#undef BIT_OPERAND
#undef FLAGS
#undef SET_FLAGS
#undef SET_NZ16
#undef FLAG_N
#undef FLAG_Z
#undef CARRY
#undef SET_C
#undef ADC
#undef COMPARE
#undef ALU
#undef ALU_MEMORY
#undef SHIFT
#undef STEP_WORD
#undef READ_WORD_ARITH
#undef ADD_WORD
#undef DIVIDE
#undef DECIMAL_ADJUST
#undef HALT
