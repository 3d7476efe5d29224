#include "settings_text.h"

namespace zumetra::model {
namespace {

std::string_view NextLine(std::string_view& text) {
    auto end = text.find_first_of("\r\n");
    std::string_view line = text.substr(0, end);
    if (end == std::string_view::npos) {
        text = {};
    } else {
        bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        text.remove_prefix(end + (crlf ? 2 : 1));
    }
    return line;
}

const SettingKeyEntry* EntryNamed(std::string_view name) {
    for (const auto& entry : kSettingKeys) {
        if (entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

std::string_view NameOf(SettingKey key) {
    for (const auto& entry : kSettingKeys) {
        if (entry.key == key) {
            return entry.name;
        }
    }
    return {};
}

}  // namespace

std::vector<SettingLine> ParseSettings(std::string_view text) {
    std::vector<SettingLine> lines;
    while (!text.empty()) {
        std::string_view line = NextLine(text);
        auto equals = line.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        const SettingKeyEntry* entry = EntryNamed(line.substr(0, equals));
        if (entry == nullptr) {
            continue;
        }
        std::string_view rest = line.substr(equals + 1);
        lines.push_back({entry, std::string(rest.substr(0, rest.find('=')))});
    }
    return lines;
}

std::string FormatSettings(const SavedSettings& s) {
    const std::pair<SettingKey, std::string> values[] = {
        {SettingKey::WindowX, FormatDecimal(s.WindowX)},
        {SettingKey::WindowY, FormatDecimal(s.WindowY)},
        {SettingKey::bdType, s.bdType},
        {SettingKey::bdColor, FormatWhole(s.bdColor)},
        {SettingKey::bdWidth, FormatWhole(s.bdWidth)},
        {SettingKey::bdSize, FormatWhole(s.bdSize)},
    };
    std::string text;
    for (const auto& [key, value] : values) {
        text.append(NameOf(key)).append("=").append(value).append("\r\n");
    }
    return text;
}

}  // namespace zumetra::model
