#include "batch_render.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "batch_inputs.h"
#include "progress_bar.h"
#include "song_render.h"

namespace {

// The one progress line and the error messages of all workers, which must not cut
// into each other.
class BatchReport {
public:
    BatchReport(uint64_t total_frames, size_t songs) : bar_(total_frames), songs_(songs) {}

    void advance(uint64_t frames) {
        std::lock_guard<std::mutex> lock(mutex_);
        done_frames_ += frames;
        draw();
    }
    void song_done() {
        std::lock_guard<std::mutex> lock(mutex_);
        ++done_songs_;
        draw();
    }
    void error(const std::string& message) {
        std::lock_guard<std::mutex> lock(mutex_);
        bar_.clear();
        std::fprintf(stderr, "spcrender: %s\n", message.c_str());
        ++failures_;
    }
    void finish() { bar_.finish(); }
    size_t failures() const { return failures_; }

private:
    void draw() {
        bar_.update(done_frames_,
                    std::to_string(done_songs_) + " of " + std::to_string(songs_) + " songs");
    }

    std::mutex mutex_;
    ProgressBar bar_;
    size_t songs_;
    uint64_t done_frames_ = 0;
    size_t done_songs_ = 0;
    size_t failures_ = 0;
};

unsigned worker_count(const RenderOptions& options, size_t songs) {
    unsigned n = options.jobs ? options.jobs : std::thread::hardware_concurrency();
    if (n == 0) n = 1;
    return unsigned(std::min<size_t>(n, songs));
}

}  // namespace

int run_batch_render(const RenderOptions& options) {
    std::error_code ec;
    std::filesystem::create_directories(options.output_dir, ec);
    if (ec) {
        std::fprintf(stderr, "spcrender: cannot create %s: %s\n", options.output_dir.c_str(),
                     ec.message().c_str());
        return 1;
    }

    std::vector<std::string> problems;
    const std::vector<BatchItem> items =
        list_batch_items(options.inputs, options.output_dir, options.raw, problems);
    std::vector<SongRender> songs;
    for (const BatchItem& item : items) {
        SongRender song;
        std::string error;
        if (plan_song_render(options, item.input, item.output, song, error))
            songs.push_back(std::move(song));
        else
            problems.push_back(error);
    }
    // Longest first, so that no long song starts last and keeps one core busy alone.
    std::stable_sort(songs.begin(), songs.end(),
                     [](const SongRender& a, const SongRender& b) { return a.frames > b.frames; });

    uint64_t total_frames = 0;
    for (const SongRender& song : songs) total_frames += song.frames;
    BatchReport report(total_frames, songs.size());
    for (const std::string& problem : problems) report.error(problem);

    std::atomic<size_t> next{0};
    auto worker = [&]() {
        for (size_t i; (i = next++) < songs.size();) {
            uint64_t reported = 0;
            std::string error;
            const bool ok = render_song(options, songs[i],
                                        [&](uint64_t done) {
                                            report.advance(done - reported);
                                            reported = done;
                                        },
                                        error);
            if (ok)
                report.song_done();
            else
                report.error(error);
        }
    };
    std::vector<std::thread> workers;
    for (unsigned k = 0; k < worker_count(options, songs.size()); ++k) workers.emplace_back(worker);
    for (std::thread& t : workers) t.join();
    report.finish();

    const size_t inputs = songs.size() + problems.size();
    if (report.failures() == 0) return 0;
    std::fprintf(stderr, "spcrender: %zu of %zu inputs failed\n", report.failures(), inputs);
    return 1;
}
