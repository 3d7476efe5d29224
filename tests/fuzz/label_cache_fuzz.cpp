// Feeds arbitrary bytes to the label cache's reader: it must never fail on them, and whatever it
// takes for a cache must write out as a file that reads back to the same cache.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "label_cache_file.h"

using zumetra::qt::CachedLabels;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<CachedLabels> read = zumetra::qt::ParseCachedLabels(text);
    if (read) {
        std::optional<CachedLabels> again =
            zumetra::qt::ParseCachedLabels(zumetra::qt::CachedLabelsText(*read));
        if (!again || !(*again == *read)) {
            std::fprintf(stderr, "invariant broken: a cache read does not write back as itself\n");
            std::abort();
        }
    }
    return 0;
}
