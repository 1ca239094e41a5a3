// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/catalog_check.h"

#include "app/po_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace molverix::app {
namespace {

std::string header(const char* language, const char* charset = "UTF-8") {
    return std::string("msgid \"\"\n"
                       "msgstr \"\"\n"
                       "\"Language: ") +
           language + "\\n\"\n\"Content-Type: text/plain; charset=" + charset + "\\n\"\n\n";
}

// The sample puts the PO features side by side: an extracted comment, flags, a text split over
// several strings, an obsolete entry and escapes. Neighbouring strings are joined with nothing
// between them, so the line break in the second text comes only from its own \r\n escapes.
TEST(PoFileTest, ReadsEntriesAsMsgfmtDoes) {
    const PoFile file = readPoText(header("ru") + "#. Where it shows.\n"
                                                  "msgid \"main.menu.output\"\n"
                                                  "msgstr \" Печать \"\n"
                                                  "\n"
                                                  "#, fuzzy, c-format\n"
                                                  "msgid \"preview.message.textCopied\"\n"
                                                  "msgstr \"\"\n"
                                                  "\"Протокол в текстовом формате\\r\\n\"\n"
                                                  "\"скопирован в буфер обмена.\"\n"
                                                  "\n"
                                                  "#~ msgid \"old.text\"\n"
                                                  "#~ msgstr \"gone\"\n"
                                                  "\n"
                                                  "msgid \"a.b\"\n"
                                                  "msgstr \"q\\\" \\\\ \\t \\101\\x42\"\n",
                                   "ru.po");
    // Comparing with an empty list, instead of asking for emptiness, prints the faults when the
    // reader reports some. It is an assertion because the entries mean little after a failed read.
    ASSERT_EQ(file.problems, std::vector<std::string>{});
    EXPECT_TRUE(file.hasHeader);
    EXPECT_EQ(file.language, "ru");
    EXPECT_EQ(file.charset, "UTF-8");
    ASSERT_EQ(file.entries.size(), 3u) << "the header and the obsolete entry are no texts";
    EXPECT_EQ(file.entries[0].id, "main.menu.output");
    EXPECT_EQ(file.entries[0].text, " Печать ");
    EXPECT_FALSE(file.entries[0].fuzzy);
    EXPECT_EQ(file.entries[0].line, 7);
    EXPECT_EQ(file.entries[1].text, "Протокол в текстовом формате\r\nскопирован в буфер обмена.");
    EXPECT_TRUE(file.entries[1].fuzzy);
    EXPECT_FALSE(file.entries[2].fuzzy) << "a flag belongs to one entry";
    // Octal \101 is A and hexadecimal \x42 is B, so the number escapes end up as plain letters
    // after the tab and the blank.
    EXPECT_EQ(file.entries[2].text, "q\" \\ \t AB");
}

TEST(PoFileTest, FormatFaultsNameTheirLine) {
    struct Case {
        const char* name;
        const char* entry; // starts on line 6, after the header
        const char* fault;
    };
    const Case cases[] = {
        {"unclosed string", "msgid \"a.b\"\nmsgstr \"text\n",
         "x.po:7: a string must stand in "
         "double quotes"},
        {"bare quote", "msgid \"a.b\"\nmsgstr \"say \"hi\"\"\n",
         "x.po:7: a double quote inside a string must be written \\\""},
        {"unknown escape", "msgid \"a.b\"\nmsgstr \"a\\qb\"\n", "x.po:7: unknown escape \\q"},
        {"context", "msgctxt \"menu\"\nmsgid \"a.b\"\nmsgstr \"x\"\n",
         "x.po:6: contexts and plural forms are not used by the program"},
        {"plural", "msgid \"a.b\"\nmsgid_plural \"a.bs\"\nmsgstr[0] \"x\"\n",
         "x.po:7: contexts and plural forms are not used by the program"},
        {"msgstr alone", "msgstr \"x\"\n", "x.po:6: msgstr without its msgid"},
        {"msgid alone", "msgid \"a.b\"\n\nmsgid \"c.d\"\nmsgstr \"x\"\n",
         "x.po:6: msgid without msgstr"},
        {"stray line", "msgid \"a.b\"\nmsgstr \"x\"\ntext\n", "x.po:8: a line of no known kind"},
        {"second header", "msgid \"\"\nmsgstr \"Language: ru\\n\"\n",
         "x.po:6: a second header entry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PoFile file = readPoText(header("ru") + c.entry, "x.po");
        ASSERT_FALSE(file.problems.empty());
        // Only the first fault is compared, because one slip may lead to more. The plural case,
        // for example, has a msgstr[0] line after the msgid_plural that is expected to be
        // reported.
        EXPECT_EQ(file.problems.front(), c.fault);
    }
}

// Two sound catalogs; each case breaks one rule in one of them.
const char* const kSoundRussian = "msgid \"table.inUse\"\n"
                                  "msgstr \"Файл {1} занят другой программой\"\n"
                                  "\n"
                                  "msgid \"main.menu.database\"\n"
                                  "msgstr \"БД о соединениях\"\n"
                                  "\n"
                                  "msgid \"editor.hint.help\"\n"
                                  "msgstr \"Справка\"\n";
const char* const kSoundEnglish = "msgid \"table.inUse\"\n"
                                  "msgstr \"File {1} is in use by another program\"\n"
                                  "\n"
                                  "msgid \"main.menu.database\"\n"
                                  "msgstr \"DataBase\"\n"
                                  "\n"
                                  "msgid \"editor.hint.help\"\n"
                                  "msgstr \"{empty}\"\n";

// The names matter as much as the texts: the checker takes the expected language from the file
// name, and the faults quote it. Russian comes first, which makes it the side the English
// placeholders are compared with and puts its faults ahead in the mixed cases below.
std::vector<std::string> faultsOf(const std::string& russian, const std::string& english) {
    const std::vector<PoFile> files = {readPoText(russian, "locale/ru.po"),
                                       readPoText(english, "locale/en.po")};
    return checkCatalogs(files);
}

// Changes only the first occurrence. A `from` that is not found fails the test, since the case
// would otherwise run on an unchanged catalog and its expected fault would seem to be lost by the
// checker.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The baseline for the cases below: as the unchanged pair gives no faults, whatever a case reports
// comes from its one change.
TEST(CatalogCheckTest, SoundCatalogsPass) {
    EXPECT_EQ(faultsOf(header("ru") + kSoundRussian, header("en") + kSoundEnglish),
              std::vector<std::string>{});
}

// The complete fault list is compared, order included, so a rule that also fires where it should
// not fails the case just as a silent rule does.
TEST(CatalogCheckTest, EachBrokenRuleIsAFault) {
    const std::string ru = header("ru") + kSoundRussian;
    const std::string en = header("en") + kSoundEnglish;
    struct Case {
        const char* name;
        std::string russian;
        std::string english;
        std::vector<std::string> faults;
    };
    const Case cases[] = {
        {"a text missing in English",
         ru,
         replaced(en, "msgid \"main.menu.database\"\nmsgstr \"DataBase\"\n", ""),
         {"locale/en.po: main.menu.database: missing (locale/ru.po:9 has it)"}},
        {"a text only in English",
         ru,
         en + "\nmsgid \"main.menu.reset\"\nmsgstr \" Reset \"\n",
         {"locale/ru.po: main.menu.reset: missing (locale/en.po:15 has it)"}},
        {"an empty text",
         replaced(ru, "msgstr \"БД о соединениях\"", "msgstr \"\""),
         en,
         {"locale/ru.po:9: main.menu.database: no text; a text empty on purpose is written "
          "{empty}"}},
        {"a fuzzy text",
         ru,
         replaced(en, "msgid \"main.menu.database\"", "#, fuzzy\nmsgid \"main.menu.database\""),
         {"locale/en.po:10: main.menu.database: marked fuzzy: check the text, then remove the "
          "mark"}},
        {"a placeholder lost in translation",
         ru,
         replaced(en, "File {1} is in use", "The file is in use"),
         {"locale/en.po:6: table.inUse: placeholders none, but {1} in locale/ru.po:6"}},
        {"a placeholder added",
         replaced(ru, "программой", "программой {2}"),
         en,
         {"locale/en.po:6: table.inUse: placeholders {1}, but {1}, {2} in locale/ru.po:6"}},
        {"a gap in the placeholders",
         replaced(ru, "{1}", "{2}"),
         replaced(en, "{1}", "{2}"),
         {"locale/ru.po:6: table.inUse: placeholders {2}: they are numbered from {1} without "
          "gaps",
          "locale/en.po:6: table.inUse: placeholders {2}: they are numbered from {1} without "
          "gaps"}},
        {"an id twice",
         ru + "\nmsgid \"editor.hint.help\"\nmsgstr \"Помощь\"\n",
         en,
         {"locale/ru.po:15: editor.hint.help: given twice (first at line 12)"}},
        {"no message id",
         replaced(ru, "main.menu.database", "Main menu database"),
         replaced(en, "main.menu.database", "Main menu database"),
         {"locale/ru.po:9: Main menu database: not a message id: words joined by dots, as "
          "main.menu.database",
          "locale/en.po:9: Main menu database: not a message id: words joined by dots, as "
          "main.menu.database"}},
        {"{empty} inside a text",
         ru,
         replaced(en, "\"DataBase\"", "\"Data{empty}\""),
         {"locale/en.po:9: main.menu.database: {empty} stands alone, for a text that is "
          "empty"}},
        {"the header names another language",
         header("en") + kSoundRussian,
         en,
         {"locale/ru.po: the header names the language \"en\", the file is for \"ru\""}},
        {"not UTF-8",
         ru,
         header("en", "CP1251") + kSoundEnglish,
         {"locale/en.po: the header must say charset=UTF-8, not \"CP1251\""}},
        {"no header", kSoundRussian, en, {"locale/ru.po: no header entry (msgid \"\")"}},
        {"a format fault",
         replaced(ru, "\"Справка\"", "\"Справка"),
         en,
         {"locale/ru.po:13: a string must stand in double quotes",
          "locale/ru.po:12: editor.hint.help: no text; a text empty on purpose is written "
          "{empty}"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(faultsOf(c.russian, c.english), c.faults);
    }
}

TEST(CatalogCheckTest, PlaceholdersAndIds) {
    // The result is sorted and free of repeats, so two translations can be compared whatever order
    // they use their values in. Zero, words, empty braces and an unclosed brace do not count.
    EXPECT_EQ(placeholdersOf("{2} {1} {2} {x} {0} {} {1"), (std::vector<int>{1, 2}));
    // The mark for an empty text holds no number, so it adds nothing to the placeholder
    // comparison.
    EXPECT_EQ(placeholdersOf("{empty}"), std::vector<int>{});
    struct Case {
        const char* id;
        bool valid;
    };
    // An id needs at least two words joined by single dots. The first word starts with a small
    // letter; capitals and digits may follow inside a word, as in inUseInFolder and moleMass1, but
    // a word cannot start with a digit.
    const Case cases[] = {
        {"main.menu.database", true},
        {"cli.table.inUseInFolder", true},
        {"font.colour.darkBlue", true},
        {"report.column.moleMass1", true},
        {"main", false},
        {"Main.menu", false},
        {"main..menu", false},
        {"main.menu.", false},
        {".main", false},
        {"main.1menu", false},
        {"main.menu database", false},
        {"main.menu-database", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(isMessageId(c.id), c.valid);
    }
}

// A string literal is taken for a message id only when it looks like one and its first word is
// that of a known id. This lets the scan find typing errors without reporting file names and other
// dotted strings.
TEST(SourceIdsTest, UnknownIdsOfKnownGroupsAreFaults) {
    // These two ids make main and table the known groups. The literal help.error.missing is
    // therefore passed over, although it has the form of an id.
    const std::vector<std::string> ids = {"main.menu.database", "table.inUse"};
    const std::string source = "// \"main.menu.databse\" in a comment is no use\n"
                               "auto a = text(language, \"main.menu.database\");\n"
                               "auto b = text(language, \"main.menu.databse\");\n"
                               "/* \"table.inuse\"\n"
                               "   still a comment */ auto c = text(language, \"table.inuse\");\n"
                               "char q = '\"'; auto d = \"molverix.INI\"; int n = 1'000;\n"
                               "auto e = \"help.error.missing\"; auto f = \"app/tables.h\";\n"
                               "auto g = \"say \\\"main.menu.x\\\"\";\n";
    EXPECT_EQ(checkSourceIds(source, "x.cpp", ids),
              (std::vector<std::string>{"x.cpp:3: main.menu.databse: no such text",
                                        "x.cpp:5: table.inuse: no such text"}));
}

} // namespace
} // namespace molverix::app
