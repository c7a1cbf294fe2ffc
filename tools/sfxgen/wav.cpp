/*
 * Builds the whole WAV image in memory, header first, then writes it to a temporary file and
 * renames that over the target. Failures to write or rename return false with a message in error.
 */
#include "wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace sfx
{

namespace
{

void Put32(std::vector<char>& out, uint32_t v)
{
    // Shifting puts the lowest byte first, as WAV requires, whatever the host's byte order.
    for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}

void Put16(std::vector<char>& out, uint16_t v)
{
    out.push_back(char(v & 0xFF));
    out.push_back(char(v >> 8));
}

void PutTag(std::vector<char>& out, const char* tag)
{
    out.insert(out.end(), tag, tag + 4);
}

} // namespace

bool WriteWav(const std::filesystem::path& file, const std::vector<float>& samples, int rate,
              std::string& error)
{
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::vector<char> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 header bytes minus 8.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, 1); // mono
    Put32(out, uint32_t(rate));
    Put32(out, uint32_t(rate * 2));
    Put16(out, 2);
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    // Clamping first keeps the product within int16_t: 1.0 becomes 32767 and -1.0 becomes -32767.
    for (float s : samples) Put16(out, uint16_t(int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f))));

    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::path tmp = file;
    // The process id keeps parallel runs from sharing a temporary file.
    tmp += ".tmp" + std::to_string(getpid());
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f.write(out.data(), std::streamsize(out.size()));
        if (!f)
        {
            error = tmp.string() + ": cannot be written";
            return false;
        }
    }
    std::filesystem::rename(tmp, file, ec);
    if (ec)
    {
        std::filesystem::remove(tmp, ec);
        error = file.string() + ": cannot be replaced";
        return false;
    }
    return true;
}

} // namespace sfx
