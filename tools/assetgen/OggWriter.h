#pragma once
// OGG Vorbis encoding of a synthesised track of one or two channels, all of one length. The stream
// serial number is fixed so that the same samples always give the same bytes.

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

[[nodiscard]] bool encodeOgg(const std::vector<std::vector<float>>& channels, int rate, float quality,
                             std::vector<std::uint8_t>& out, std::string& error);

}  // namespace assetgen
