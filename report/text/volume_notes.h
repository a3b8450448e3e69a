// Ellipsoid volume notes for three-axis measurements without a volume:
// "cisto de 12 x 10 x 8 mm (volume estimado de 0,5 cm³)".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qd::report::medidas {

struct SugestaoVolume
{
    std::uint64_t inicio = 0;
    std::uint64_t fim = 0;
    std::uint64_t posicao = 0;
    std::int64_t eixos[3] = {0, 0, 0}; // hundredths of a millimetre
    bool prostata = false;
    std::string volume;
    std::string insercao;
};

std::vector<SugestaoVolume> volumeSuggestions(std::string_view texto);
std::string insertVolumes(std::string_view texto, std::int32_t* contagem = nullptr);
// Axes in hundredths of a millimetre; empty when an axis is 0 or less or
// above 50000 (500 mm).
std::string ellipsoidVolumeText(std::int64_t a, std::int64_t b, std::int64_t c, bool prostata);
std::string formatTenths(std::int64_t decimos);
std::string volumeRemark(const std::string& volume);
std::string volumeRemarkInside(const std::string& volume);

bool hasVolumeUnit(std::string_view t);
bool mentionsVolumeValue(std::string_view t);
bool isSentenceBreak(std::string_view t, std::size_t i);
bool wholeWordAt(std::string_view t, std::size_t i, std::string_view word);
bool hasNumberSlashNumber(std::string_view t);
std::size_t skipBlanks(std::string_view t, std::size_t i);

} // namespace qd::report::medidas
