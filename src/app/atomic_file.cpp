// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/atomic_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <system_error>
#include <vector>

namespace molverix::app {

namespace {

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (written == 0) {
            errno = EIO; // no progress and no error: never loop on it
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The permissions a newly created file gets from this process: 0666 less the umask.
mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool isTagCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

constexpr std::size_t kMaxTagChars = 16;

std::error_code lastError() {
    return std::error_code(errno, std::generic_category());
}

// Whether no process with that id runs any more (a process of another user still counts).
bool processGone(long pid) {
    if (pid <= 0 || pid == static_cast<long>(::getpid())) {
        return false;
    }
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

} // namespace

bool mayWriteFile(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return false;
    }
    // The permission bits as they apply to this user, also for the superuser, who could write
    // anything: a file made read-only, or another user's file, is not ours to replace.
    const uid_t user = ::geteuid();
    bool allowed = false;
    if (info.st_uid == user) {
        allowed = (info.st_mode & S_IWUSR) != 0;
    } else {
        bool inGroup = info.st_gid == ::getegid();
        const int count = ::getgroups(0, nullptr);
        if (!inGroup && count > 0) {
            std::vector<gid_t> groups(static_cast<std::size_t>(count));
            const int got = ::getgroups(count, groups.data());
            for (int i = 0; i < got && !inGroup; ++i) {
                inGroup = groups[static_cast<std::size_t>(i)] == info.st_gid;
            }
        }
        allowed = (info.st_mode & (inGroup ? S_IWGRP : S_IWOTH)) != 0;
    }
    // Access control lists and read-only mounts have the last word.
    return allowed && ::access(path.c_str(), W_OK) == 0;
}

std::string temporaryFileName(std::string_view fileName, std::string_view tag) {
    std::string name = ".";
    name += fileName;
    name += '.';
    name += std::to_string(static_cast<long>(::getpid()));
    name += '.';
    name += tag;
    name += ".tmp";
    return name;
}

bool isTemporaryFileOf(std::string_view name, std::string_view fileName, long& pid) {
    if (name.size() < fileName.size() + 2 || name[0] != '.' ||
        name.substr(1, fileName.size()) != fileName || name[fileName.size() + 1] != '.') {
        return false;
    }
    name.remove_prefix(fileName.size() + 2);
    for (const std::string_view journal : {"-journal", "-wal", "-shm"}) {
        if (name.size() > journal.size() && name.substr(name.size() - journal.size()) == journal) {
            name.remove_suffix(journal.size());
            break;
        }
    }
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
    if (error != std::errc() || end == name.data() || *name.data() == '+' || pid <= 0) {
        return false;
    }
    name.remove_prefix(static_cast<std::size_t>(end - name.data()));
    constexpr std::string_view kSuffix = ".tmp";
    if (name.size() < 2 + kSuffix.size() || name[0] != '.' ||
        name.substr(name.size() - kSuffix.size()) != kSuffix) {
        return false;
    }
    const std::string_view tag = name.substr(1, name.size() - 1 - kSuffix.size());
    if (tag.empty() || tag.size() > kMaxTagChars) {
        return false;
    }
    for (const char c : tag) {
        if (!isTagCharacter(c)) {
            return false;
        }
    }
    return true;
}

int removeStaleTemporaryFiles(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    const std::string fileName = target.filename().string();
    const fs::path directory = target.has_parent_path() ? target.parent_path() : fs::path(".");
    int removed = 0;
    std::error_code error;
    fs::directory_iterator entries(directory, error);
    if (error) {
        return 0;
    }
    for (const fs::directory_entry& entry : entries) {
        const std::string name = entry.path().filename().string();
        long pid = 0;
        if (!isTemporaryFileOf(name, fileName, pid)) {
            continue;
        }
        std::error_code statusError;
        // A link or anything but a plain file is no file of ours.
        if (!entry.is_regular_file(statusError) || entry.is_symlink(statusError)) {
            continue;
        }
        if (processGone(pid) && ::unlink(entry.path().c_str()) == 0) {
            ++removed;
        }
    }
    return removed;
}

bool writeFileAtomically(const std::string& path, std::string_view bytes) {
    std::error_code error;
    return writeFileAtomically(path, bytes, error);
}

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::error_code& error) {
    namespace fs = std::filesystem;
    error.clear();
    fs::path target(path);
    if (fs::is_symlink(target, error)) {
        target = fs::weakly_canonical(target, error);
        if (error) {
            return false;
        }
    }
    error.clear();
    const fs::path directory = target.has_parent_path() ? target.parent_path() : fs::path(".");
    removeStaleTemporaryFiles(target.string());

    std::string pattern =
        (directory / temporaryFileName(target.filename().string(), "XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // Created exclusively under a name no other file has: a link or a file planted under a
    // name of ours is never written through.
    const int fd = ::mkstemps(name.data(), 4); // the suffix ".tmp" stays
    if (fd < 0) {
        error = lastError();
        return false;
    }
    const std::string temporary(name.data());

    struct stat old {};
    const mode_t mode = ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : newFileMode();
    bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    if (!ok) {
        error = lastError();
    }
    if (::close(fd) != 0 && ok) {
        // Some file systems report a failed write only when the file is closed.
        error = lastError();
        ok = false;
    }
    if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) {
        error = lastError();
        ok = false;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename itself is durable only once the directory is on disk too.
    const int dirFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

} // namespace molverix::app
