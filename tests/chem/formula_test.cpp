// SPDX-License-Identifier: GPL-3.0-or-later

#include "chem/formula.h"

#include "chem/elements.h"
#include "delivered_elements.h"

#include <gtest/gtest.h>

#include <atomic>
#include <charconv>
#include <cstdlib>
#include <new>
#include <string>

// Counts heap allocations while `g_countAllocations` is set, to check that the parser works on
// views and stack slots only.
namespace {
// Checks the formula parser, the bracket matcher, the arithmetic on eight-slot compositions and
// the builder that turns symbols and counts back into a formula. The global allocation operators
// are replaced for the whole test binary, but they count only while the flag is set, so a test can
// measure one short stretch of code. Most parser tests compare a composition through its text
// form, which shows slot order as well as counts. The last test closes the circle by building a
// formula from a parsed composition and parsing it again.
std::atomic<bool> g_countAllocations{false};
// Set to 0 by the test before each measured stretch. Both variables are atomic because operator
// new may be called from any thread.
std::atomic<int> g_allocations{0};
} // namespace

// Every replaceable form that ends in malloc/free is replaced, so that no allocation made by the
// runtime's own operator is released by ours.
void* operator new(std::size_t size) {
    if (g_countAllocations) {
        ++g_allocations;
    }
    // malloc may return null for size 0, which would look like a failure here, so one byte is
    // asked for instead.
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    // This form must not return null: callers use the pointer without checking it.
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    // Counting is left to the single-object form, so an array allocation is counted once.
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (g_countAllocations) {
        ++g_allocations;
    }
    // Same one-byte rule, but a failure is reported as null, because this form may not throw.
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept {
    // Matches the malloc in the forms above. Releases are not counted, so the tally is the number
    // of requests and not of live blocks.
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    // The compiler may pick the sized form by itself; free needs no size.
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    // Called when a constructor throws inside a nothrow new expression.
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace {

using molverix::chem::addElementCount;
using molverix::chem::clearComposition;
using molverix::chem::Composition;
using molverix::chem::ElementNumber;
using molverix::chem::ElementSymbol;
using molverix::chem::ElementTerm;
using molverix::chem::ElementTermText;
using molverix::chem::FormulaFault;
using molverix::chem::FormulaFromComposition;
using molverix::chem::FormulaResult;
using molverix::chem::kNoBracket;
using molverix::chem::matchBracket;
using molverix::chem::mergeComposition;
using molverix::chem::NameToFormula;
using molverix::chem::parseFormula;
using molverix::chem::scaleComposition;
using molverix::testing::deliveredElements;

// "Cu 1, S 1, O 9, H 10": the filled slots in order, counts in their shortest form.
std::string describe(const Composition& c) {
    std::string text;
    for (const auto& slot : c) {
        // Slots are filled from the front without gaps, so the first free one ends the list.
        if (slot.element == 0) {
            break;
        }
        char buffer[32];
        // to_chars writes the shortest text that reads back to the same value, such as "1" for 1.0
        // and "5.5" for 5.5. It adds no terminating zero, so the string is built from the returned
        // end. 32 characters are enough for any double.
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, slot.count).ptr;
        text += (text.empty() ? "" : ", ") + ElementSymbol(deliveredElements(), slot.element) +
                " " + std::string(buffer, end);
    }
    return text;
}

struct ParseCase {
    const char* name;
    // A std::string rather than a literal, because the longest cases are put together from
    // repeated characters.
    std::string text;
    const char* composition;
};

TEST(FormulaParserTest, ReadsFormulas) {
    // An adduct is added to what stands before it. For "CuSO4*5H2O" the 5 covers H2O, so O gets 4
    // + 5 * 1 = 9 and H gets 5 * 2 = 10, with O first because it took its slot in SO4. With a
    // point instead of the asterisk, 4.5 is the count of the first O, the second adds 1, and H
    // stays 2.
    const ParseCase cases[] = {
        {"water", "H2O", "H 2, O 1"},
        {"group with count", "Ca(OH)2", "Ca 1, O 2, H 2"},
        {"leading multiplier", "2H2O", "H 4, O 2"},
        {"hydrate", "CuSO4*5H2O", "Cu 1, S 1, O 9, H 10"},
        {"nested brackets of two kinds", "K4[Fe(CN)6]", "K 4, Fe 1, C 6, N 6"},
        {"sulfate group", "Al2(SO4)3", "Al 2, S 3, O 12"},
        {"complex cation first", "[Cu(NH3)4]SO4", "Cu 1, N 4, H 12, S 1, O 4"},
        {"braces", "{H2O}2", "H 4, O 2"},
        {"two-letter symbol is one symbol", "Co", "Co 1"},
        {"two capitals are two symbols", "CO", "C 1, O 1"},
        {"repeated elements add up in their first slot", "CH3COOH", "C 2, H 4, O 2"},
        {"fractional count with point", "H0.5", "H 0.5"},
        {"fractional count with comma", "H0,5", "H 0.5"},
        {"point is a decimal separator, not an adduct", "CuSO4.5H2O", "Cu 1, S 1, O 5.5, H 2"},
        {"fractional hydrate", "CaSO4*0.5H2O", "Ca 1, S 1, O 4.5, H 1"},
        {"hydrate of a complex", "K4[Fe(CN)6]*3H2O", "K 4, Fe 1, C 6, N 6, H 6, O 3"},
        {"chain of adducts", "H2O*H2O*H2O", "H 6, O 3"},
        {"multiplier scope jumps a bracketed adduct sign", "2[Fe*H]*O", "Fe 2, H 2, O 1"},
        {"zero multiplier", "0H2O", "H 0, O 0"},
        {"lone point count is zero", "H.", "H 0"},
        {"eight elements", "HLiBeBCNOF", "H 1, Li 1, Be 1, B 1, C 1, N 1, O 1, F 1"},
        {"eight elements, one repeated", "HLiBeBCNOFH", "H 2, Li 1, Be 1, B 1, C 1, N 1, O 1, F 1"},
        {"multiplier inside a group", "(2H)3", "H 6"},
        {"255 characters", std::string(255, 'H'), "H 255"},
        {"deep nesting within 255 characters", std::string(127, '(') + "H" + std::string(127, ')'),
         "H 1"},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        Composition composition;
        const bool parsed = NameToFormula(deliveredElements(), c.text, composition);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(describe(composition), c.composition);
        // Free slots must be zero in both fields, not just in the element number.
        for (std::size_t i = molverix::chem::filledSlots(composition); i < 8; ++i) {
            EXPECT_EQ(composition[i].element, 0);
            EXPECT_EQ(composition[i].count, 0.0);
        }
    }
}

TEST(FormulaParserTest, RefusesMalformedFormulasNamingFaultAndPosition) {
    using F = FormulaFault;
    struct Case {
        const char* name;
        // Holds its own length, so the case with a zero byte reaches the parser whole.
        std::string text;
        FormulaFault fault;
        // Counts bytes from 0. It marks the spot where reading failed, or the opening bracket when
        // its closer is missing.
        std::size_t position;
    };
    // The position tells at which level a ninth element appeared. In "(HLiBeBCNOFNa)2" the group
    // itself holds nine, so it points at Na, 11. In "Na(HLiBeBCNOF)" the group fits alone and
    // fails when it is merged, so it points at the bracket, 2. The length is judged before the
    // content: the 401 characters of nested brackets give TooLong at 255, the first index past the
    // limit.
    const Case cases[] = {
        {"multiplier before an adduct sign", "2*H2O", F::EmptyText, 1},
        {"trailing adduct sign", "H2O*", F::TrailingAdductSign, 3},
        {"unclosed bracket", "(H2O", F::UnmatchedBracket, 0},
        {"empty brackets", "()", F::EmptyText, 1},
        {"blank inside", "H2O 2", F::UnexpectedCharacter, 3},
        {"small letters", "h2o", F::UnexpectedCharacter, 0},
        {"unknown symbol", "Xy", F::UnknownSymbol, 0},
        {"unknown symbol deep inside", "K4[Fe(CN)6Xy]", F::UnknownSymbol, 10},
        {"closer of the wrong kind", "(Cu]", F::UnmatchedBracket, 0},
        {"empty scope between adduct signs", "CuSO4*5*H2O", F::EmptyText, 7},
        {"fault inside the adduct", "CuSO4*5H2O+", F::UnexpectedCharacter, 10},
        {"nine elements", "HLiBeBCNOFNa", F::TooManyElements, 10},
        {"nine elements in a group", "(HLiBeBCNOFNa)2", F::TooManyElements, 11},
        {"ninth element from merging a group", "Na(HLiBeBCNOF)", F::TooManyElements, 2},
        {"ninth element from an adduct", "HLiBeBCNOF*Na", F::TooManyElements, 11},
        {"ninth element from a multiplier scope", "2HLiBeBCNOF*Na*Mg", F::TooManyElements, 12},
        {"empty text", "", F::EmptyText, 0},
        {"leading blank", " H2O", F::UnexpectedCharacter, 0},
        {"trailing blank", "H2O ", F::UnexpectedCharacter, 3},
        {"closer at top level", "H2O)", F::UnexpectedCharacter, 3},
        {"plus sign", "H2O+", F::UnexpectedCharacter, 3},
        {"charge sign", "OH-", F::UnexpectedCharacter, 2},
        {"count with two points", "H1.2.3", F::BadNumber, 1},
        {"count with two commas", "H1,2,3", F::BadNumber, 1},
        {"multiplier alone", "2", F::MultiplierAlone, 0},
        {"multiplier alone in brackets", "(2)", F::MultiplierAlone, 1},
        {"multiplier with an unclosed bracket in its scope", "2(H2O", F::UnmatchedBracket, 1},
        {"bad multiplier", "1.2.3H", F::BadNumber, 0},
        {"bad group count", "(H)1..2", F::BadNumber, 3},
        {"adduct sign alone", "*", F::TrailingAdductSign, 0},
        {"opening bracket alone", "(", F::UnmatchedBracket, 0},
        {"Cyrillic letters", "Н2О", F::UnexpectedCharacter, 0},
        {"invalid UTF-8", "H2\xc3", F::UnexpectedCharacter, 2},
        {"a zero byte", std::string("H2\0O", 4), F::UnexpectedCharacter, 2},
        {"256 characters", std::string(256, 'H'), F::TooLong, 255},
        {"nested beyond 255 characters", std::string(200, '(') + "H" + std::string(200, ')'),
         F::TooLong, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Composition composition;
        const FormulaResult result = parseFormula(deliveredElements(), c.text, composition);
        EXPECT_EQ(result.fault, c.fault);
        EXPECT_EQ(result.position, c.position);
        // The short form must refuse the same texts as the one that names the fault.
        EXPECT_FALSE(NameToFormula(deliveredElements(), c.text, composition));
    }
}

TEST(FormulaParserTest, ClearsTheCompositionFirst) {
    Composition composition;
    ASSERT_TRUE(NameToFormula(deliveredElements(), "NaCl", composition));
    // Without clearing, Na and Cl from the first call would stay in the first two slots, ahead of
    // H and O.
    ASSERT_TRUE(NameToFormula(deliveredElements(), "H2O", composition));
    EXPECT_EQ(describe(composition), "H 2, O 1");
}

TEST(FormulaParserTest, ParsesWithoutHeapAllocation) {
    // The first call anywhere in the binary reads the data file, which allocates.
    const auto& elements = deliveredElements(); // read before counting
    // The counter sees a real allocation.
    g_allocations = 0;
    g_countAllocations = true;
    // 100 characters do not fit into the string object itself, so the text needs a block of its
    // own besides the object.
    const std::string* probe = new std::string(100, 'x');
    g_countAllocations = false;
    delete probe;
    // If the replaced operator were not in use, the zero counts below would prove nothing.
    ASSERT_GE(g_allocations, 1);

    // "(H2O" is refused, so the path that reports a fault is measured too. The texts are built
    // before counting starts.
    const std::string texts[] = {"K4[Fe(CN)6]*3H2O", "CuSO4*5H2O", "CH3COOH", "(H2O",
                                 std::string(127, '(') + "H" + std::string(127, ')')};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        Composition composition;
        g_allocations = 0;
        // The flag is set around the call alone, because the trace, the strings and the checks may
        // allocate themselves.
        g_countAllocations = true;
        // The result does not matter here, only the allocations made on the way.
        NameToFormula(elements, text, composition);
        g_countAllocations = false;
        EXPECT_EQ(g_allocations, 0);
    }
}

TEST(FormulaParserTest, MatchBracketFindsTheCloserOfTheSameKind) {
    struct Case {
        const char* name;
        const char* text;
        std::size_t open;
        std::size_t closer;
    };
    // A stray closer of another kind is passed over, so "(a]b)" closes at 4, but a nested bracket
    // must close before its outer one can. In "{[(])}" the round bracket passes over "]" and
    // closes at 4, which leaves only "}" for the square one, so nothing matches.
    const Case cases[] = {
        {"round", "(H2O)", 0, 4},
        {"nested of another kind", "[Cu(NH3)4]SO4", 0, 9},
        {"inner bracket", "[Cu(NH3)4]SO4", 3, 7},
        {"closers of other kinds are skipped", "(a]b)", 0, 4},
        {"braces", "x{y}", 1, 3},
        {"wrong closer only", "(Cu]", 0, kNoBracket},
        {"inner bracket left open", "((a)", 0, kNoBracket},
        {"crossed kinds", "{[(])}", 0, kNoBracket},
        {"not an opening bracket", "H(O)", 0, kNoBracket},
        {"a closing bracket", ")", 0, kNoBracket},
        {"past the end", "()", 5, kNoBracket},
        {"empty text", "", 0, kNoBracket},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(matchBracket(c.text, c.open), c.closer);
    }
    // A nesting deeper than any formula text is refused instead of exhausting a stack.
    const std::string deep = std::string(100'000, '(') + std::string(100'000, ')');
    // The brackets are balanced, so the refusal comes from the depth alone.
    EXPECT_EQ(matchBracket(deep, 0), kNoBracket);
    const std::string fits = std::string(200, '(') + std::string(200, ')');
    // 400 characters are more than a formula may have, yet they match: the matcher does not apply
    // the parser's limit of 255 characters.
    EXPECT_EQ(matchBracket(fits, 0), 399u);
}

TEST(CompositionTest, NinthElementIsRefusedAndLeavesTheCompositionAlone) {
    Composition c;
    clearComposition(c);
    // Fills all eight slots, with element n in slot n - 1.
    for (int element = 1; element <= 8; ++element) {
        ASSERT_TRUE(addElementCount(c, element, 1.0));
    }
    // A copy to compare with, since a refused call must change neither numbers nor counts.
    const Composition before = c;
    EXPECT_FALSE(addElementCount(c, 9, 2.0));
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(c[i].element, before[i].element);
        EXPECT_EQ(c[i].count, before[i].count);
    }
    EXPECT_TRUE(addElementCount(c, 5, 0.5)); // a present element still finds its slot
    // Element 5 sits in slot 4: 1.0 + 0.5 = 1.5. A full composition refuses new elements, not more
    // of those it has.
    EXPECT_EQ(c[4].count, 1.5);
}

TEST(CompositionTest, MergeAddsInSlotOrderAndStopsAtTheFirstRefusal) {
    Composition dst;
    clearComposition(dst);
    // Leaves one slot free, so the first new element fits and the second does not.
    for (int element = 1; element <= 7; ++element) {
        addElementCount(dst, element, 1.0);
    }
    Composition src;
    clearComposition(src);
    addElementCount(src, 2, 3.0);
    addElementCount(src, 20, 1.0);
    addElementCount(src, 21, 1.0);
    addElementCount(src, 3, 4.0);
    // Element 2 becomes 1 + 3 = 4, element 20 takes slot 7, and 21 finds no room, so element 3 is
    // not reached. Unlike a refused single add, a refused merge leaves the target partly changed,
    // and a caller must not use it as a result.
    EXPECT_FALSE(mergeComposition(dst, src));
    EXPECT_EQ(dst[1].count, 4.0);  // element 2 added
    EXPECT_EQ(dst[7].element, 20); // took the last slot
    EXPECT_EQ(dst[2].count, 1.0);  // element 3 after the refusal not added

    scaleComposition(src, 2.0);
    // 3.0 * 2.0 = 6.0; the free slots stay at zero.
    EXPECT_EQ(src[0].count, 6.0);
    EXPECT_EQ(src[5].count, 0.0);
}

TEST(FormulaBuilderTest, ElementTerm) {
    struct Case {
        const char* name;
        const char* symbol;
        const char* count;
        const char* term;
    };
    // Symbol and count are both text. Blanks around them are dropped, and then just the count "1"
    // is left out; "1.0" is another text and stays. If either part is blank, the whole term is
    // empty.
    const Case cases[] = {
        {"count 1 with blanks around both", "  Fe ", " 1  ", "Fe"},
        {"count 2", "Fe", "2", "Fe2"},
        {"fractional count kept as shown", "H", "0.5", "H0.5"},
        {"count 1.0 is not reformatted", "H", "1.0", "H1.0"},
        {"empty symbol", "", "2", ""},
        {"blank symbol", "   ", "2", ""},
        {"empty count", "Fe", "", ""},
        {"blank count", "Fe", "  ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ElementTerm(c.symbol, c.count), c.term);
    }
}

TEST(FormulaBuilderTest, FormulaFromComposition) {
    std::array<ElementTermText, 8> pairs{};
    pairs[0] = {"H", "2"};
    pairs[1] = {"S", "1"};
    pairs[2] = {"O", "4"};
    EXPECT_EQ(FormulaFromComposition(pairs), "H2SO4");

    pairs[1] = {"S", ""}; // a pair without count adds nothing
    // Slots 3 and 4 are still empty; free pairs in between are passed over and do not end the
    // formula.
    pairs[5] = {"Na", "0.5"};
    EXPECT_EQ(FormulaFromComposition(pairs), "H2O4Na0.5");

    std::array<ElementTermText, 8> longPairs{};
    longPairs.fill({"Fe", std::string(100, '9')});
    // One term has 2 + 100 = 102 characters, so eight would make 816. The result is cut at 255,
    // the longest text the parser accepts, and the cut falls inside the third term.
    EXPECT_EQ(FormulaFromComposition(longPairs).size(), 255u);
}

TEST(FormulaBuilderTest, BuiltFormulaParsesBackToTheComposition) {
    const char* formulas[] = {"H2SO4", "K4Fe1C6N6", "C2H4O2"};
    for (const char* formula : formulas) {
        SCOPED_TRACE(formula);
        Composition c;
        ASSERT_TRUE(NameToFormula(deliveredElements(), formula, c));
        std::array<ElementTermText, 8> pairs{};
        for (std::size_t i = 0; i < molverix::chem::filledSlots(c); ++i) {
            char buffer[32];
            const auto end = std::to_chars(buffer, buffer + sizeof buffer, c[i].count).ptr;
            // The count 1 is written as "1", which the builder then leaves out.
            pairs[i] = {ElementSymbol(deliveredElements(), c[i].element), std::string(buffer, end)};
        }
        Composition back;
        ASSERT_TRUE(NameToFormula(deliveredElements(), FormulaFromComposition(pairs), back));
        // Compositions are compared and not texts, because the text may change: "K4Fe1C6N6" comes
        // back as "K4FeC6N6".
        EXPECT_EQ(describe(back), describe(c));
    }
}

} // namespace
