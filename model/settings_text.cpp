#include "model/settings_text.h"

namespace zumetra::model {
namespace {

// Cuts the first line off text, which shrinks with every call; that is what ends the caller's
// loop.
std::string_view NextLine(std::string_view& text) {
    auto end = text.find_first_of("\r\n");
    std::string_view line = text.substr(0, end);
    if (end == std::string_view::npos) {
        text = {};
    } else {
        // CR LF has to count as one line end, or an extra empty line would follow.
        bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        text.remove_prefix(end + (crlf ? 2 : 1));
    }
    return line;
}

}  // namespace

std::vector<SettingLine> ParseSettings(std::string_view text) {
    // Editors that save UTF-8 may put a byte-order mark first.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark)) {
        text.remove_prefix(kByteOrderMark.size());
    }
    std::vector<SettingLine> lines;
    while (!text.empty()) {
        std::string_view line = NextLine(text);
        auto equals = line.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        const SettingKey* key = SettingKeyNamed(line.substr(0, equals));
        if (key == nullptr) {
            continue;
        }
        std::string_view rest = line.substr(equals + 1);
        // "bdWidth=75=x" gives "75"; without a second '=' the rest of the line is taken whole,
        // blanks included.
        lines.push_back({key, std::string(rest.substr(0, rest.find('=')))});
    }
    return lines;
}

std::string FormatSettings(const Settings& settings) {
    std::string text;
    for (const SettingKey& key : SettingKeys()) {
        text.append(key.name).append("=").append(key.Text(settings)).append("\r\n");
    }
    return text;
}

}  // namespace zumetra::model
