// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/working_folder.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace molverix::app {
namespace {

using molverix::testing::TempDir;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            m_old = old;
            m_had = true;
        }
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        if (m_had) {
            setenv(m_name, m_old.c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }

private:
    const char* m_name;
    std::string m_old;
    bool m_had = false;
};

TEST(WorkingFolderTest, UserFolderFollowsTheEnvironment) {
    ScopedEnvironment home("HOME", "/home/chemist");
    {
        ScopedEnvironment own("MOLVERIX_HOME", "/srv/lab");
        EXPECT_EQ(userWorkingFolder(), "/srv/lab");
    }
    ScopedEnvironment own("MOLVERIX_HOME", nullptr);
    {
        ScopedEnvironment data("XDG_DATA_HOME", "/data");
        EXPECT_EQ(userWorkingFolder(), "/data/molverix");
    }
    ScopedEnvironment data("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(userWorkingFolder(), "/home/chemist/.local/share/molverix");
}

TEST(WorkingFolderTest, DeliveredTablesAreCopiedOnlyIntoAFolderWithoutTables) {
    TempDir delivered;
    for (const char* name : {"MENDELEV.DB", "OUR.DB", "CONFIG.DB"}) {
        delivered.write(name, std::string("delivered ") + name);
    }
    TempDir root;
    const std::string fresh = root.file("a/b/molverix");
    EXPECT_EQ(prepareWorkingFolder(fresh, delivered.str()), "");
    EXPECT_EQ(delivered.read("OUR.DB"), "delivered OUR.DB");
    std::ifstream copied(fresh + "/OUR.DB");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copied), {}), "delivered OUR.DB");
    EXPECT_TRUE(std::filesystem::exists(fresh + "/CONFIG.DB"));

    // A folder with a table of the user's own is left alone, even with the others missing.
    TempDir own;
    own.write("OUR.DB", "mine");
    EXPECT_EQ(prepareWorkingFolder(own.str(), delivered.str()), "");
    EXPECT_EQ(own.read("OUR.DB"), "mine");
    EXPECT_FALSE(std::filesystem::exists(own.file("MENDELEV.DB")));

    // Nothing to copy from: the reason names the table; no half-copied file is left.
    TempDir empty;
    const std::string target = root.file("other");
    const std::string problem = prepareWorkingFolder(target, empty.str());
    EXPECT_NE(problem.find("MENDELEV.DB"), std::string::npos) << problem;
    EXPECT_TRUE(std::filesystem::is_empty(target));
    // A folder that cannot be made.
    root.write("file", "x");
    EXPECT_NE(prepareWorkingFolder(root.file("file/sub"), delivered.str()), "");
}

} // namespace
} // namespace molverix::app
