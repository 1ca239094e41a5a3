// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/shell_links.h"

#include <array>

namespace molverix::app {

namespace {

constexpr std::size_t kMaxAddressBytes = 2048;

// Only `text` is folded to lower case, so `prefix` must be written in lower case already.
bool startsWithBlind(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != prefix[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

std::string browserPathFromCommand(std::string_view command) {
    while (!command.empty() && command.front() == '"') {
        command.remove_prefix(1);
    }
    const std::size_t quote = command.find('"');
    // Without a further quote the whole rest is the result, arguments included.
    if (quote != std::string_view::npos) {
        command = command.substr(0, quote);
    }
    return std::string(command);
}

bool isWebAddress(std::string_view address) {
    if (address.empty() || address.size() > kMaxAddressBytes) {
        return false;
    }
    for (const char c : address) {
        // As a signed char, a byte of 0x80 or more, such as part of a UTF-8 letter, would be
        // negative and fail the test below.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F) {
            return false;
        }
    }
    // A web address needs a host after "//"; a mail address needs something after the colon.
    constexpr std::array<std::string_view, 3> kSchemes = {"http://", "https://", "mailto:"};
    for (const std::string_view scheme : kSchemes) {
        if (startsWithBlind(address, scheme)) {
            const std::string_view rest = address.substr(scheme.size());
            return !rest.empty() && rest.front() != '/';
        }
    }
    return false;
}

} // namespace molverix::app
