#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/settings_schema.h"

namespace zumetra::model {

// One recognised line of the file: its key and the value text, unchanged.
struct SettingLine {
    const SettingKey* key;
    std::string value;
};

// The recognised lines in file order, after a UTF-8 byte-order mark if there is one. A line ends at
// CR LF, a lone CR or a lone LF; a line whose key is none of the six, or that has no '=', is
// skipped. The value is the text between the first and the second '='.
std::vector<SettingLine> ParseSettings(std::string_view text);

// The six lines in their order, each ending in CR LF.
std::string FormatSettings(const Settings& settings);

}  // namespace zumetra::model
