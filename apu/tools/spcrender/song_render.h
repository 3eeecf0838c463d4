// One song rendered to one file: planned first (the input read and checked, its length in
// frames known, so a batch can show one progress line), then rendered.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "render_options.h"
#include "spc_input.h"

struct SongRender {
    std::string input;
    std::string output;
    SpcInput spc;
    uint64_t frames = 0;  // frames the output will hold
};

// Reads `input` and works out the output's length; on failure returns false with a
// one-line reason in `error`.
bool plan_song_render(const RenderOptions& options, const std::string& input,
                      const std::string& output, SongRender& song, std::string& error);

// Renders the planned song into its output, calling `progress` with the frames written so
// far after each chunk. Only a complete file is ever left behind.
bool render_song(const RenderOptions& options, const SongRender& song,
                 const std::function<void(uint64_t done)>& progress, std::string& error);
