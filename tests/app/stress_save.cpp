// SPDX-License-Identifier: GPL-3.0-or-later

// Crash safety of the two files the program rewrites: the worksheet table CONFIG.DB and the INI
// file molverix.INI.
//
//   stress_save N [DIR]
//
// Starts N child processes one after another. Each saves the worksheet (`ConfigTable::write`,
// all sixteen line records in one transaction) and rewrites the report-font keys of the INI file
// (`IniFile::writeKeys`) in a loop, one generation number after another, telling the parent over
// a pipe when it begins and when it has finished each write. The parent kills each child with
// SIGKILL after a random time and then checks:
//   - CONFIG.DB opens, and all sixteen records hold one and the same generation: the last one
//     finished or the one being written when the kill came (old or new content, never a mix);
//   - molverix.INI is byte for byte the file of such a generation, its other lines unchanged;
//   - no temporary file of ours is left beyond the one the next write removes: a leftover
//     belongs to the last killed child, or to an earlier one when no child since has finished
//     a write of that file.
// Prints the figures and exits 0 when every check held, 1 otherwise. DIR (default: a fresh
// temporary folder, removed at the end) holds the two files.

#include "app/atomic_file.h"
#include "app/ini_file.h"
#include "app/tables.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace molverix::app;

constexpr const char* kIni = "molverix.INI";

// The INI file as generation `g` leaves it: the written keys in place, every other line as the
// user wrote it (a comment in Windows-1251 among them).
std::string iniText(long g) {
    return "; settings of the program\r\n"
           "; \xD8\xF0\xE8\xF4\xF2\r\n" // "Шрифт" in Windows-1251
           "[config]\r\n"
           "DBPATH=/home/user/tables\r\n"
           "PRINTFONTSIZE=" +
           std::to_string(g) +
           "\r\n"
           "PRINTFONTNAME=Font " +
           std::to_string(g) + " " + std::string(2000, 'x') +
           "\r\n"
           "[other]\r\n"
           "x=1\r\n";
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void tell(int fd, const std::string& line) {
    const std::string text = line + "\n";
    if (::write(fd, text.data(), text.size()) < 0) {
        ::_exit(3);
    }
}

// The child: saves generation after generation until it is killed.
int runChild(const std::string& dir, int fd, long first) {
    ConfigTable config = ConfigTable::open(dir);
    const std::string ini = (fs::path(dir) / kIni).string();
    tell(fd, "ready");
    for (long g = first;; ++g) {
        std::vector<ConfigWrite> writes;
        for (int line = 1; line <= kWorksheetLines; ++line) {
            ConfigWrite w;
            w.number = line;
            w.coefficient = std::to_string(g);
            w.compound = "Compound " + std::to_string(g) + " of line " + std::to_string(line);
            w.mass = std::to_string(g * line);
            w.lastLine = static_cast<int>(g % 17);
            writes.push_back(w);
        }
        tell(fd, "C begin " + std::to_string(g));
        config.write(writes);
        tell(fd, "C done " + std::to_string(g));
        tell(fd, "I begin " + std::to_string(g));
        if (!IniFile::writeKeys(
                ini, "config",
                {{"PRINTFONTSIZE", std::to_string(g)},
                 {"PRINTFONTNAME", "Font " + std::to_string(g) + " " + std::string(2000, 'x')}})) {
            return 2;
        }
        tell(fd, "I done " + std::to_string(g));
    }
}

struct Progress {
    long begun = -1; // generation begun last (-1: none)
    long done = -1;  // generation finished last
};

struct ChildReport {
    Progress config;
    Progress ini;
    bool ready = false;
};

ChildReport readReport(int fd) {
    ChildReport report;
    std::string all;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        all.append(buffer, static_cast<std::size_t>(got));
    }
    std::istringstream lines(all);
    std::string kind;
    while (lines >> kind) {
        if (kind == "ready") {
            report.ready = true;
            continue;
        }
        std::string what;
        long g = 0;
        lines >> what >> g;
        Progress& p = kind == "C" ? report.config : report.ini;
        (what == "begin" ? p.begun : p.done) = g;
    }
    return report;
}

// The generations the file may hold after a kill: the last finished (by this child, or `known`
// from before it), and the one begun after it.
std::set<long> allowed(const Progress& p, long known) {
    std::set<long> set{p.done >= 0 ? p.done : known};
    if (p.begun > p.done) {
        set.insert(p.begun);
    }
    return set;
}

std::string describe(const std::set<long>& set) {
    std::string text;
    for (const long g : set) {
        text += (text.empty() ? "" : " or ") + std::to_string(g);
    }
    return text;
}

// The generation all sixteen records hold; -2 when they differ, -3 when the table failed.
long configGeneration(const std::string& dir) {
    try {
        const ConfigTable config = ConfigTable::open(dir);
        long generation = -1;
        for (int line = 1; line <= kWorksheetLines; ++line) {
            const auto record = config.read(line);
            if (!record) {
                return -3;
            }
            const long g = record->coefficient.empty() ? 0 : std::stol(record->coefficient);
            if (record->compound != (g == 0 ? std::string()
                                            : "Compound " + std::to_string(g) + " of line " +
                                                  std::to_string(line)) ||
                (line > 1 && g != generation)) {
                return -2;
            }
            generation = g;
        }
        return generation;
    } catch (const std::exception&) {
        return -3;
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 5 && std::string(argv[1]) == "--child") {
        return runChild(argv[2], std::atoi(argv[3]), std::atol(argv[4]));
    }
    if (argc < 2) {
        std::cerr << "usage: stress_save N [DIR]\n";
        return 64;
    }
    const long kills = std::atol(argv[1]);
    fs::path dir;
    bool ownDir = false;
    if (argc >= 3) {
        dir = argv[2];
        fs::create_directories(dir);
    } else {
        dir = fs::temp_directory_path() / ("molverix-stress-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        ownDir = true;
    }
    ConfigTable::create((dir / ConfigTable::kFileName).string());
    { std::ofstream(dir / kIni, std::ios::binary) << iniText(0); }

    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> delayUs(0, 40000);
    long knownConfig = 0;
    long knownIni = 0;
    long next = 1;
    long failures = 0;
    long configMidWrite = 0; // kills that came while a table write was under way
    long iniMidWrite = 0;
    long leftovers = 0; // temporary files found after a kill
    std::size_t mostLeftovers = 0;
    std::vector<pid_t> pids;
    std::vector<bool> finishedIni; // the child finished at least one INI write
    const auto start = std::chrono::steady_clock::now();

    for (long kill = 0; kill < kills; ++kill) {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) {
            return 1;
        }
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipeFds[0]);
            const std::string fd = std::to_string(pipeFds[1]);
            const std::string first = std::to_string(next);
            ::execl("/proc/self/exe", argv[0], "--child", dir.c_str(), fd.c_str(), first.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(pipeFds[1]);
        // Wait until the child has opened the table, then let it run for a random time.
        char ready[6] = {};
        std::size_t got = 0;
        while (got < sizeof ready) {
            const ssize_t n = ::read(pipeFds[0], ready + got, sizeof ready - got);
            if (n <= 0) {
                break;
            }
            got += static_cast<std::size_t>(n);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ChildReport report = readReport(pipeFds[0]);
        ::close(pipeFds[0]);
        report.ready = got == sizeof ready;
        if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) || !report.ready) {
            std::cerr << "kill " << kill << ": the child ended by itself (status " << status
                      << ")\n";
            ++failures;
        }
        pids.push_back(child);
        finishedIni.push_back(report.ini.done >= 0);
        configMidWrite += report.config.begun > report.config.done ? 1 : 0;
        iniMidWrite += report.ini.begun > report.ini.done ? 1 : 0;

        const std::set<long> configAllowed = allowed(report.config, knownConfig);
        const long config = configGeneration(dir.string());
        if (configAllowed.count(config) == 0) {
            std::cerr << "kill " << kill << ": CONFIG.DB holds generation " << config
                      << ", expected " << describe(configAllowed) << "\n";
            ++failures;
        } else {
            knownConfig = config;
        }

        const std::set<long> iniAllowed = allowed(report.ini, knownIni);
        const std::string text = readFile(dir / kIni);
        long iniGeneration = -1;
        for (const long g : iniAllowed) {
            if (text == iniText(g)) {
                iniGeneration = g;
            }
        }
        if (iniGeneration < 0) {
            std::cerr << "kill " << kill << ": molverix.INI is not the file of generation "
                      << describe(iniAllowed) << " (" << text.size() << " bytes)\n";
            ++failures;
        } else {
            knownIni = iniGeneration;
        }

        // Leftovers may belong to the children since the last one that finished an INI write.
        std::set<pid_t> mayLeave;
        for (std::size_t c = pids.size(); c-- > 0;) {
            mayLeave.insert(pids[c]);
            if (finishedIni[c]) {
                break; // its write removed every older one
            }
        }
        std::size_t found = 0;
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            long pid = 0;
            if (isTemporaryFileOf(name, kIni, pid) ||
                isTemporaryFileOf(name, ConfigTable::kFileName, pid)) {
                ++found;
                if (mayLeave.count(static_cast<pid_t>(pid)) == 0) {
                    std::cerr << "kill " << kill << ": stale temporary file " << name << "\n";
                    ++failures;
                }
            }
        }
        leftovers += static_cast<long>(found);
        mostLeftovers = std::max(mostLeftovers, found);
        next = std::max({report.config.begun, report.ini.begun, next - 1}) + 1;
    }

    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "stress_save: " << kills << " kills in " << seconds << " s; " << (next - 1)
              << " generations begun; kills during a table write: " << configMidWrite
              << ", during an INI write: " << iniMidWrite
              << "; temporary files found after a kill: " << leftovers << " in all, at most "
              << mostLeftovers << " at once; failed checks: " << failures << "\n";
    if (ownDir) {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    return failures == 0 ? 0 : 1;
}
