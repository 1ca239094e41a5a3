// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The application's help hook: every help request of the program passes through `hook`
// before it reaches the help engine, so that the English topics, which carry the Russian context
// number + 100, are found.
//
//   HelpHook::HelpCommand   the application's help call: offers the request to the hook, then
//                           hands it to the engine unless the hook took it over
//   HelpHook::hook      shifts a context request by the offset of the current language
//
// A typical call: F1 in the main window asks `showContext(71252)`; with English current the hook
// takes the request over and asks `showContext(71352)`, which comes back into the hook one level
// deeper, passes unchanged and reaches the engine as command 1 with 71352.

#include "app/app_settings.h"

#include <functional>

namespace molverix::app {

// Help engine commands, numbered as the help engine numbers them.
enum class HelpCommandCode : int {
    Context = 1,  // show the topic of a context number
    Quit = 2,     // the application needs the help no longer
    Contents = 3, // show the contents topic
};

// English topics carry the number of their Russian twin + this offset.
constexpr int kEnglishHelpOffset = 100;

// The amount added to a Russian context number to get the topic of `language`: 0 for Russian,
// 100 for English.
int helpContextOffset(Language language);

class HelpHook {
public:
    // The help engine: called with the command and its data number.
    using Engine = std::function<void(HelpCommandCode command, int data)>;

    explicit HelpHook(Engine engine);

    // The application's help call: `hook` sees the request first; the engine gets it when
    // the hook leaves the call-help flag set.
    void runCommand(HelpCommandCode command, int data);
    void showContext(int context) { runCommand(HelpCommandCode::Context, context); }

    // The hook. A context request at nesting level 1 is taken over (callHelp := false) and asked
    // again with the context shifted by the offset of `currentLanguage()`; at deeper levels, and
    // for every other command, the request passes unchanged.
    void hook(HelpCommandCode command, int data, bool& callHelp);

    // Sets the nesting count to 0, as the main window does when it installs the hook.
    void resetNesting() { m_nesting = 0; }
    int nesting() const { return m_nesting; }

private:
    Engine m_engine;
    int m_nesting = 0;
};

} // namespace molverix::app
