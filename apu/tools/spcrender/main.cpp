// spcrender [options] IN.spc OUT.wav, or spcrender [options] -o DIR IN...: renders SPC files
// with the emulation library core, with every output format and option the library offers.
#include <cstdio>
#include <string>

#include "batch_render.h"
#include "progress_bar.h"
#include "render_options.h"
#include "song_render.h"

namespace {

int fail(const std::string& message) {
    std::fprintf(stderr, "spcrender: %s\n", message.c_str());
    return 1;
}

int render_one(const RenderOptions& options) {
    SongRender song;
    std::string error;
    if (!plan_song_render(options, options.input, options.output, song, error)) return fail(error);
    ProgressBar progress(song.frames);
    const bool ok =
        render_song(options, song, [&](uint64_t done) { progress.update(done); }, error);
    progress.finish();
    return ok ? 0 : fail(error);
}

}  // namespace

int main(int argc, char** argv) {
    RenderOptions options;
    std::string error;
    if (!parse_render_options(argc, argv, options, error)) {
        std::fprintf(stderr, "spcrender: %s\n%s", error.c_str(), render_usage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(render_usage().c_str(), stdout);
        return 0;
    }
    return options.output_dir.empty() ? render_one(options) : run_batch_render(options);
}
