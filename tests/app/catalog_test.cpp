// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/catalog.h"

#include "app/catalog_check.h"
#include "app/languages.h"
#include "app/localization.h"
#include "app/po_file.h"
#include "app/program_catalog.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace molverix::app {

// The tiny three-language catalogs of tests/app/data/locale/, compiled and embedded by the same
// build step as the program's.
std::span<const CatalogSource> fixtureCatalogSources();

namespace {

// The result is dereferenced without a check, so the program's language table must have a row
// tagged ru; the tests below depend on it.
Language russian() {
    return *programCatalog().byTag("ru");
}

// The value belongs to the program's catalog. Tests that build a catalog of their own look up
// their languages there instead, because a language is tied to its catalog.
Language english() {
    return *programCatalog().byTag("en");
}

// Reads the catalog files from the source folder in the order of the language table. Callers pair
// files[i] with the i-th language of the catalog, so this order must stay that of the table.
std::vector<PoFile> programPoFiles() {
    std::vector<PoFile> files;
    for (const LanguageRow& row : programLanguages()) {
        files.push_back(
            readPoFile(std::string(MOLVERIX_LOCALE_DIR) + "/" + std::string(row.tag) + ".po"));
    }
    return files;
}

// Two checks are needed for each pair. `find` tells a missing text from an empty one, while `text`
// never fails and would hide a gap by answering with the id.
TEST(ProgramCatalogTest, EveryIdHasItsOwnTextInEveryLanguage) {
    const Catalog& catalog = programCatalog();
    // Without this the loops below would pass on a catalog that holds nothing.
    ASSERT_FALSE(catalog.ids().empty());
    for (const Language& language : catalog.languages()) {
        for (const std::string& id : catalog.ids()) {
            SCOPED_TRACE(std::string(language.tag()) + " " + id);
            EXPECT_TRUE(catalog.find(language, id).has_value());
            EXPECT_NE(catalog.text(language, id), id) << "the id itself is the unknown-id answer";
        }
    }
}

// Guards against embedded catalogs that no longer match their PO files. The comparison runs both
// ways: the loop proves that each text of a file is in the program, and the set of ids proves that
// the program has none beyond the file's.
TEST(ProgramCatalogTest, EmbeddedTextsAreThoseOfTheCatalogFiles) {
    const Catalog& catalog = programCatalog();
    const std::vector<PoFile> files = programPoFiles();
    // The loop indexes both lists with the same i, so their lengths must agree before it starts.
    ASSERT_EQ(files.size(), catalog.languages().size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        const Language language = catalog.languages()[i];
        // A file with format faults may have lost entries, and the comparisons after this would
        // then blame the embedded catalog for it.
        ASSERT_TRUE(files[i].problems.empty()) << files[i].problems.front();
        std::set<std::string> fileIds;
        for (const PoEntry& entry : files[i].entries) {
            SCOPED_TRACE(files[i].name + ":" + std::to_string(entry.line));
            fileIds.insert(entry.id);
            // The PO file writes an intended empty text as a mark, and the catalog returns a real
            // empty string for it. Other texts must be equal byte for byte.
            EXPECT_EQ(catalog.find(language, entry.id),
                      entry.text == kEmptyText ? std::string() : entry.text);
        }
        EXPECT_EQ(fileIds, std::set<std::string>(catalog.ids().begin(), catalog.ids().end()));
    }
    // This also covers what the set above cannot show, such as an id given twice.
    EXPECT_TRUE(checkCatalogs(files).empty());
}

// The texts exactly as the program has shown them, blanks, line breaks and typos included.
TEST(ProgramCatalogTest, TextsAreTheProgramsOwn) {
    struct Case {
        const char* id;
        const char* russian;
        const char* english;
    };
    // Leading and trailing blanks and \r\n are part of a text and must survive the build. A few
    // entries have the same wording in both languages, such as the missing solvent in Russian and
    // the missing table in English; the table pins what is shown, not what a translation would be.
    // The empty English help hint shows that the {empty} mark never reaches the screen.
    const Case cases[] = {
        {"worksheet.verdict.unique", "Решение единственно", "One Solution"},
        {"worksheet.verdict.several", "Решение НЕ единственно", "Several solutions"},
        {"worksheet.balance.notFull", "Материальный баланс НЕПОЛНЫЙ", "Balance is NOT FULL"},
        {"main.menu.database", "БД о соединениях", "DataBase"},
        {"main.menu.output", " Печать ", " Output "},
        {"main.menu.language", "Language  ", "Language  "},
        {"preview.menu.justify", "Расположение на странице:", "   Justify :"},
        {"preview.message.textCopied", "Протокол в текстовом формате\r\nскопирован в буфер обмена.",
         "Protocol in text format\r\nwas copied into Clipboard"},
        {"worksheet.error.massRefused",
         "Нельзя задавать массу, если не заданы соединение и/или коэффициент уравнения при "
         "соединени",
         "You must type compound name and/or equation coefficient before typing mass value"},
        {"divide.question.tooLarge",
         "Значение делителя настолько велико, что некоторые коэффициенты будут выглядеть нулями. "
         "Все равно разделить?",
         "Divider significance is too big. Some coefficients will occure like null. Divide "
         "anyway?"},
        {"reasons.reagentsOnly", "Следующие элементы есть в исходных, но отсутствуют в продуктах:",
         "Following elements are in reagents and absent in reactants:"},
        {"editor.hint.help", "Справка", ""},
        {"about.help", "Help", "Help"},
        {"wizard.error.noSolvent", "Не указан растворитель", "Не указан растворитель"},
        {"table.notFound", "File {1} not found. Click the button for a termination",
         "File {1} not found. Click the button for a termination"},
        {"report.dateText", "Дата и время печати ", "Printing date and time "},
        {"language.name", "Русский", "English"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(text(russian(), c.id), c.russian);
        EXPECT_EQ(text(english(), c.id), c.english);
    }
}

// Goes through the real catalog, so it also proves that the numbers in both translations stand for
// the same arguments.
TEST(ProgramCatalogTest, PlaceholdersTakeTheValues) {
    struct Case {
        const char* id;
        std::vector<std::string_view> args;
        const char* russian;
        const char* english;
    };
    const Case cases[] = {
        {"table.inUse",
         {"OUR.DB"},
         "Файл OUR.DB занят другой программой. Закройте её и повторите попытку",
         "File OUR.DB is in use by another program. Close that program and try again"},
        {"cli.table.readOnlyInFolder",
         {"CONFIG.DB", "/data/tables"},
         "Файл CONFIG.DB в папке /data/tables защищён от записи; изменения не сохранены",
         "File CONFIG.DB in the folder /data/tables is write-protected; the changes were not "
         "saved"},
        {"compoundList.duplicateName",
         {"H2O"},
         "В базе данных есть несколько соединений с одним названием:\n\"H2O\".",
         "Database includes a number of compounds with one name:\n\"H2O\"."},
        {"wizard.name.moleFraction",
         {"0.1", "NaCl", "0.9", "H2O"},
         "Раствор 0.1(NaCl)+0.9(H2O)",
         "Раствор 0.1(NaCl)+0.9(H2O)"},
        {"help.error.atLine",
         {"тег не закрыт", "12"},
         "тег не закрыт (строка 12)",
         "тег не закрыт (line 12)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(programCatalog().text(russian(), c.id, c.args), c.russian);
        EXPECT_EQ(programCatalog().text(english(), c.id, c.args), c.english);
    }
}

// An unknown id is no error at run time: `text` answers with the id, which makes a typing error
// visible on screen, while `find` returns nothing. Code that must tell the two apart needs `find`.
TEST(ProgramCatalogTest, UnknownIdGivesTheIdItself) {
    const Catalog& catalog = programCatalog();
    EXPECT_EQ(text(russian(), "main.menu.databse"), "main.menu.databse");
    EXPECT_EQ(text(english(), "main.menu.databse", {"OUR.DB"}), "main.menu.databse")
        << "the arguments are not appended";
    EXPECT_FALSE(catalog.find(russian(), "main.menu.databse"));
    EXPECT_FALSE(catalog.find(russian(), "MAIN.MENU.DATABASE")) << "ids compare exactly";
    EXPECT_FALSE(catalog.find(russian(), "")) << "the header entry is no text";
    // Follows from the same rule: the empty id is unknown, and the answer is the id itself, an
    // empty string. The header text must not appear here.
    EXPECT_EQ(text(russian(), ""), "");
    // The answer for an unknown id does not count as its text, although `text` would return
    // exactly this string.
    EXPECT_FALSE(catalog.isTextOf("main.menu.databse", "main.menu.databse"));
}

// `isTextOf` tries the text of each language, so a string stored under one language is still known
// after a switch to the other. It compares whole strings with case, and thus "molality" does not
// match "Molality".
TEST(ProgramCatalogTest, TextOfAnyLanguageIsRecognised) {
    const Catalog& catalog = programCatalog();
    EXPECT_TRUE(catalog.isTextOf("wizard.method.molality", "Моляльность"));
    EXPECT_TRUE(catalog.isTextOf("wizard.method.molality", "Molality"));
    EXPECT_FALSE(catalog.isTextOf("wizard.method.molality", "molality"));
    EXPECT_FALSE(catalog.isTextOf("wizard.method.molality", "Molarity"));
    EXPECT_TRUE(catalog.isTextOf("editor.hint.help", "")) << "English has no tooltip there";
}

// Pins the complete rows. The code, tag and help offset tie a language to data kept elsewhere, so
// a changed value here is a change of behaviour, not of looks.
TEST(LanguageTableTest, EachLanguageHasItsCodeTagHelpOffsetAndName) {
    struct Case {
        const char* tag;
        const char* code;
        int helpOffset;
        const char* menuItem;
        const char* qtTexts;
        ElementNames elementNames;
        const char* name;
    };
    // In menu order, which the loop checks by position.
    const Case cases[] = {
        {"ru", "1", 0, "NRussian", "ru", ElementNames::Name, "Русский"},
        {"en", "2", 100, "NEnglish", "", ElementNames::Name2, "English"},
    };
    const Catalog& catalog = programCatalog();
    // Stops before the loop would read past the end of a shorter language list; a longer one fails
    // here too, so a new language has to be added to the table above.
    ASSERT_EQ(catalog.languages().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.tag);
        const Language language = catalog.languages()[i];
        EXPECT_EQ(language.tag(), c.tag) << "the menu order";
        EXPECT_EQ(language.code(), c.code);
        EXPECT_EQ(language.helpOffset(), c.helpOffset);
        EXPECT_EQ(language.row().menuItem, c.menuItem);
        EXPECT_EQ(language.row().qtTexts, c.qtTexts);
        EXPECT_EQ(language.row().elementNames, c.elementNames);
        EXPECT_EQ(language.name(), c.name);
        // The lookups return optionals. An empty optional is unequal to any language, so a failed
        // lookup fails the comparison and needs no check of its own.
        EXPECT_EQ(catalog.byCode(c.code), language);
        EXPECT_EQ(catalog.byTag(c.tag), language);
    }
    EXPECT_EQ(catalog.first(), russian()) << "a first start shows Russian";
}

// Lookups take the string as it is, without trimming, folding case or cutting off a region. A
// caller that accepts blanks around a code must remove them first.
TEST(LanguageTableTest, OnlyExactCodesAndTagsAreLanguages) {
    const Catalog& catalog = programCatalog();
    // "01" is among them because codes are compared as text: read as a number it would be 1, the
    // code of Russian.
    for (const char* code : {"", "0", "3", " 1", "1 ", "01", "ru"}) {
        SCOPED_TRACE(std::string("code '") + code + "'");
        EXPECT_FALSE(catalog.byCode(code));
    }
    for (const char* tag : {"", "RU", "En", "ru_RU", "1", "de"}) {
        SCOPED_TRACE(std::string("tag '") + tag + "'");
        EXPECT_FALSE(catalog.byTag(tag));
    }
}

// A new `Localization` starts with the catalog's first language. `setCurrent` returns true only
// when the language really changes, so a caller can use the result to decide whether there is
// anything to redraw.
TEST(LocalizationTest, HoldsTheCurrentLanguageForItsTexts) {
    Localization localization(programCatalog());
    EXPECT_EQ(localization.current(), russian());
    EXPECT_EQ(localization.text("worksheet.verdict.unique"), "Решение единственно");
    EXPECT_FALSE(localization.setCurrent(russian())) << "the language it already has";
    EXPECT_TRUE(localization.setCurrent(english()));
    EXPECT_EQ(localization.current(), english());
    EXPECT_EQ(localization.text("table.readOnly", {"OUR.DB"}),
              "File OUR.DB is write-protected. The changes were not saved");
}

// A third language is its catalog file and one row of the language table; the fixture shows it
// with a tiny set of catalogs compiled and embedded by the program's own build step.
class ThirdLanguageTest : public ::testing::Test {
protected:
    // Copies the program's rows and puts German behind them, so the two existing languages keep
    // their places and codes, and German becomes the third.
    ThirdLanguageTest() {
        rows.assign(programLanguages().begin(), programLanguages().end());
        rows.push_back({"3", "de", 200, "NGerman", "de", ElementNames::None});
    }

    // Google Test makes a new fixture object for each test, so a test that changed these rows
    // would not affect the others.
    std::vector<LanguageRow> rows;
};

// Shows that the new language works through the same calls as the old ones: lookup by code and
// tag, name, texts, placeholders and `Localization`. The language name comes from the catalog
// file, as the row holds none.
TEST_F(ThirdLanguageTest, IsOneCatalogAndOneRow) {
    const Catalog catalog(rows, fixtureCatalogSources());
    // An assertion, because the lookups below are dereferenced and need the three languages to be
    // there.
    ASSERT_EQ(catalog.languages().size(), 3u);
    const auto german = catalog.byCode("3");
    ASSERT_TRUE(german);
    EXPECT_EQ(german, catalog.byTag("de"));
    EXPECT_EQ(german->helpOffset(), 200);
    EXPECT_EQ(german->name(), "Deutsch");
    EXPECT_EQ(catalog.text(*german, "main.menu.database"), "Verbindungen");
    // The placeholders stand where German wants the values.
    EXPECT_EQ(catalog.text(*german, "wizard.name.massFraction", {"10", "NaCl", "H2O"}),
              "Lösung von NaCl in H2O, 10 Gew.-%");
    // Same arguments in the same order as the German call, yet the amount comes first here and
    // last there. The numbers in the translation decide the place, not the order of the arguments.
    EXPECT_EQ(catalog.text(*catalog.byTag("ru"), "wizard.name.massFraction", {"10", "NaCl", "H2O"}),
              "Раствор 10вес.% NaCl в H2O");
    // The empty English text is an answer in its own right: it is not filled from German or
    // Russian, even though both have words for this hint.
    EXPECT_EQ(catalog.text(*german, "editor.hint.help"), "Hilfe");
    EXPECT_EQ(catalog.text(*catalog.byTag("en"), "editor.hint.help"), "");

    Localization localization(catalog);
    EXPECT_TRUE(localization.setCurrent(*german));
    EXPECT_EQ(localization.text("table.inUse", {"OUR.DB"}),
              "Die Datei OUR.DB wird von einem anderen Programm benutzt. Schließen Sie es und "
              "versuchen Sie es noch einmal");
    // The program's catalog has no German, so the change is refused with false, the same result as
    // for the language already set.
    EXPECT_FALSE(Localization(programCatalog()).setCurrent(*german))
        << "a language of another catalog has no texts there";
}

// The fixture's files have to pass the program's own rules; otherwise the tests built on them
// would show a third language that the real checks would turn away.
TEST_F(ThirdLanguageTest, CatalogsOfTheFixtureKeepTheRules) {
    std::vector<PoFile> files;
    for (const char* tag : {"ru", "en", "de"}) {
        files.push_back(readPoFile(std::string(MOLVERIX_FIXTURE_LOCALE_DIR) + "/" + tag + ".po"));
    }
    EXPECT_EQ(checkCatalogs(files), std::vector<std::string>{});
}

TEST_F(ThirdLanguageTest, UntranslatedTextsStopTheBuild) {
    // The fixture's German catalog beside the program's two: every id it lacks is a fault, so
    // German can never show a Russian or English text in their place.
    std::vector<PoFile> files = programPoFiles();
    // German goes last, and `files.back()` below relies on that.
    files.push_back(readPoFile(std::string(MOLVERIX_FIXTURE_LOCALE_DIR) + "/de.po"));
    const std::vector<std::string> faults = checkCatalogs(files);
    const std::size_t translated = files.back().entries.size();
    // Each missing id gives one fault, although two other catalogs have it. The subtraction also
    // needs each German id to be one the program knows: an id found only in German would add
    // faults for Russian and English and break the count.
    ASSERT_EQ(faults.size(), programCatalog().ids().size() - translated);
    // The count alone could be right by chance, so each fault must also name the German file and
    // be of the missing kind.
    for (const std::string& fault : faults) {
        EXPECT_NE(fault.find("/de.po: "), std::string::npos) << fault;
        EXPECT_NE(fault.find(": missing ("), std::string::npos) << fault;
    }
    // One known id is looked up by name, to show that the faults point at the text that is
    // lacking.
    EXPECT_NE(std::find_if(faults.begin(), faults.end(),
                           [](const std::string& fault) {
                               return fault.find("de.po: worksheet.verdict.unique: missing (") !=
                                      std::string::npos;
                           }),
              faults.end());
}

TEST_F(ThirdLanguageTest, ALanguageWithoutItsCatalogIsRefused) {
    // The program's catalogs do not know German: the row alone must not make a language that
    // shows ids or another language's texts.
    try {
        // The constructor compares rows and sources and throws at once, so the mistake shows at
        // start and not when a text is first asked for.
        const Catalog catalog(rows, programCatalogSources());
        // Reached only when nothing was thrown. `FAIL` also leaves the test.
        FAIL() << "a language without catalog was accepted";
    } catch (const CatalogError& error) {
        // The message is compared too, since `CatalogError` is thrown for several reasons and the
        // type alone would not tell them apart.
        EXPECT_STREQ(error.what(), "the language de has no catalog");
    }
}

// Each case breaks one part of the pairing between language rows and compiled catalogs: the
// language written in the catalog, its format, a catalog too many or a catalog too few.
TEST(CatalogTest, ACatalogMustBeOfItsLanguage) {
    const std::span<const CatalogSource> program = programCatalogSources();
    // Picks the compiled catalog of a tag. The result of the search is used without a check, so
    // the tag must be one of the program's; the cases ask only for ru and en.
    const auto source = [&](std::string_view tag) {
        return *std::find_if(program.begin(), program.end(),
                             [&](const CatalogSource& s) { return s.tag == tag; });
    };
    // A compiled gettext catalog starts with a four-byte magic number, which these letters do not
    // match, so it is refused by its format before a language can be read from it.
    const unsigned char garbage[] = {'n', 'o', ' ', 'm', 'o'};
    struct Case {
        const char* name;
        std::vector<CatalogSource> sources;
        const char* error;
    };
    // In the first case the bytes are a sound catalog under the wrong tag, so only the language
    // named inside it can give the mistake away. In the third, both program languages are served
    // and the extra source alone is the reason for the refusal.
    const Case cases[] = {
        {"English bytes given as Russian",
         {{"ru", source("en").mo}, source("en")},
         "the catalog given for ru is not written in ru"},
        {"no compiled catalog",
         {{"ru", garbage}, source("en")},
         "the catalog ru is not a compiled gettext catalog"},
        {"a catalog of no language",
         {source("ru"), source("en"), {"de", source("en").mo}},
         "the catalog de is of no language"},
        {"a language missing", {source("ru")}, "the language en has no catalog"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            const Catalog catalog(programLanguages(), c.sources);
            // Unlike `FAIL`, this records the failure without leaving the test, so the remaining
            // cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const CatalogError& error) {
            EXPECT_STREQ(error.what(), c.error);
        }
    }
}

// The same row twice would make a code or tag ambiguous, and an empty table would leave no first
// language to start with. Both are refused on construction.
TEST(CatalogTest, LanguagesMustDiffer) {
    const LanguageRow twice[] = {programLanguages()[0], programLanguages()[0]};
    EXPECT_THROW(Catalog(twice, programCatalogSources()), CatalogError);
    EXPECT_THROW(Catalog(std::span<const LanguageRow>(), programCatalogSources()), CatalogError);
}

// The text is filled in one pass and inserted arguments are not scanned again. With {2} as the
// first argument, "{1}-{2}" becomes "{2}-b" and not "b-b", so a value that happens to hold braces
// comes out unchanged.
TEST(FillPlaceholdersTest, EachPlaceholderTakesItsArgumentOnce) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string_view> args;
        const char* filled;
    };
    // What cannot be filled stays as written: with two arguments "{1} of {3}" gives "a of {3}".
    // All digits between the braces form one number, so {10} takes the tenth argument and is not
    // {1} followed by a zero. The length of the number is limited as well: {0000000001} would
    // count as 1 but is left as text.
    const Case cases[] = {
        {"in order", "File {1} in {2}", {"a", "b"}, "File a in b"},
        {"reordered", "{2} before {1}", {"a", "b"}, "b before a"},
        {"used twice", "{1} and {1}", {"x"}, "x and x"},
        {"argument holding a placeholder", "{1}-{2}", {"{2}", "b"}, "{2}-b"},
        {"missing argument stays", "{1} of {3}", {"a", "b"}, "a of {3}"},
        {"no arguments", "File {1}", {}, "File {1}"},
        {"zero is no placeholder", "{0}", {"a"}, "{0}"},
        {"words in braces are text", "{empty} {x} {}", {"a"}, "{empty} {x} {}"},
        {"unclosed", "a {1", {"b"}, "a {1"},
        {"brace at the end", "a {", {"b"}, "a {"},
        {"two digits", "{10}{1}", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "ten"}, "ten1"},
        {"too many digits", "{0000000001}", {"a"}, "{0000000001}"},
        {"line breaks kept", "a\r\n{1}\n", {"b"}, "a\r\nb\n"},
        {"UTF-8 argument", "«{1}»", {"Кислород"}, "«Кислород»"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fillPlaceholders(c.text, c.args), c.filled);
    }
}

} // namespace
} // namespace molverix::app
