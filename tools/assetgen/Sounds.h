#pragma once
// The sound effects and the two pieces of music, by file name ("bomb.ogg").

#include <functional>
#include <map>
#include <string>

#include "tools/assetgen/Synth.h"

namespace assetgen {

const std::map<std::string, std::function<Track()>>& soundRecipes();

}  // namespace assetgen
