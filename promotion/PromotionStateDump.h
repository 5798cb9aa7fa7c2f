#pragma once
// The `promotion` section of the launcher's state dump: the run's promoted game, its ready flags and
// the files of its cached pictures.

#include <nlohmann/json_fwd.hpp>

class CrossPromotionManager;

[[nodiscard]] nlohmann::json promotionStateDump(const CrossPromotionManager& manager);
// Adds the section for `manager`, which must outlive the dump (the run's manager does).
void addPromotionStateDump(const CrossPromotionManager& manager);
