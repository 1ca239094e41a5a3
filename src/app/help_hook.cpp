// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/help_hook.h"

#include <utility>

namespace molverix::app {

namespace {

// Raises the nesting count for the life of one hook call, and lowers it again on every exit path
// (an engine that throws must not leave the hook believing it is still inside a request).
class NestingLevel {
public:
    explicit NestingLevel(int& count) : m_count(count) { ++m_count; }
    ~NestingLevel() { --m_count; }
    NestingLevel(const NestingLevel&) = delete;
    NestingLevel& operator=(const NestingLevel&) = delete;

private:
    int& m_count;
};

} // namespace

int helpContextOffset(Language language) {
    return language == Language::English ? kEnglishHelpOffset : 0;
}

HelpHook::HelpHook(Engine engine) : m_engine(std::move(engine)) {}

void HelpHook::runCommand(HelpCommandCode command, int data) {
    bool callHelp = true;
    hook(command, data, callHelp);
    if (callHelp && m_engine) {
        m_engine(command, data);
    }
}

void HelpHook::hook(HelpCommandCode command, int data, bool& callHelp) {
    const NestingLevel level(m_nesting);
    if (m_nesting == 1 && command == HelpCommandCode::Context) {
        callHelp = false;
        showContext(data + helpContextOffset(currentLanguage()));
    }
}

} // namespace molverix::app
