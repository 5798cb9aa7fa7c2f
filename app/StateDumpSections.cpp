/*
 * Keeps one process-wide list of named callbacks, in order of first registration, and runs them
 * over the JSON object the caller passes in.
 */
#include "app/StateDumpSections.h"

#include <utility>
#include <vector>

namespace {

struct NamedSection {
    std::string name;
    StateDumpSection section;
};

std::vector<NamedSection>& sections() {
    // Built on the first call, so a registration made during another file's static initialisation
    // still finds a constructed list.
    static std::vector<NamedSection> list;
    return list;
}

}  // namespace

void addStateDumpSection(const std::string& name, StateDumpSection section) {
    for (NamedSection& existing : sections()) {
        if (existing.name == name) {
            // Replacing in place keeps the section's position in the dump.
            existing.section = std::move(section);
            return;
        }
    }
    sections().push_back({name, std::move(section)});
}

void removeStateDumpSection(const std::string& name) {
    std::erase_if(sections(), [&](const NamedSection& s) { return s.name == name; });
}

void writeStateDumpSections(nlohmann::json& dump) {
    for (const NamedSection& s : sections()) {
        if (s.section) s.section(dump);
    }
}
