// The launcher's script language, parsed whole as the launcher does before anything runs.

#include <string_view>

#include "launcher/Script.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)launcher::parseScript(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
