#pragma once
// The game's outside accounts in the configuration file: the catalogue host (and the CA the desktop
// trusts for it), the store links, the ad network's units and key, and the game-services identifiers. The
// keys and their placeholders are this one table (README.md, "Configuration"); real account values go into
// the file, never into the code.

#include <vector>

#include "engine/services/Config.h"

[[nodiscard]] const std::vector<engine::ConfigKey>& accountConfigKeys();

// The shared configuration, knowing the account keys from its first use on.
[[nodiscard]] engine::Config& accountConfig();
