// The launcher's recordings, read as --replay reads them before anything runs. A recording that reads
// is written out again and read back: the two texts must be the same, so nothing read is lost or
// changed on the way through a second recording (--replay with --record).

#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "launcher/Replay.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

std::string written(const launcher::Replay& replay) {
    std::string text = launcher::replayHeaderText(replay.header);
    for (const launcher::ReplayEntry& entry : replay.entries) text += launcher::replayEntryText(entry);
    if (replay.endFrame) text += launcher::replayEndText(*replay.endFrame);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto first = launcher::parseReplay(std::string_view(reinterpret_cast<const char*>(data), size));
    const auto* replay = std::get_if<launcher::Replay>(&first);
    if (replay == nullptr) return 0;
    const std::string once = written(*replay);
    const auto second = launcher::parseReplay(once);
    const auto* again = std::get_if<launcher::Replay>(&second);
    if (again == nullptr || written(*again) != once) std::abort();
    return 0;
}
