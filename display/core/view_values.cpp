#include "display/core/view_values.h"

#include "display/core/bar_heights.h"
#include "display/core/snapshot_fields.h"

namespace {

constexpr uint32_t kTicksPerMillisecond = 64;
constexpr uint32_t kTicksPerSecond = 1000 * kTicksPerMillisecond;

// Columns of the two halves of the register views (voices 1-4 left, 5-8 right).
int VoiceColumn(int voice, int column) {
    return column + 25 * (voice / 4);
}
int VoiceRow(int voice) {
    return 4 + voice % 4;
}

ValueText& AddMagnitude(ValueText& text, uint8_t value) {
    return text.Hex(RegisterMagnitude(value), 2);
}

void PaintMixer(const ApuSnapshot& s, IndicatorCanvas& canvas) {
    ValueText main, echo;
    AddMagnitude(main, DspRegister(s, dsp_reg::kMvolL)).Add("----");
    AddMagnitude(main, DspRegister(s, dsp_reg::kMvolR));
    AddMagnitude(echo, DspRegister(s, dsp_reg::kEvolL)).Add("----");
    AddMagnitude(echo, DspRegister(s, dsp_reg::kEvolR));
    canvas.DrawGlyphs(13, 3, 0, main.c_str());
    canvas.DrawGlyphs(38, 3, 0, echo.c_str());
    struct Cell {
        int column, row, reg;
        bool isSigned;
    };
    const Cell cells[] = {
        {11, 4, dsp_reg::kEdl, false}, {36, 4, dsp_reg::kEfb, true},
        {11, 5, dsp_reg::kDir, false}, {36, 5, dsp_reg::kFlg, false},
        {11, 6, dsp_reg::kEsa, false}, {36, 6, dsp_reg::kEndx, false},
    };
    for (const Cell& c : cells) {
        const uint8_t value = DspRegister(s, c.reg);
        canvas.DrawGlyphs(
            c.column, c.row, 0,
            ValueText().Hex(c.isSigned ? RegisterMagnitude(value) : value, 2).c_str());
    }
    ValueText filter;
    for (int k = 0; k < 8; ++k)
        AddMagnitude(filter, DspRegister(s, dsp_reg::kFir + 16 * k)).Add("-");
    canvas.DrawGlyphs(11, 7, 0, filter.c_str());
}

// Every register-view entry starts with the voice's source number, four cells wide.
ValueText SourceNumber(const ApuSnapshot& s, int n, bool decimal) {
    ValueText text;
    const uint8_t source = VoiceRegister(s, n, dsp_reg::kSrcn);
    if (decimal)
        text.Digits(source, 3).Add("-");
    else
        text.Hex(source, 2).Add(" -");
    return text;
}

void PaintVolumesAndPitch(const ApuSnapshot& s, int n, ValueText& text) {
    AddMagnitude(text, VoiceRegister(s, n, dsp_reg::kVolL)).Add("-");
    AddMagnitude(text, VoiceRegister(s, n, dsp_reg::kVolR)).Add("-");
    text.Hex(VoicePitch(s, n), 4).Add("-");
    AddMagnitude(text, VoiceRegister(s, n, dsp_reg::kEnvx));
}

void PaintEnvelopeSettings(const ApuSnapshot& s, int n, ValueText& text) {
    text.Hex(VoiceRegister(s, n, dsp_reg::kAdsr1), 2)
        .Hex(VoiceRegister(s, n, dsp_reg::kAdsr2), 2)
        .Add("-");
    text.Hex(VoiceRegister(s, n, dsp_reg::kGain), 2).Add("-");
    text.Hex(VoiceRecordByte(s, n, VoiceRecordLayout::kEnvelopeMode), 2).Add("-");
    text.Hex(VoiceRecordByte(s, n, VoiceRecordLayout::kEnvelopeStage), 2);
}

void PaintVoiceFlags(const ApuSnapshot& s, int n, IndicatorCanvas& canvas) {
    struct Flag {
        int reg;
        const char* glyph;
    };
    const Flag flags[] = {
        {dsp_reg::kEon, "I"}, {dsp_reg::kPmon, "J"}, {dsp_reg::kNon, "K"},
        {dsp_reg::kKon, "L"}, {dsp_reg::kKoff, "M"},
    };
    for (int i = 0; i < 5; ++i)
        canvas.DrawGlyphs(VoiceColumn(n, 11), VoiceRow(n), 9 * i,
                          VoiceBit(s, flags[i].reg, n) ? flags[i].glyph : " ");
    const uint8_t filter = VoiceRecordByte(s, n, VoiceRecordLayout::kBrrHeader) >> 2 & 3;
    canvas.DrawGlyphs(VoiceColumn(n, 20), VoiceRow(n), 0, ValueText().Digits(filter, 1).c_str());
}

void PaintVoiceTable(const ApuSnapshot& s, uint32_t view, bool decimal, IndicatorCanvas& canvas) {
    for (int n = 0; n < kVoiceCount; ++n) {
        ValueText text = SourceNumber(s, n, decimal);
        if (view == 2) PaintVolumesAndPitch(s, n, text);
        if (view == 3) PaintEnvelopeSettings(s, n, text);
        if (view == 4) text.Add(VoiceSounding(s, n) ? "GH" : "  ");
        canvas.DrawGlyphs(VoiceColumn(n, 4), VoiceRow(n), 0, text.c_str());
        if (view == 4) PaintVoiceFlags(s, n, canvas);
    }
}

void PaintCpuRegisters(const ApuSnapshot& s, IndicatorCanvas& canvas) {
    canvas.DrawGlyphs(14, 7, 0, ValueText().Hex(s.PC, 4).c_str());
    canvas.DrawGlyphs(21, 7, 0, ValueText().Hex(s.A, 2).c_str());
    canvas.DrawGlyphs(26, 7, 0, ValueText().Hex(s.X, 2).c_str());
    canvas.DrawGlyphs(31, 7, 0, ValueText().Hex(s.Y, 2).c_str());
    canvas.DrawGlyphs(37, 7, 0, ValueText().Hex(s.SP, 2).c_str());
    canvas.DrawGlyphs(44, 7, 0, ValueText().Hex(s.PSW, 2).c_str());
}

void PaintScript700(const ApuSnapshot& s, const ViewValueSources& sources,
                    IndicatorCanvas& canvas) {
    ValueText ports;
    for (uint8_t in : s.InPorts) ports.Hex(in, 2).Add("-");
    ports.Add("-----");  // under the template's arrow
    for (uint8_t out : s.OutPorts) ports.Hex(out, 2).Add("-");
    canvas.DrawGlyphs(11, 3, 0, ports.c_str());
    if (!sources.Script700Available) return;
    for (int half = 0; half < 2; ++half) {
        ValueText work;
        for (int k = 0; k < 4; ++k) work.Hex(s.ScriptWork[4 * half + k], 8).Add("-");
        canvas.DrawGlyphs(11, 4 + half, 0, work.c_str());
    }
    canvas.DrawGlyphs(
        11, 6, 0,
        ValueText().Hex(s.ScriptCompare[0], 8).Add("-").Hex(s.ScriptCompare[1], 8).c_str());
    if (sources.Script700Size != -1)
        canvas.DrawGlyphs(
            41, 6, 0, ValueText().Digits(static_cast<uint32_t>(sources.Script700Size), 5).c_str());
    canvas.DrawGlyphs(11, 7, 0, ValueText().Hex(s.ScriptWaitCount, 8).c_str());
    canvas.DrawGlyphs(41, 7, 0, ValueText().Digits(s.ScriptProgramCounter, 5).c_str());
}

}  // namespace

ValueText PlayPositionText(uint32_t tick) {
    constexpr uint32_t kTicksPerMinute = 60 * kTicksPerSecond;
    constexpr uint32_t kTicksPerHour = 60 * kTicksPerMinute;
    ValueText text;
    text.Digits(tick / kTicksPerHour, 1).Add("-");
    text.Digits(tick / kTicksPerMinute % 60, 2).Add("-");
    text.Digits(tick / kTicksPerSecond % 60, 2).Add("-");
    text.Digits(tick / kTicksPerMillisecond, 3);
    return text;
}

void PaintViewValues(const ApuSnapshot& snapshot, uint32_t view, const ViewValueSources& sources,
                     IndicatorCanvas& canvas) {
    canvas.DrawGlyphs(11, 2, 0, PlayPositionText(snapshot.Tick).c_str());
    switch (view) {
    case 1: PaintMixer(snapshot, canvas); break;
    case 2:
    case 3:
    case 4: PaintVoiceTable(snapshot, view, sources.DecimalRegisters, canvas); break;
    case 6: PaintCpuRegisters(snapshot, canvas); break;
    case 7: PaintScript700(snapshot, sources, canvas); break;
    default: break;  // views 0 and 5 (and unknown ones) show only the time
    }
}
