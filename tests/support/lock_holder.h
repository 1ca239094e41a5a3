// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Another program that holds a table file locked: a child process opens the file with SQLite,
// takes an exclusive lock and keeps it until `release` (or the destructor) lets it go. A lock
// held by another process is what a user meets when a second copy of the program, or a database
// tool, has the table open in a write transaction.

#include <SQLiteCpp/Database.h>

#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace molverix::testing {

class LockHolder {
public:
    explicit LockHolder(const std::string& path) {
        int ready[2];
        int release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0) {
            return;
        }
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            try {
                SQLite::Database db(path, SQLite::OPEN_READWRITE);
                db.exec("BEGIN EXCLUSIVE");
                char byte = 1;
                static_cast<void>(::write(ready[1], &byte, 1));
                static_cast<void>(::read(release[0], &byte, 1)); // until the parent lets go
                db.exec("ROLLBACK");
            } catch (...) {
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        char byte = 0;
        m_locked = ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        m_release = release[1];
    }
    ~LockHolder() { release(); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    bool locked() const { return m_locked; }
    void release() {
        if (m_release >= 0) {
            ::close(m_release);
            m_release = -1;
            ::waitpid(m_pid, nullptr, 0);
        }
    }

private:
    pid_t m_pid = -1;
    int m_release = -1;
    bool m_locked = false;
};

} // namespace molverix::testing
