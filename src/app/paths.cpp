// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/paths.h"

#include "app/app_settings.h"
#include "app/ini_file.h"
#include "app/tables.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace molverix::app {

std::string executableDirectory() {
    std::error_code error;
    // The kernel keeps this link, so the result depends neither on argv[0] nor on the current
    // directory.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || exe.empty()) {
        return {};
    }
    return exe.parent_path().string();
}

std::string deliveredTablesDirectory() {
    if (const char* fromEnvironment = std::getenv("MOLVERIX_TABLES");
        fromEnvironment != nullptr && *fromEnvironment != '\0') {
        return fromEnvironment;
    }
    // When the executable's directory is unknown, exeDir is empty and both candidates below are
    // relative to the current directory.
    const std::filesystem::path exeDir = executableDirectory();
    std::error_code error;
    const std::filesystem::path beside = exeDir / "tables";
    if (std::filesystem::is_directory(beside, error)) {
        return beside.string();
    }
    // For an executable in /opt/m/bin this gives /opt/m/share/molverix/tables; lexically_normal
    // folds "bin/.." as text, without asking the disk.
    return (exeDir / ".." / "share" / "molverix" / "tables").lexically_normal().string();
}

std::string userWorkingDirectory() {
    namespace fs = std::filesystem;
    std::error_code error;
    if (const char* home = std::getenv("MOLVERIX_HOME"); home != nullptr && *home != '\0') {
        const fs::path absolute = fs::absolute(home, error);
        // When the path cannot be made absolute, it is returned as it was given, so the user's
        // choice still counts.
        return error ? std::string(home) : absolute.lexically_normal().string();
    }
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data != '\0') {
        return (fs::path(data) / "molverix").string();
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return (fs::path(home) / ".local" / "share" / "molverix").string();
    }
    return {};
}

std::string tablesDirectoryOf(const std::string& workingDirectory) {
    namespace fs = std::filesystem;
    const IniFile ini = IniFile::load((fs::path(workingDirectory) / kIniFileName).string());
    const std::string dbPath = ini.readString(kIniSection, "DBPATH", "");
    if (dbPath.empty()) {
        return workingDirectory;
    }
    // An absolute DBPATH wins, because operator/ then drops its left side; "../db" in /home/u/work
    // gives /home/u/db.
    return (fs::path(workingDirectory) / dbPath).lexically_normal().string();
}

bool holdsTables(const std::string& directory) {
    namespace fs = std::filesystem;
    if (directory.empty()) {
        return false;
    }
    for (const char* name :
         {ElementTable::kFileName, CompoundTable::kFileName, ConfigTable::kFileName}) {
        std::error_code error;
        // The error_code form does not throw: a name that cannot be looked up counts as missing,
        // and the next one is tried.
        if (fs::exists(fs::path(directory) / name, error)) {
            return true;
        }
    }
    return false;
}

} // namespace molverix::app
