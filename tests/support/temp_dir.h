// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A fresh directory under the system's temporary directory, removed with everything in it when
// the object goes out of scope. Each test that touches files makes its own.

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

namespace molverix::testing {

class TempDir {
public:
    TempDir() {
        std::random_device seed;
        const auto base = std::filesystem::temp_directory_path();
        for (;;) {
            m_path = base / ("molverix-test-" + std::to_string(seed()));
            std::error_code error;
            if (std::filesystem::create_directory(m_path, error)) {
                break;
            }
        }
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::string str() const { return m_path.string(); }
    std::string file(const std::string& name) const { return (m_path / name).string(); }

    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream out(m_path / name, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(m_path / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path m_path;
};

} // namespace molverix::testing
