// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/app_settings.h"
#include "app/help_hook.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>
#include <vector>

namespace molverix::app {
namespace {

using Call = std::pair<HelpCommandCode, int>;

// Drives HelpHook with a function that records calls in place of the help engine, and checks which
// command and topic number arrive there. A context request is shifted by the offset of the current
// language; the other commands tested go through as they are. The hook counts its own nesting, so
// a request made from inside the engine call is not shifted, and the count has to return to 0 even
// when the engine throws. The fixture keeps the recorded calls and restores the language, which
// the tests share.
class HelpHookTest : public ::testing::Test {
protected:
    // currentLanguage() hands out a reference to shared state, so an English test would otherwise
    // leave later tests with shifted topics.
    void TearDown() override { currentLanguage() = Language::Russian; }

    // The function captures this, so the hook must not outlive the fixture; the tests hold it in a
    // local variable.
    HelpHook recordingHook() {
        return HelpHook(
            [this](HelpCommandCode command, int data) { m_calls.emplace_back(command, data); });
    }

    std::vector<Call> m_calls;
};

TEST_F(HelpHookTest, RequestsReachTheEngineOnceWithTheTopicOfTheLanguage) {
    struct Case {
        const char* name;
        Language language;
        HelpCommandCode command;
        int data;
        Call expected;
    };
    // With an offset of 100, topic 71252 becomes 71352 in English. Contents and Quit carry 0 as
    // data, which must not turn into 100.
    const Case cases[] = {
        {"Russian window topic",
         Language::Russian,
         HelpCommandCode::Context,
         71252,
         {HelpCommandCode::Context, 71252}},
        {"English window topic",
         Language::English,
         HelpCommandCode::Context,
         71252,
         {HelpCommandCode::Context, 71352}},
        {"Russian contents item",
         Language::Russian,
         HelpCommandCode::Context,
         71250,
         {HelpCommandCode::Context, 71250}},
        {"English contents item",
         Language::English,
         HelpCommandCode::Context,
         71250,
         {HelpCommandCode::Context, 71350}},
        {"English contents command passes unchanged",
         Language::English,
         HelpCommandCode::Contents,
         0,
         {HelpCommandCode::Contents, 0}},
        {"English quit passes unchanged",
         Language::English,
         HelpCommandCode::Quit,
         0,
         {HelpCommandCode::Quit, 0}},
        {"Russian quit passes unchanged",
         Language::Russian,
         HelpCommandCode::Quit,
         0,
         {HelpCommandCode::Quit, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share the vector, and a row must not see the calls of the one before it.
        m_calls.clear();
        currentLanguage() = c.language;
        HelpHook hook = recordingHook();
        hook.runCommand(c.command, c.data);
        // A vector of one element also fails the row if the request arrives twice, shifted and
        // unshifted.
        EXPECT_EQ(m_calls, std::vector<Call>{c.expected});
        EXPECT_EQ(hook.nesting(), 0);
    }
}

TEST_F(HelpHookTest, TheHookTakesOverOnlyContextRequests) {
    currentLanguage() = Language::English;
    HelpHook hook = recordingHook();

    // An in-out flag: false tells the caller that the hook has dealt with the request, true that
    // the caller should go on with it.
    bool callHelp = true;
    hook.hook(HelpCommandCode::Context, 71257, callHelp);
    EXPECT_FALSE(callHelp) << "the shifted request has been made in its place";
    EXPECT_EQ(m_calls, (std::vector<Call>{{HelpCommandCode::Context, 71357}}));

    m_calls.clear();
    callHelp = true;
    hook.hook(HelpCommandCode::Quit, 0, callHelp);
    EXPECT_TRUE(callHelp);
    EXPECT_TRUE(m_calls.empty());
}

TEST_F(HelpHookTest, ARequestMadeWhileTheHookRunsPassesUnshifted) {
    currentLanguage() = Language::English;
    std::vector<Call> calls;
    std::vector<int> nesting;
    // The function needs the hook it is being built into, so it gets there through a pointer set
    // before the first request.
    HelpHook* self = nullptr;
    HelpHook hook([&](HelpCommandCode command, int data) {
        calls.emplace_back(command, data);
        nesting.push_back(self->nesting());
        if (calls.size() == 1) {
            // The engine asks for a topic itself, as a help window's link would.
            self->showContext(71254);
        }
    });
    self = &hook;
    hook.showContext(71252);
    EXPECT_EQ(calls, (std::vector<Call>{{HelpCommandCode::Context, 71352},
                                        {HelpCommandCode::Context, 71254}}));
    // The engine runs after the inner hook call has returned, inside the outer one.
    EXPECT_EQ(nesting, (std::vector<int>{1, 1}));
    EXPECT_EQ(hook.nesting(), 0);
}

TEST_F(HelpHookTest, AFailingEngineLeavesTheNestingCountAtZero) {
    currentLanguage() = Language::English;
    HelpHook hook([](HelpCommandCode, int) { throw std::runtime_error("engine failed"); });
    // The exception passes through the running hook. A count left at 1 would make later requests
    // look nested and go out unshifted.
    EXPECT_THROW(hook.showContext(71252), std::runtime_error);
    EXPECT_EQ(hook.nesting(), 0);

    // The next request is shifted again, as the first one at level 1.
    std::vector<Call> calls;
    HelpHook recording(
        [&](HelpCommandCode command, int data) { calls.emplace_back(command, data); });
    recording.showContext(71259);
    EXPECT_EQ(calls, (std::vector<Call>{{HelpCommandCode::Context, 71359}}));
}

TEST_F(HelpHookTest, OffsetsByLanguage) {
    EXPECT_EQ(helpContextOffset(Language::Russian), 0);
    EXPECT_EQ(helpContextOffset(Language::English), 100);
}

} // namespace
} // namespace molverix::app
