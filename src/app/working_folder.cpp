// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/working_folder.h"

#include "app/paths.h"

#include <array>
#include <filesystem>
#include <system_error>

namespace molverix::app {

namespace {

namespace fs = std::filesystem;

constexpr std::array<const char*, 3> kTableFiles = {"MENDELEV.DB", "OUR.DB", "CONFIG.DB"};

} // namespace

std::string userWorkingFolder() {
    // One answer for the desktop program and the command line, which reads the same tables.
    return userWorkingDirectory();
}

std::string prepareWorkingFolder(const std::string& folder, const std::string& deliveredTables) {
    if (folder.empty()) {
        return "No working folder: neither MOLVERIX_HOME nor HOME is set.";
    }
    std::error_code error;
    fs::create_directories(folder, error);
    if (error || !fs::is_directory(folder, error)) {
        return "The working folder " + folder + " cannot be created.";
    }
    for (const char* name : kTableFiles) {
        if (fs::exists(fs::path(folder) / name, error)) {
            return {}; // the user's own tables
        }
    }
    // All three are copied under temporary names first, so that a failure leaves no table
    // behind: a folder with one table would count as the user's own from then on.
    const auto temporary = [&](const char* name) {
        return fs::path(folder) / (std::string(".") + name + ".new");
    };
    const auto removeTemporaries = [&] {
        for (const char* name : kTableFiles) {
            std::error_code ignored;
            fs::remove(temporary(name), ignored);
        }
    };
    for (const char* name : kTableFiles) {
        const fs::path source = fs::path(deliveredTables) / name;
        fs::copy_file(source, temporary(name), fs::copy_options::overwrite_existing, error);
        if (error) {
            removeTemporaries();
            return "The delivered table " + source.string() + " cannot be copied into " + folder +
                   ".";
        }
    }
    for (const char* name : kTableFiles) {
        fs::rename(temporary(name), fs::path(folder) / name, error);
        if (error) {
            removeTemporaries();
            return "The table " + std::string(name) + " cannot be placed in " + folder + ".";
        }
    }
    return {};
}

} // namespace molverix::app
