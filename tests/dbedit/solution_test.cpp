// SPDX-License-Identifier: GPL-3.0-or-later

#include "dbedit/solution.h"

#include "dbedit/dbedit_fixture.h"

#include <gtest/gtest.h>

namespace molverix::dbedit {
namespace {

using testing::DbEditTables;

// A solute of molar mass 58.44 and water of 18.015 as the worked examples use them: the element
// table is the delivered one, so NaCl weighs 22.98977 + 35.453 = 58.44277 and H2O 18.01528.
class SolutionTest : public ::testing::Test {
protected:
    // The element-less "Раствор" and the long formulas serve the refusal and counting tests. This
    // member must stay above table: members are built in the order of declaration, and table opens
    // the directory that this one provides.
    DbEditTables tables{{"NaCl", "H2O", "Fe", "Раствор", "KAl(SO4)2*12H2O", "C6H5NO2", "CaMgNaCl"}};
    app::CompoundTable table = app::CompoundTable::open(tables.dir.str());

    // Density and equivalents may stay empty for methods 0 to 2, whose cases are answered without
    // them. Method 3 takes both, method 4 only the density. Values are texts as a user types them,
    // so "0,25" and "0.25" are both valid input.
    SolutionEntries entries(int method, std::string value, std::string density = {},
                            std::string eq = {}) const {
        SolutionEntries e;
        e.solute = "NaCl";
        e.solvent = "H2O";
        e.method = method;
        e.methodText = methodText(method, app::Language::Russian);
        e.value = std::move(value);
        e.density = std::move(density);
        e.equivalents = std::move(eq);
        return e;
    }
    SolutionAnswer answer(const SolutionEntries& e) const {
        return soluteFraction(table, tables.elements, e);
    }
};

// Summed from the atomic masses and not rounded to 58.44, because the fractions below are compared
// to within 1e-12.
constexpr double kNaCl = 22.98977 + 35.453;
constexpr double kWater = 2 * 1.00794 + 15.9994;

// The expected values restate each definition in moles. Molality 1 is 1 mole in 1000 g of water,
// that is 1 / (1 + 55.508) = 0.0177. Molarity 1 at density 1 is a litre of 1000 g holding 58.44 g
// of NaCl, so 941.56 g or 52.264 moles of water remain and the fraction is 1 / 53.264 = 0.018774.
// Normality is first divided by the equivalents, 2 / 2 = 1, and then gives the same fraction.
TEST_F(SolutionTest, FractionsByEachMethod) {
    const struct {
        const char* name;
        SolutionEntries entries;
        double want;
    } cases[] = {
        {"mole fraction as typed", entries(0, "0,25"), 0.25},
        {"mole fraction 1 is the pure substance", entries(0, "1"), 1.0},
        {"mass fraction 0.5", entries(1, "0.5"), 0.5 * kWater / (0.5 * kNaCl + 0.5 * kWater)},
        {"molality 1", entries(2, "1"), (kWater / 1000) / (1 + kWater / 1000)},
        {"molarity 1 at density 1", entries(4, "1", "1.0"), 1 / (1 + (1000 - kNaCl) / kWater)},
        {"normality 2 with 2 equivalents is molarity 1", entries(3, "2", "1", "2"),
         1 / (1 + (1000 - kNaCl) / kWater)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SolutionAnswer a = answer(c.entries);
        // Stops at a refused case, since its fraction would say nothing; the message tells why it
        // was refused.
        ASSERT_TRUE(a.ok) << a.message;
        EXPECT_NEAR(a.fraction, c.want, 1e-12);
    }
    // Plain decimals back up the formulas above: 0.5 g of each is 0.008555 moles of NaCl and
    // 0.027754 of water, and 0.008555 / 0.036309 = 0.2356.
    EXPECT_NEAR(answer(entries(1, "0.5")).fraction, 0.2356, 1e-4);
    EXPECT_NEAR(answer(entries(4, "1", "1")).fraction, 0.018774, 1e-6);
}

// Several entries here are wrong in more than one way, so the message also shows which check comes
// first. Keep both faults in such an entry, or the order is no longer tested.
TEST_F(SolutionTest, RefusalsInTheirOrder) {
    SolutionEntries noSolute = entries(0, "0.1");
    noSolute.solute.clear();
    SolutionEntries badSolute = entries(0, "0.1");
    badSolute.solute = "Раствор";
    // Two faults at once: the value is no number and the solvent is missing. The value has to be
    // the one reported.
    SolutionEntries noSolvent = entries(0, "abc");
    noSolvent.solvent.clear();
    SolutionEntries tooMany = entries(0, "abc"); // the element count is checked first
    tooMany.solute = "KAl(SO4)2*12H2O";
    tooMany.solvent = "CaMgNaCl";
    // A record whose counts pass the range of a double (stored before the editors refused it).
    app::CompoundRecord heavy;
    // One mole would weigh 15.9994 * 1e308 g, which is past the largest double of about 1.8e308
    // and becomes infinity. The record goes straight into the table, as the refusal must come from
    // the calculation.
    heavy.name = "O1e308";
    heavy.elements[0] = 8;
    heavy.counts[0] = 1e308;
    table.insert(heavy);
    SolutionEntries heavySolute = entries(1, "0.5");
    heavySolute.solute = heavy.name;
    SolutionEntries heavySolvent = entries(1, "0.5");
    heavySolvent.solvent = heavy.name;
    // The two density conflicts can be followed by weight. At 40 normal, one equivalent and
    // density 1, a litre weighs 1000 g but would need 40 * 58.44 = 2338 g of solute. At molarity 1
    // and density 0.05 the litre weighs 50 g, less than the 58.44 g of NaCl in it.
    const struct {
        const char* name;
        SolutionEntries entries;
        const char* message;
    } cases[] = {
        {"nine elements", tooMany, "Раствор содержит элементов больше, чем можно записать в БД"},
        {"value no number", entries(1, "x"), "Неверно введена Массовая доля"},
        {"negative value", entries(0, "-0.1"), "Неверно введена Мольная доля"},
        {"no solute", noSolute, "Не указано растворенное соединение"},
        {"solute without elements", badSolute, "Неверная запись \"Раствор\" в базе данных"},
        {"no solvent after a good value",
         [&] {
             // The value is valid here, so the check of the solvent is reached, unlike with
             // noSolvent and its "abc".
             SolutionEntries e = entries(0, "0.1");
             e.solvent.clear();
             return e;
         }(),
         "Не указан растворитель"},
        {"zero value", entries(4, "0", "1"), "Запись о чистом растворителе уже есть в БД"},
        {"fraction above one", entries(0, "1.2"), "Мольная доля не может быть больше единицы"},
        {"bad density", entries(4, "1", "0"), "Неверно введена плотность"},
        {"empty equivalents", entries(3, "1", "1", ""),
         "Неверно указано количество эквивалентов на формулу"},
        {"fractional equivalents", entries(3, "1", "1", "1.5"),
         "Неверно указано количество эквивалентов на формулу"},
        {"normality against density", entries(3, "40", "1", "1"),
         "Нормальность, плотность и число эквивалентов не согласуются"},
        {"molarity against density", entries(4, "1", "0.05"),
         "Неверно указаны либо молярность, либо плотность"},
        {"solute of infinite molar mass", heavySolute, "Неверная запись \"O1e308\" в базе данных"},
        {"solvent of infinite molar mass", heavySolvent,
         "Неверная запись \"O1e308\" в базе данных"},
        // Entries at the edge of a double: the fraction overflows to not-a-number or to 0.
        {"molality overflowing to not-a-number", entries(2, "1.7e308"),
         "Неверно введена Моляльность"},
        {"density overflowing to a fraction of 0", entries(4, "1", "1e308"),
         "Неверно введена Молярность"},
        {"normality with a density overflowing", entries(3, "1", "1e308", "1"),
         "Неверно введена Нормальность"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SolutionAnswer a = answer(c.entries);
        EXPECT_FALSE(a.ok);
        // Compares the whole text, since the wording names the quantity of the chosen method and
        // so differs between methods for the same fault.
        EXPECT_EQ(a.message, c.message);
    }
    EXPECT_EQ(answer(noSolvent).message, "Неверно введена Мольная доля");
}

// The count is of distinct elements over both compounds: Na, Cl, H and O make 4, while H2O in H2O
// stays at 2.
TEST_F(SolutionTest, CountSolutionElementsCountsDifferentElements) {
    EXPECT_EQ(countSolutionElements(table, "NaCl", "H2O"), 4);
    EXPECT_EQ(countSolutionElements(table, "H2O", "H2O"), 2);
    EXPECT_EQ(countSolutionElements(table, "", "Fe"), 1);
    // A name that is not in the table and a record without elements both add nothing; neither is
    // an error at this point.
    EXPECT_EQ(countSolutionElements(table, "unknown", "Раствор"), 0);
    // K Al S O H, then C and N new, H and O already counted.
    EXPECT_EQ(countSolutionElements(table, "KAl(SO4)2*12H2O", "C6H5NO2"), 7);
    // K, Al, S, O and H share nothing with Ca, Mg, Na and Cl, so 5 + 4 = 9. The refusal test uses
    // this same pair for its element limit.
    EXPECT_EQ(countSolutionElements(table, "KAl(SO4)2*12H2O", "CaMgNaCl"), 9);
}

// The value is rewritten for the name: a mole fraction also yields the solvent's share, 1 - 0.25 =
// 0.75, a mass fraction of 0.1 turns into 10 percent, and the comma of "1,5" becomes a point.
TEST_F(SolutionTest, GeneratedNames) {
    EXPECT_EQ(solutionName(entries(0, "0.25")), "Раствор 0.25(NaCl)+0.75(H2O)");
    EXPECT_EQ(solutionName(entries(1, "0.1")), "Раствор 10вес.% NaCl в H2O");
    EXPECT_EQ(solutionName(entries(2, "1,5")), "Раствор 1.5-моляльный NaCl в H2O");
    EXPECT_EQ(solutionName(entries(3, "2")), "Раствор 2Н NaCl в H2O");
    EXPECT_EQ(solutionName(entries(4, "0.01")), "Раствор 0.01М NaCl в H2O");
}

TEST_F(SolutionTest, EntriesSurviveTheWorksheetTable) {
    app::ConfigTable conf = app::ConfigTable::open(tables.dir.str());
    // Loading before the first save has to give empty texts and no method, not a default method 0,
    // which is a real one.
    const SavedSolutionEntries none = loadSolutionEntries(conf);
    EXPECT_EQ(none.solute, "");
    EXPECT_FALSE(none.method.has_value());

    SolutionEntries e = entries(3, "0.5", "1,05", "2");
    // Only the text switches to English while the number stays 3, so the load has to recognise the
    // method in either language.
    e.methodText = methodText(3, app::Language::English);
    saveSolutionEntries(conf, e);
    const SavedSolutionEntries saved = loadSolutionEntries(conf);
    EXPECT_EQ(saved.solute, "NaCl");
    EXPECT_EQ(saved.value, "0.5");
    EXPECT_EQ(saved.solvent, "H2O");
    // The density comes back as typed, comma included.
    EXPECT_EQ(saved.density, "1,05");
    EXPECT_EQ(saved.equivalents, "2");
    EXPECT_EQ(saved.method, 3); // found whatever the language it was saved in

    // Equivalents that are no number do not survive the trip: the solvent record's lastLine reads
    // 0 and the load gives an empty text, not "0" or "x".
    e.equivalents = "x";
    saveSolutionEntries(conf, e);
    EXPECT_EQ(loadSolutionEntries(conf).equivalents, "");
    EXPECT_EQ(conf.read(app::kSolventRecord)->lastLine, 0);
}

// Methods 3 and 4 are stated per volume, so the density is needed to weigh a litre; only 3 counts
// equivalents.
TEST(SolutionMethodTest, FieldsShownPerMethod) {
    EXPECT_FALSE(methodNeedsDensity(0));
    EXPECT_FALSE(methodNeedsDensity(2));
    EXPECT_TRUE(methodNeedsDensity(3));
    EXPECT_TRUE(methodNeedsDensity(4));
    EXPECT_TRUE(methodNeedsEquivalents(3));
    EXPECT_FALSE(methodNeedsEquivalents(4));
    EXPECT_EQ(methodText(2, app::Language::English), "Molality");
}

} // namespace
} // namespace molverix::dbedit
