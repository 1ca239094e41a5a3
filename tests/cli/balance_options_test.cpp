// SPDX-License-Identifier: GPL-3.0-or-later

// molverix-cli balance: whole numbers, the reasons of "no solution" and the batch mode, on the
// delivered tables and on the small fixture.

#include "cli/balance_command.h"

#include "support/chem_fixture.h"
#include "support/command_run.h"
#include "support/exact_reactions.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdint>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace molverix::cli {
namespace {

using molverix::testing::CommandRun;

CommandRun runBalance(const std::vector<std::string>& args) {
    return molverix::testing::runCommand(kBalanceCommand, args);
}

// The coefficient column of the plain output, one text per row.
std::vector<std::string> coefficients(const std::string& plain) {
    std::vector<std::string> texts;
    std::istringstream rows(plain);
    std::string line;
    std::string number;
    std::string coefficient;
    while (std::getline(rows, line)) {
        std::istringstream cells(line);
        // A table row starts with its line number, so a first word made of digits alone tells it
        // from the verdict and reason lines. "2  1  O2 ..." gives "1"; "One Solution" is passed
        // over.
        if (cells >> number >> coefficient &&
            number.find_first_not_of("0123456789") == std::string::npos) {
            texts.push_back(coefficient);
        }
    }
    return texts;
}

TEST(BalanceOptionsTest, WholeNumbersForLargeReactions) {
    // Both lists hold the same proportions. For phosphorus 0.75, 5, 2, 3, 5 times 4 is 3, 20, 8,
    // 12, 20. For hexacyanoferrate the second list is the first divided by 188, rounded to six
    // decimals: 10 / 188 = 0.053191.
    const struct {
        const char* name;
        const char* equation;
        std::vector<std::string> whole;    // with --whole
        std::vector<std::string> designed; // without it, as the multiplier search writes them
    } cases[] = {
        {"hexacyanoferrate and permanganate",
         "K4[Fe(CN)6] + KMnO4 + H2SO4 = KHSO4 + Fe2(SO4)3 + MnSO4 + HNO3 + CO2 + H2O",
         {"10", "122", "299", "162", "5", "122", "60", "60", "188"},
         {"0.053191", "0.648936", "1.590426", "0.861702", "0.026596", "0.648936", "0.319149",
          "0.319149", "1"}},
        {"white phosphorus and nitric acid",
         "P4 + HNO3 + H2O = H3PO4 + NO",
         {"3", "20", "8", "12", "20"},
         {"0.75", "5", "2", "3", "5"}},
        {"arsenic sulfide and nitric acid",
         "As2S3 + HNO3 + H2O = H3AsO4 + H2SO4 + NO",
         {"3", "28", "4", "6", "9", "28"},
         {"1.5", "14", "2", "3", "4.5", "14"}},
        {"small coefficients are the same either way",
         "KMnO4 + HCl = KCl + MnCl2 + Cl2 + H2O",
         {"2", "16", "2", "2", "5", "8"},
         {"2", "16", "2", "2", "5", "8"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandRun whole = runBalance({"--db", MOLVERIX_TABLES_DIR, "--whole", c.equation});
        ASSERT_EQ(whole.code, kExitOk) << whole.err;
        EXPECT_EQ(coefficients(whole.out), c.whole) << whole.out;
        EXPECT_NE(whole.out.find("Материальный баланс ПОЛНЫЙ"), std::string::npos);
        const CommandRun designed = runBalance({"--db", MOLVERIX_TABLES_DIR, c.equation});
        // Without the option the fractions must stay as they are, so --whole may not change the
        // default result.
        EXPECT_EQ(coefficients(designed.out), c.designed) << designed.out;
    }
    // With a lock the coefficients are the ones the lock implies, whole numbers or not.
    const CommandRun locked =
        runBalance({"--db", MOLVERIX_TABLES_DIR, "--whole", "1 P4 + HNO3 + H2O = H3PO4 + NO"});
    // The lock on P4 wins over --whole. The free answer 0.75, 5, 2, 3, 5 is scaled by 1 / 0.75,
    // which turns 5 into 6.666667 and 2 into 2.666667.
    EXPECT_EQ(coefficients(locked.out),
              (std::vector<std::string>{"1", "6.666667", "2.666667", "4", "6.666667"}));
}

// The texts of "coefficient" in a JSON object of the balance command, in line order.
std::vector<std::string> JsonCoefficients(const std::string& object) {
    std::vector<std::string> texts;
    // The key includes the opening quote of the value, so the text starts right behind it and ends
    // at the next quote. That works because a coefficient never needs an escaped quote. A
    // coefficient written as a bare number would not be found.
    const std::string key = "\"coefficient\":\"";
    for (std::size_t at = object.find(key); at != std::string::npos;
         at = object.find(key, at + 1)) {
        const std::size_t start = at + key.size();
        texts.push_back(object.substr(start, object.find('"', start) - start));
    }
    return texts;
}

// Expected numbers are compared as decimal texts, so no digit is lost where a value does not fit a
// built-in type.
std::vector<std::string> Texts(const std::vector<testing::ExactWhole>& numbers) {
    std::vector<std::string> texts;
    for (const testing::ExactWhole& number : numbers) {
        texts.push_back(number.str());
    }
    return texts;
}

// The large molecule's five reactions, with its coefficient 1 in up to 1259000000: every number
// whole with --whole, plain and in JSON; without it, designed texts with the molecule's tiny
// coefficient in exponent notation and the verdict saying so.
TEST(BalanceOptionsTest, TheLargeMoleculeOnTheCommandLine) {
    for (const testing::GeneratedReaction& reaction : testing::PolymerReactions()) {
        SCOPED_TRACE(reaction.kind);
        const testing::ExactAnswer exact =
            testing::ExactAnswerOf(reaction.reagents, reaction.products);
        // Checks the stored answer against one worked out from the compounds before the command is
        // judged by it. A wrong expectation stops the test here instead of looking like a fault of
        // the command.
        ASSERT_EQ(Texts(exact.smallest), Texts(reaction.answer));
        const std::string equation = reaction.equation();
        const CommandRun plain =
            runBalance({"--db", MOLVERIX_TABLES_DIR, "--lang", "en", "--whole", equation});
        ASSERT_EQ(plain.code, kExitOk) << plain.err;
        EXPECT_EQ(coefficients(plain.out), Texts(reaction.answer)) << plain.out;
        // The line end in front makes the verdict start its own line, and the two lines must
        // follow each other directly.
        EXPECT_NE(plain.out.find("\nOne Solution\nBalance Ok\n"), std::string::npos) << plain.out;
        const CommandRun json =
            runBalance({"--db", MOLVERIX_TABLES_DIR, "--whole", "--json", equation});
        ASSERT_EQ(json.code, kExitOk) << json.err;
        EXPECT_EQ(JsonCoefficients(json.out), Texts(reaction.answer)) << json.out;
        EXPECT_NE(json.out.find("\"solution\":\"unique\",\"solution_text\":\"Решение "
                                "единственно\",\"balance\":\"full\""),
                  std::string::npos)
            << json.out;

        const CommandRun designed = runBalance({"--db", MOLVERIX_TABLES_DIR, "--json", equation});
        const std::vector<std::string> texts = JsonCoefficients(designed.out);
        ASSERT_EQ(texts.size(), reaction.answer.size());
        for (const std::string& text : texts) {
            // A text made of zeros, a point and a sign alone would show a compound as absent.
            // There must be something else in it, so "0.000000" fails and "0.000001" passes.
            EXPECT_NE(text.find_first_not_of("-0."), std::string::npos) << text;
        }
        // Where the multiplier leaves the molecule at 0.000001 or more, the six decimals show
        // it; below, it is written in exponent notation, and the verdict says so.
        const bool exponent = texts[0].find('e') != std::string::npos;
        // This check and the next hold in both directions: exponent notation appears exactly when
        // the text is not "0.000001", and the note on the wide spread appears exactly when
        // exponent notation does.
        EXPECT_EQ(exponent, texts[0] != "0.000001") << texts[0];
        EXPECT_EQ(designed.out.find("\"solution_text\":\"Решение единственно; разброс "
                                    "коэффициентов шире полей\"") != std::string::npos,
                  exponent)
            << designed.out;
    }
}

// A generated table of reactions of random compounds with counts up to 10^18, whose answers
// reach 10^18 x 10^18 and beyond, through --batch --whole: every answer exact, every balance
// full, in one run.
TEST(BalanceOptionsTest, CountsUpTo1e18InABatch) {
    testing::ReactionCorpus corpus(1805);
    std::vector<testing::GeneratedReaction> reactions;
    std::string file;
    // Every third reaction has counts up to 1e9 and the others up to 1e18, which makes 40 and 80
    // of the 120, so one batch mixes moderate and huge numbers.
    for (int i = 0; i < 120; ++i) {
        reactions.push_back(corpus.random(i % 3 == 0 ? 1e9 : 1e18, "counts up to 1e18"));
        // One equation per line in the order of the vector. The loop over the output relies on
        // this to pair each object with its reaction.
        file += reactions.back().equation() + "\n";
    }
    const testing::TempDir dir;
    dir.write("huge.txt", file);
    const CommandRun r =
        runBalance({"--db", MOLVERIX_TABLES_DIR, "--whole", "--batch", dir.file("huge.txt")});
    ASSERT_EQ(r.code, kExitOk) << r.err;
    std::istringstream objects(r.out);
    std::size_t longest = 0;
    for (const testing::GeneratedReaction& reaction : reactions) {
        SCOPED_TRACE(reaction.equation());
        std::string object;
        // A missing object must stop the test, or the later reactions would be compared with an
        // empty text.
        ASSERT_TRUE(std::getline(objects, object));
        EXPECT_EQ(JsonCoefficients(object), Texts(reaction.answer));
        EXPECT_NE(object.find("\"solution\":\"unique\""), std::string::npos);
        EXPECT_NE(object.find("\"balance\":\"full\""), std::string::npos);
        for (const std::string& text : JsonCoefficients(object)) {
            longest = std::max(longest, text.size());
        }
    }
    // 37 digits means a coefficient of at least 10^36, far beyond the 20 digits of a 64-bit
    // integer. Without this check the test could pass on small answers and prove nothing about
    // large ones.
    EXPECT_GT(longest, 36u);
}

TEST(BalanceOptionsTest, PlainOutputGivesTheReasonsOfNoSolution) {
    testing::ChemFixture chem;
    const std::string db = chem.dir().str();
    // Elements are listed by atomic number and not as the formula has them: FeS gives S (16)
    // before Fe (26). The last two cases differ in the locks. Without any, the text speaks of the
    // set of compounds; with 1 H2 against 3 H2O, 2 H against 6, it speaks of the fixed
    // coefficients, and a balance verdict follows.
    const struct {
        const char* name;
        std::vector<std::string> args;
        const char* tail; // the output from the verdict on
    } cases[] = {
        {"an element on each side only",
         {"--lang", "en", "H2 = O2"},
         "No solution\n"
         "Following elements are in reagents and absent in reactants: H\n"
         "Following elements are in reactants and absent in reagents: O\n"},
        {"two elements on one side, in element order",
         {"FeS = H2"},
         "Решение отсутствует\n"
         "Следующие элементы есть в исходных, но отсутствуют в продуктах: S, Fe\n"
         "Следующие элементы есть в продуктах, но отсутствуют в исходных: H\n"},
        {"the compounds cannot keep the proportions",
         {"--lang", "en", "KMnO4 + HCl = KCl + MnCl2 + H2O"},
         "No solution\n"
         "Some proportions between elements are not available in this set of compounds. If "
         "some elements must change valence in the reaction, the set must include oxidizer (or "
         "reoxidizer)\n"},
        {"the locks cannot be kept",
         {"--lang", "en", "1 H2 + O2 = 3 H2O"},
         "No solution\n"
         "Some proportions between elements are not available with fixed coefficients. Free one "
         "or more coefficients and see result!\n"
         "Balance is NOT FULL\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {"--db", db};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CommandRun r = runBalance(args);
        EXPECT_EQ(r.code, kExitOk);
        // The tail is searched for as one piece, so its lines must be adjacent and in order, while
        // the coefficient rows before it are not compared.
        const std::size_t verdict = r.out.find(c.tail);
        EXPECT_NE(verdict, std::string::npos) << r.out;
    }
    // A solution has no reasons.
    const CommandRun solved = runBalance({"--db", db, "--lang", "en", "H2 + O2 = H2O"});
    // The balance line follows the verdict directly, so a reason printed between them would break
    // the match.
    EXPECT_NE(solved.out.find("One Solution\nBalance Ok\n"), std::string::npos) << solved.out;
}

TEST(BalanceOptionsTest, BatchKeepsTheOrderAndGoesOnPastBadLines) {
    testing::ChemFixture chem;
    const testing::TempDir dir;
    // Six lines, six answers: the blank one and the one with a carriage return count too.
    dir.write("reactions.txt", "H2 + O2 = H2O\n"
                               "H2 + Xy = H2O\n"
                               "\n"
                               "CH4 + O2 = CO2 + H2O\r\n"
                               "H2 + O2\n"
                               "Fe + S = FeS\n");
    // The mass applies to every line of the file. This is why the last equation, sound in itself,
    // fails: it contains no O2.
    const CommandRun r = runBalance({"--db", chem.dir().str(), "--batch", dir.file("reactions.txt"),
                                     "--lang", "en", "--mass", "O2=32"});
    // One bad line is enough for this exit code, although the good lines are still answered.
    EXPECT_EQ(r.code, kExitBadEquation);
    std::vector<std::string> objects;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        objects.push_back(line);
    }
    ASSERT_EQ(objects.size(), 6u) << r.out;
    // In the CH4 line O2 has the coefficient 2, so 32 / (2 x 32) = 0.5 and the water weighs 0.5 x
    // 2 x 18 = 18. The equation is echoed without its carriage return, and the quotes inside an
    // error text are escaped.
    const struct {
        const char* start;
        const char* contains;
    } expected[] = {
        {"{\"equation\":\"H2 + O2 = H2O\",\"solution\":\"unique\"",
         "\"coefficient\":\"1\",\"compound\":\"O2\",\"locked\":false,\"molar_mass\":32,"
         "\"mass\":\"32\",\"reference\":true"},
        {"{\"equation\":\"H2 + Xy = H2O\",\"error\":", "unknown compound 'Xy'"},
        {"{\"equation\":\"\",\"error\":", "malformed equation"},
        {"{\"equation\":\"CH4 + O2 = CO2 + H2O\",\"solution\":\"unique\"",
         "\"line\":10,\"coefficient\":\"2\",\"compound\":\"H2O\",\"locked\":false,"
         "\"molar_mass\":18,\"mass\":\"18.00000\""},
        {"{\"equation\":\"H2 + O2\",\"error\":", "no \\\"=\\\""},
        {"{\"equation\":\"Fe + S = FeS\",\"error\":", "--mass O2: the equation has no such"},
    };
    for (std::size_t i = 0; i < objects.size(); ++i) {
        SCOPED_TRACE(objects[i]);
        // Searching backwards from position 0 can match at the very start alone, which makes this
        // a prefix test.
        EXPECT_EQ(objects[i].rfind(expected[i].start, 0), 0u);
        EXPECT_NE(objects[i].find(expected[i].contains), std::string::npos);
        EXPECT_EQ(objects[i].back(), '}');
    }

    // Every line good: exit code 0; the whole-number option holds for each line.
    dir.write("good.txt", "H2 + O2 = H2O\nFe + S = FeS\n");
    const CommandRun good =
        runBalance({"--db", chem.dir().str(), "--whole", "--batch", dir.file("good.txt")});
    EXPECT_EQ(good.code, kExitOk) << good.err;
    // One object per line: a line end inside an object would raise the count.
    EXPECT_EQ(std::count(good.out.begin(), good.out.end(), '\n'), 2);
    EXPECT_EQ(good.err, "");

    const CommandRun missing =
        runBalance({"--db", chem.dir().str(), "--batch", dir.file("missing.txt")});
    // A file that cannot be read has its own exit code, apart from that of a bad equation in a
    // readable file.
    EXPECT_EQ(missing.code, kExitNoInput);
    EXPECT_NE(missing.err.find("cannot read"), std::string::npos);
    // An equation on the command line and a batch file exclude each other.
    EXPECT_EQ(
        runBalance({"--db", chem.dir().str(), "--batch", dir.file("good.txt"), "H2 = H2"}).code,
        kExitUsage);
}

// Input of any length that holds no line end: `length` bytes of `fill`, then `rest`. It makes
// its bytes as they are read, a block at a time, so the test itself holds none of them.
class EndlessLine : public std::streambuf {
public:
    // The block is filled once, here. Every read of the long part hands out the same bytes again,
    // so the size of the source does not depend on `length`.
    EndlessLine(std::uint64_t length, char fill, std::string rest)
        : m_left(length), m_block(kBlock, fill), m_rest(std::move(rest)) {}

protected:
    // The stream calls this when the current block is used up. It gives full blocks while bytes
    // are left, then a shorter one for the remainder, then `rest` once. For 2^28 bytes that is
    // 4096 blocks of 2^16.
    int_type underflow() override {
        if (m_left > 0) {
            // The comparison is made in 64 bits and the narrowing follows it, so a length beyond
            // the range of size_t is not cut off.
            const std::size_t n = m_left < kBlock ? static_cast<std::size_t>(m_left) : kBlock;
            m_left -= n;
            setg(m_block.data(), m_block.data(), m_block.data() + n);
        } else if (!m_restGiven) {
            m_restGiven = true;
            setg(m_rest.data(), m_rest.data(), m_rest.data() + m_rest.size());
        }
        // The byte is returned without being consumed, as underflow requires. Once `rest` is
        // spent, or if it is empty, no bytes lie between the two pointers and the answer is end of
        // file.
        return gptr() < egptr() ? traits_type::to_int_type(*gptr()) : traits_type::eof();
    }

private:
    static constexpr std::size_t kBlock = 1 << 16;
    std::uint64_t m_left;
    std::string m_block;
    std::string m_rest;
    // Keeps `rest` from being handed out again; without it the source would never end.
    bool m_restGiven = false;
};

// Peak resident memory of this process in KiB.
long peakMemoryKiB() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    // Linux gives this field in KiB. It is a high-water mark and does not fall when memory is
    // released, so callers compare two readings.
    return usage.ru_maxrss;
}

TEST(BalanceOptionsTest, BatchLineTooLongToBeAnEquationGetsItsErrorAndTheRunGoesOn) {
    testing::ChemFixture chem;
    const testing::TempDir dir;
    std::string atLimit = "H2 + O2 = H2O";
    // Padding with blanks brings the line to exactly the limit without changing the equation; the
    // text below is one byte longer and has to fail.
    atLimit.resize(kMaxBatchLineBytes, ' ');
    const std::string overLimit(kMaxBatchLineBytes + 1, 'x');
    // The last equation has no line end, and it comes after the long line, so it is answered only
    // if the rest of that line was skipped properly.
    dir.write("long.txt", "H2 + O2 = H2O\n" + atLimit + "\n" + overLimit + "\nFe + S = FeS");
    const CommandRun r = runBalance({"--db", chem.dir().str(), "--batch", dir.file("long.txt")});
    EXPECT_EQ(r.code, kExitBadEquation);
    std::vector<std::string> objects;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        objects.push_back(line);
    }
    // The output is cut in the failure message because the echo of a padded line could fill the
    // screen.
    ASSERT_EQ(objects.size(), 4u) << r.out.substr(0, 2000);
    EXPECT_EQ(objects[0].rfind("{\"equation\":\"H2 + O2 = H2O\",\"solution\":\"unique\"", 0), 0u);
    // A line of exactly the limit is still read as an equation.
    EXPECT_NE(objects[1].find("\"solution\":\"unique\""), std::string::npos);
    // The echo stops after 80 bytes and adds "...", so an overlong line does not produce an
    // equally long answer. The limit is written out here, so this text must change along with
    // kMaxBatchLineBytes.
    EXPECT_EQ(objects[2], "{\"equation\":\"" + std::string(80, 'x') +
                              "...\",\"error\":\"line longer than 65536 bytes: no equation\"}");
    EXPECT_EQ(objects[3].rfind("{\"equation\":\"Fe + S = FeS\",\"solution\":\"unique\"", 0), 0u);
}

TEST(BalanceOptionsTest, ReadingALongLineHoldsNoMoreThanTheLimit) {
    // A quarter of a gigabyte without a line end, then two lines.
    EndlessLine source(std::uint64_t{1} << 28, 'H', "\nH2 = H2\r\nlast");
    std::istream in(&source);
    std::string text;
    // Taken before the first read, so the difference below covers both the reading and the
    // skipping of the long line.
    const long before = peakMemoryKiB();
    ASSERT_EQ(readBatchLine(in, text), BatchLine::TooLong);
    // On TooLong the text holds the bytes up to the limit and no more.
    EXPECT_EQ(text.size(), kMaxBatchLineBytes);
    // The reader leaves the remainder of a long line in the stream. Without this call the next
    // read would go on in the middle of that line instead of at "H2 = H2".
    skipBatchLine(in);
    // The bound is 32 MiB against a line of 256 MiB, so keeping the line in memory, even while
    // skipping it, would fail here.
    EXPECT_LT(peakMemoryKiB() - before, 32 * 1024) << "KiB more at the peak";
    ASSERT_EQ(readBatchLine(in, text), BatchLine::Read);
    // Lines are split at the line feed alone; the carriage return stays in the text, and removing
    // it is left to the caller.
    EXPECT_EQ(text, "H2 = H2\r");
    ASSERT_EQ(readBatchLine(in, text), BatchLine::Read);
    // A last line without a line end is still a full line; End comes with the read after it.
    EXPECT_EQ(text, "last");
    EXPECT_EQ(readBatchLine(in, text), BatchLine::End);
    // An empty input, and an empty last line, give no line.
    std::istringstream empty("");
    EXPECT_EQ(readBatchLine(empty, text), BatchLine::End);
    std::istringstream blank("\n");
    // A lone line end closes one empty line, which is read as such. Nothing follows it, so the
    // second read reports End and not another empty line.
    EXPECT_EQ(readBatchLine(blank, text), BatchLine::Read);
    EXPECT_EQ(text, "");
    EXPECT_EQ(readBatchLine(blank, text), BatchLine::End);
}

} // namespace
} // namespace molverix::cli
