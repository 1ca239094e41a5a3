// SPDX-License-Identifier: GPL-3.0-or-later

// molverix-makedb: builds the tables the program is delivered with from the text sources in
// data/. Run by the build; every table is written to a temporary name in the output directory
// and renamed over the old file, so a failed or interrupted run never leaves a half table.
//
//   molverix-makedb --data DIR --out DIR
//
//   DIR/elements.csv   -> MENDELEV.DB
//   DIR/compounds.txt  -> OUR.DB (compositions by the formula parser)
//                      -> CONFIG.DB with its sixteen empty line records

#include "app/atomic_file.h"
#include "app/tables.h"
#include "chem/elements.h"
#include "chem/table_sources.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ios>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace molverix;

std::optional<std::string> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    try {
        // A read error (the path is a directory, a failing disk) throws from the stream buffer.
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        return std::nullopt;
    }
}

// Writes one table through `create` at a temporary name beside the target, then renames it.
void writeAtomically(const fs::path& target,
                     const std::function<void(const std::string&)>& create) {
    // A run killed half-way leaves its temporary table (and SQLite's journal) behind: removed
    // here once that run's process is gone.
    app::removeStaleTemporaryFiles(target.string());
    const std::string name = app::temporaryFileName(target.filename().string(), "makedb");
    const fs::path temporary = target.parent_path() / name;
    try {
        create(temporary.string());
        fs::rename(temporary, target);
    } catch (...) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw;
    }
}

int usage() {
    std::cerr << "usage: molverix-makedb --data DIR --out DIR\n"
                 "Builds MENDELEV.DB, OUR.DB and CONFIG.DB in the --out directory from\n"
                 "elements.csv and compounds.txt of the --data directory.\n";
    return 64;
}

} // namespace

int main(int argc, char** argv) {
    std::string dataDir;
    std::string outDir;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--data" || arg == "--out") && i + 1 < argc) {
            (arg == "--data" ? dataDir : outDir) = argv[++i];
        } else {
            return usage();
        }
    }
    if (dataDir.empty() || outDir.empty()) {
        return usage();
    }

    const fs::path elementsPath = fs::path(dataDir) / "elements.csv";
    const fs::path compoundsPath = fs::path(dataDir) / "compounds.txt";
    const std::optional<std::string> elementsText = readFile(elementsPath);
    const std::optional<std::string> compoundsText = readFile(compoundsPath);
    for (const auto& [text, path] :
         {std::pair{&elementsText, &elementsPath}, std::pair{&compoundsText, &compoundsPath}}) {
        if (!*text) {
            std::cerr << "molverix-makedb: cannot read " << path->string() << "\n";
            return 1;
        }
    }

    // Everything is read and checked before the first table is written.
    const chem::ElementSource elements = chem::readElementCsv(*elementsText);
    if (elements.fault) {
        std::cerr << "molverix-makedb: " << elementsPath.string() << " "
                  << chem::describeFault(*elements.fault) << "\n";
        return 1;
    }
    const chem::Elements table(elements.records);
    const chem::CompoundSource compounds = chem::readCompoundList(*compoundsText, table);
    if (compounds.fault) {
        std::cerr << "molverix-makedb: " << compoundsPath.string() << " "
                  << chem::describeFault(*compounds.fault) << "\n";
        return 1;
    }

    try {
        fs::create_directories(outDir);
        const fs::path out(outDir);
        writeAtomically(out / app::ElementTable::kFileName, [&](const std::string& path) {
            app::ElementTable::create(path, elements.records);
        });
        writeAtomically(out / app::CompoundTable::kFileName, [&](const std::string& path) {
            app::CompoundTable::create(path, compounds.records);
        });
        writeAtomically(out / app::ConfigTable::kFileName,
                        // A first start balances automatically, as most users work.
                        [](const std::string& path) { app::ConfigTable::create(path, true); });
    } catch (const std::exception& error) {
        std::cerr << "molverix-makedb: cannot write the tables in " << outDir << ": "
                  << error.what() << "\n";
        return 1;
    }
    return 0;
}
