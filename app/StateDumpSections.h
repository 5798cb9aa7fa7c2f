#pragma once
// Parts of the state dump that belong to services living beside the scenes (the cross-promotion
// manager's `promotion`, for example). A service registers its section once, when it is created; the
// launcher's dump then calls every registered section in the order they were added.

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

using StateDumpSection = std::function<void(nlohmann::json& dump)>;

// A second section under the same name replaces the first.
void addStateDumpSection(const std::string& name, StateDumpSection section);
void removeStateDumpSection(const std::string& name);
void writeStateDumpSections(nlohmann::json& dump);
