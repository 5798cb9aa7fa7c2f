#pragma once
// The cross-promotion catalogue: where it is fetched from, how its entries are read, which package
// names may be promoted, and the names of the files the manager keeps in the writable directory.
//
// The catalogue is an XML property list whose root is an array of dictionaries, one a game. Every value
// is read as text (a true element "1", a false one "0", a missing key ""); "version" is its decimal
// value (0 when empty), "enable" is false for "", "0" and "false". A body that is not such an array is
// an empty catalogue.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/RefPtr.h"
#include "promotion/PromotionGame.h"

// Only SCREEN_PORTRAIT selects the portrait interstitial; any other value the landscape one.
enum SCREEN_TYPE : int { SCREEN_LANDSCAPE = 0, SCREEN_PORTRAIT = 1 };

inline constexpr const char* PROMOTION_PATH = "/promotion/cross_promotion_v2.plist";

// The backslash belongs to the names: the writable directory already ends with a separator, and the
// files of earlier runs carry it.
inline constexpr const char* CATALOGUE_COPY_FILE = "\\promotion.plist";
inline constexpr const char* INTERSTITIAL_PORTRAIT_FILE = "\\%s_%d_interstitial_portrait.jpg";
inline constexpr const char* INTERSTITIAL_LANDSCAPE_FILE = "\\%s_%d_interstitial_landscape.jpg";
inline constexpr const char* EXIT_AD_FILE = "\\%s_%d_exit.jpg";
inline constexpr const char* ICON_AD_FILE = "\\%s_%d_icon.jpg";

// The kinds of picture a promoted game has; any other kind number is the icon.
inline constexpr int kInterstitialPicture = 0;
inline constexpr int kExitPicture = 1;
inline constexpr int kIconPicture = 2;

// A host name or address with an optional port ("storage.example.com", "127.0.0.1:8443"): nothing
// that could move the request to another host or path.
[[nodiscard]] bool isPromotionHost(std::string_view host);
// PROMOTION_URL for the host.
[[nodiscard]] std::string promotionUrl(std::string_view host);

// The entries of a catalogue body, in file order.
[[nodiscard]] std::vector<engine::RefPtr<PromotionGame>> readCatalogue(std::span<const std::uint8_t> body,
                                                                       SCREEN_TYPE screen);

// An application package name: dot-separated identifiers of letters, digits and underscores, each
// starting with a letter, 255 characters at most. It becomes part of file names, so nothing else is
// accepted.
[[nodiscard]] bool isPackageName(std::string_view package);

// The name of a cached picture, to follow the writable directory.
[[nodiscard]] std::string cachedPictureName(const std::string& package, int version, SCREEN_TYPE screen,
                                            int kind);
