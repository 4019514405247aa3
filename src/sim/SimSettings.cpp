#include "sim/SimSettings.h"

#include "common/Digits.h"
#include "common/TextFile.h"

namespace pimalorvesta {

std::uint16_t EffectivePort(const SimSettings& settings) {
    if (settings.Port != 0)
        return settings.Port;
    return settings.Kind ? settings.Kind->DefaultPort : 0;
}

bool ParsePortText(const std::string& text, std::uint16_t& port) {
    if (text.empty()) {
        port = 0;
        return true;
    }
    const std::optional<std::int64_t> value = ParseDigits(text, 5);
    if (!value || *value < 1 || *value > 65535)
        return false;
    port = static_cast<std::uint16_t>(*value);
    return true;
}

SimSettings LoadSimSettings() {
    SimSettings settings;
    if (!FileIsPresent(kSimSettingsFileName))
        return settings;
    const std::vector<std::string> lines = ReadTextLines(kSimSettingsFileName);
    settings.Kind = KindFromText(LineOrEmpty(lines, 0));
    const std::string host = LineOrEmpty(lines, 1);
    // A host name is at most 253 characters; an empty one asks X-Plane's beacon.
    if (host.size() <= 253)
        settings.Host = host;
    std::uint16_t port = 0;
    if (ParsePortText(LineOrEmpty(lines, 2), port))
        settings.Port = port;
    return settings;
}

void SaveSimSettings(const SimSettings& settings) {
    ReplaceTextFile(kSimSettingsFileName, {KindText(settings.Kind), settings.Host,
                                           settings.Port ? std::to_string(settings.Port) : std::string()});
}

} // namespace pimalorvesta
