// The emulation library driven through its exported entry points the way the player drives
// it while a song plays: the file's image with its tag normalised, the options of a
// settings record handed over as the transport hands them, buffers of exactly the size the
// wave format gives, and between buffers what the menus and buttons do (option changes,
// mutes, Slow and Fast, rewind and forward seeks, restarts, a new format while stopped).
//
// After each call it checks what the player relies on, and stops the process when a
// promise is broken (support/fuzz_check.h): a buffer is filled to its last byte and no
// further; peaks are levels on the 16-bit scale that match the samples; float samples are
// finite and within full scale; the tick counter starts at 0 on a load and advances by the
// song time each buffer and seek plays; a song past its length and fade is silent; the
// caller's bits of each voice record are kept.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "display/core/apu_snapshot.h"
#include "playback/core/wave_format.h"
#include "settings/core/settings.h"

class PlayerSession {
public:
    // The library is one instance per process, as the DLL is. A new session first puts it
    // back into the state of a freshly loaded library playing an empty song, so that what
    // one session does never depends on the sessions before it.
    explicit PlayerSession(const SettingsRecord& settings);

    SettingsRecord& Settings() { return settings_; }

    // OpenSpc's image: the file's first 66,048 bytes over the image before, the tag
    // normalised; then StartPlayback with the wave format built from the settings.
    void OpenFile(const uint8_t* bytes, size_t size);
    // Stop, rebuild the format from the settings (as the output-format menus do while
    // stopped), start again from the beginning.
    void ReopenDevice();
    // StartPlayback on the current image and format.
    void StartPlayback();
    // The emulator's options after a change of the settings while playing.
    void TransferOptions();
    // Slow and Fast: the next speed step, or, with the alternate buttons, a seek.
    void SlowOrRewind(bool alternate);
    void FastOrForward(bool alternate);

    // One buffer rendered, as each buffer-done notification does.
    void Fill();

    uint32_t BytesPerBuffer() const { return bytes_per_buffer_; }
    // Seconds of output at the rate the library renders.
    double OutputSeconds() const { return output_seconds_; }

private:
    void LoadImage();
    void SendPlayLengths();
    void Seek(uint32_t ticks);
    void CheckBuffer(uint32_t tick_before);

    SettingsRecord settings_;
    std::vector<uint8_t> image_;
    // Exactly the buffer's size, so that a write past its end is caught.
    std::unique_ptr<uint8_t[]> buffer_;
    uint32_t frames_per_buffer_ = 0;
    uint32_t bytes_per_buffer_ = 0;
    // The tick after each buffer of the ring; a rewind starts from the one being heard.
    uint32_t heard_ticks_[kWaveBufferCount] = {};
    uint8_t current_ = 0;

    // What the library was told, as far as the checks need it.
    uint32_t library_rate_ = 32000;
    uint32_t library_speed_ = 0x10000;
    uint8_t voice_flags_[kVoiceCount] = {};
    bool length_set_ = false;
    uint64_t silent_from_ = 0;  // song time at which the fade has ended
    uint64_t song_time_ = 0;    // ticks since the song was loaded

    double output_seconds_ = 0;
};
