#include "pcm_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

void put_le(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

void put_tag(std::vector<uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

std::vector<uint8_t> wav_header(uint32_t rate, int channels, int bits, uint32_t data_bytes) {
    const uint32_t width = uint32_t(bits < 0 ? -bits : bits) / 8;
    std::vector<uint8_t> h;
    put_tag(h, "RIFF");
    put_le(h, 36 + data_bytes, 4);
    put_tag(h, "WAVE");
    put_tag(h, "fmt ");
    put_le(h, 16, 4);
    put_le(h, bits < 0 ? 3 : 1, 2);  // IEEE float or integer PCM
    put_le(h, uint32_t(channels), 2);
    put_le(h, rate, 4);
    put_le(h, rate * channels * width, 4);
    put_le(h, channels * width, 2);
    put_le(h, width * 8, 2);
    put_tag(h, "data");
    put_le(h, data_bytes, 4);
    return h;
}

}  // namespace

PcmFile::~PcmFile() {
    discard();
}

void PcmFile::discard() {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (!temp_path_.empty()) {
        std::remove(temp_path_.c_str());
        temp_path_.clear();
    }
}

bool PcmFile::open(const std::string& path, bool raw, uint32_t sample_rate, int channels, int bits,
                   uint64_t frames, std::string& error) {
    const uint64_t data_bytes = frames * uint64_t(channels) * uint64_t(bits < 0 ? -bits : bits) / 8;
    if (!raw && data_bytes > 0xFFFFFFFFull - 36) {
        error = path + ": too long for a WAV file";
        return false;
    }
    path_ = path;
    temp_path_ = path + ".partial";
    file_ = std::fopen(temp_path_.c_str(), "wb");
    if (!file_) {
        error = "cannot create " + temp_path_ + ": " + std::strerror(errno);
        temp_path_.clear();
        return false;
    }
    if (!raw) {
        const std::vector<uint8_t> header =
            wav_header(sample_rate, channels, bits, uint32_t(data_bytes));
        if (std::fwrite(header.data(), 1, header.size(), file_) != header.size()) {
            error = "cannot write " + temp_path_ + ": " + std::strerror(errno);
            discard();
            return false;
        }
    }
    return true;
}

bool PcmFile::write(const uint8_t* data, size_t bytes, std::string& error) {
    if (std::fwrite(data, 1, bytes, file_) != bytes) {
        error = "cannot write " + temp_path_ + ": " + std::strerror(errno);
        discard();
        return false;
    }
    return true;
}

bool PcmFile::commit(std::string& error) {
    const bool flushed = std::fflush(file_) == 0;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!flushed || !closed) {
        error = "cannot write " + temp_path_ + ": " + std::strerror(errno);
        discard();
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp_path_, path_, ec);
    if (ec) {
        error = "cannot create " + path_ + ": " + ec.message();
        discard();
        return false;
    }
    temp_path_.clear();
    return true;
}
