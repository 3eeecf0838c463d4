#include "display/core/view_template.h"

#include <cctype>
#include <cstring>

namespace {

constexpr char kUnknown[] = "(Unknown)";
constexpr char kTimeLine[] = "Time     :  :  :  .";

// A fixed-width field up to its width or its first zero byte, as it stands.
template <size_t N>
std::string Field(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

template <size_t N>
std::string FieldOrUnknown(const char (&field)[N], bool shown) {
    return shown && field[0] != 0 ? Field(field) : kUnknown;
}

bool HasTag(const SpcImageLayout& image) {
    return image.TagFlag == kId666TagFlag;
}

std::string PlayTimeLine(const SpcImageLayout& image) {
    std::string line = "PlayTime : ";
    if (!HasTag(image) || TimeFieldValue(image.PlaySeconds, sizeof image.PlaySeconds) == 0)
        return line + kUnknown;
    const std::string seconds = Field(image.PlaySeconds);
    line += seconds + " [sec]" + std::string(8 - seconds.size(), ' ');
    if (TimeFieldValue(image.FadeMilliseconds, sizeof image.FadeMilliseconds) == 0)
        return line + "(No Fadeout)";
    return line + "FadeTime : " + Field(image.FadeMilliseconds) + " [ms]";
}

std::string TagTypeText(const SpcImageLayout& image) {
    switch (image.TagFlag) {
    case 0: return kUnknown;
    case kId666TagFlag:
        return image.Emulator < '0' ? "(ID666 Binary Format)" : "(ID666 Text Format)";
    case 27: return "(Not Supported Format)";
    default: return "(Undefined)";
    }
}

void AppendViewLines(std::string& text, const SpcImageLayout& image, uint32_t view) {
    static const char* const kVoiceRows[] = {
        "1 :                      5 :",
        "2 :                      6 :",
        "3 :                      7 :",
        "4 :                      8 :",
    };
    auto line = [&text](const std::string& s) { text += "\r\n" + s; };
    const bool tag = HasTag(image);
    switch (view) {
    case 1:
        line("Volume   : L=    R=      Echo     : L=    R=");
        line("Delay    :               Feedback :");
        line("Dir      :               Flag     :");
        line("EchoAddr :               EndWave  :");
        line("FIR      :");
        break;
    case 2:
    case 3:
    case 4:
        line(view == 2   ? "    No  L  R  Pch  Env       No  L  R  Pch  Env"
             : view == 3 ? "    No  ADSR EG EM ET        No  ADSR EG EM ET"
                         : "    No  On Effect   FN       No  On Effect   FN");
        for (const char* row : kVoiceRows) line(row);
        break;
    case 5:
        line("Artist   : " + FieldOrUnknown(image.Artist, tag));
        line("Dumper   : " + FieldOrUnknown(image.Dumper, tag));
        line("Date     : " + FieldOrUnknown(image.DumpDate, tag));
        line("Comment  : " + FieldOrUnknown(image.Comment, tag));
        line(PlayTimeLine(image));
        break;
    case 6:
        line("Header   : " + Field(image.Header));
        line("Version  : " +
             (image.MinorVersion ? std::to_string(image.MinorVersion) : std::string(kUnknown)));
        line("TagType  : " + TagTypeText(image));
        line(std::string("Emulator : ") + (tag ? EmulatorName(image.Emulator) : kUnknown));
        line("Register : PC=     A=   X=   Y=   SP=   PSW=");
        break;
    case 7:
        line("I/O Port :              ->");
        line("Work 0-3 :");
        line("     4-7 :");
        line("CmpParam :                       Size  : ");
        line("WaitCnt  :                       PrCnt :");
        break;
    default: break;  // view 0 draws its graphic below; unknown views show nothing more
    }
}

int DigitValue(char c, int base) {
    const int value = std::isdigit(static_cast<unsigned char>(c))    ? c - '0'
                      : std::isxdigit(static_cast<unsigned char>(c)) ? std::toupper(c) - 'A' + 10
                                                                     : -1;
    return value < base ? value : -1;
}

}  // namespace

const char* EmulatorName(uint8_t code) {
    static const char* const kNames[] = {
        kUnknown,     "(ZSNES)",   "(Snes9x)",   "(ZST2SPC)", "(etc.)",
        "(SNEShout)", "(ZSNES/W)", "(Snes9xpp)", "(SNESGT)",
    };
    constexpr uint8_t kCount = sizeof kNames / sizeof kNames[0];
    if (code < kCount) return kNames[code];
    if (code >= '0' && code < '0' + kCount) return kNames[code - '0'];
    return "(Undefined)";
}

int64_t TimeFieldValue(const char* field, size_t width) {
    const std::string text(field, strnlen(field, width));
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int base = 10;
    if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' &&
               (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i == text.size()) return 0;  // no digits at all
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        const int digit = DigitValue(text[i], base);
        if (digit < 0) return 0;  // anything after the number spoils it
        value = value * base + digit;
    }
    return negative ? -value : value;
}

std::string ComposeViewTemplate(const SpcImageLayout& image, uint32_t view) {
    std::string text = "Title    : " + FieldOrUnknown(image.SongTitle, true);
    text += "\r\nGame     : " + FieldOrUnknown(image.GameTitle, HasTag(image));
    text += "\r\n";
    text += kTimeLine;
    AppendViewLines(text, image, view);
    return text;
}
