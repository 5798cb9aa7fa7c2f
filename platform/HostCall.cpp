/*
 * Writes one call as a JSON object, turning each argument into an array element by its held type.
 */
#include "platform/HostCall.h"

#include <type_traits>

#include "platform/Utf8.h"

nlohmann::json HostCall::toJson() const {
    nlohmann::json jsonArgs = nlohmann::json::array();
    for (const HostArg& arg : args) {
        std::visit(
            [&jsonArgs](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, std::optional<std::string>>) {
                    // A Java null becomes JSON null, while empty text stays "".
                    jsonArgs.push_back(value ? nlohmann::json(utf8::sanitized(*value)) : nlohmann::json());
                } else if constexpr (std::is_same_v<T, HostBytes>) {
                    // Pushed as one element, a nested array of numbers: bytes 1 and 255 give
                    // [1,255].
                    jsonArgs.push_back(value.data);
                } else {
                    jsonArgs.push_back(value);
                }
            },
            arg);
    }
    return {{"class", utf8::sanitized(className)},
            {"method", utf8::sanitized(method)},
            {"signature", utf8::sanitized(signature)},
            {"args", std::move(jsonArgs)}};
}
