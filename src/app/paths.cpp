#include "app/paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace molverix::app {

std::string ExecutableDirectory() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || exe.empty()) {
        return {};
    }
    return exe.parent_path().string();
}

std::string DeliveredTablesDirectory() {
    if (const char* fromEnvironment = std::getenv("MOLVERIX_TABLES");
        fromEnvironment != nullptr && *fromEnvironment != '\0') {
        return fromEnvironment;
    }
    const std::filesystem::path exeDir = ExecutableDirectory();
    std::error_code error;
    const std::filesystem::path beside = exeDir / "tables";
    if (std::filesystem::is_directory(beside, error)) {
        return beside.string();
    }
    return (exeDir / ".." / "share" / "molverix" / "tables").lexically_normal().string();
}

} // namespace molverix::app
