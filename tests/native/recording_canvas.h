// A canvas that remembers what the views painted: every primitive call in order, and the
// glyphs laid over a text grid so that a test reads a line as the user would see it.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "display/core/indicator_canvas.h"

struct RecordedBar {
    int height, ramp, width, x;
    bool operator==(const RecordedBar& o) const {
        return height == o.height && ramp == o.ramp && width == o.width && x == o.x;
    }
};

class RecordingCanvas : public IndicatorCanvas {
public:
    // Glyph cells by their pixel origin (x, y): the character drawn there last.
    std::map<std::pair<int, int>, char> Cells;
    std::vector<RecordedBar> Bars;
    std::vector<int> Separators, ClearedPanels;

    void DrawGlyphs(int column, int row, int xOffset, const char* text) override {
        for (int i = 0; text[i]; ++i)
            if (GlyphIndex(text[i]) >= 0)
                Cells[{(column + i) * kCharWidth + xOffset, row * kLineHeight + kGlyphTopInLine}] =
                    text[i];
    }
    void DrawBar(int height, RampOffset ramp, int width, int x) override {
        Bars.push_back({height, ramp, width, x});
    }
    void DrawSeparator(int x) override { Separators.push_back(x); }
    void ClearVoicePanel(int x) override { ClearedPanels.push_back(x); }

    // The glyph at pixel (x, y), or 0 when nothing was drawn there.
    char At(int x, int y) const {
        auto found = Cells.find({x, y});
        return found == Cells.end() ? 0 : found->second;
    }
    // Line row of templateLine with the glyphs that fall on its character cells over it.
    std::string Overlay(std::string templateLine, int row) const {
        for (const auto& [origin, c] : Cells) {
            if (origin.second != row * kLineHeight + kGlyphTopInLine || origin.first % kCharWidth)
                continue;
            const size_t column = origin.first / kCharWidth;
            if (templateLine.size() <= column) templateLine.resize(column + 1, ' ');
            templateLine[column] = c;
        }
        return templateLine;
    }
};
