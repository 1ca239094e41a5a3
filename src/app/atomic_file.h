// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Replacing a small file so that a crash or power loss leaves either the old or the new content,
// never a mix or an empty file.
//
// Every writer of ours names its temporary file ".NAME.PID.TAG.tmp" beside the file NAME it
// replaces (PID: the writing process, TAG: letters and digits). A writer killed half-way leaves
// that file behind; the next write of the same file removes it once no process with that id
// runs, together with the journal files SQLite keeps beside it. No other file is touched.

#include <string>
#include <string_view>
#include <system_error>

namespace molverix::app {

// Writes `bytes` to a new file beside `path` (a unique temporary name in the same directory),
// syncs it to disk, gives it the permissions of the file it replaces (new files get the usual
// 0666 less the umask), renames it over `path` and syncs the directory. When `path` is a
// symbolic link, the file it points to is replaced and the link stays. Stale temporary files of
// earlier writers of the same file are removed first. Returns false, leaving the old file
// untouched and no temporary file behind, when any step fails.
bool writeFileAtomically(const std::string& path, std::string_view bytes);
// The same; when it fails, `error` is the system's error of the step that failed (no space left
// on the device, a file too large for this process, no permission to create a file in the
// directory, ...). Cleared on success.
bool writeFileAtomically(const std::string& path, std::string_view bytes, std::error_code& error);

// Whether the permission bits, as they apply to this user, and the access rules let this process
// write the existing file at `path`; false for a file that is not there. The bits count for the
// superuser too, who could write anything: a file made read-only, or another user's file, is
// not ours to change.
bool mayWriteFile(const std::string& path);

// The name (without directory) of a temporary file for `fileName` written by this process:
// ".FILENAME.PID.TAG.tmp". `tag` is letters and digits, 1 to 16 of them.
std::string temporaryFileName(std::string_view fileName, std::string_view tag);

// Whether `name` is the name of one of our temporary files for `fileName` (or of the journal,
// "-journal", "-wal" or "-shm", SQLite keeps beside it); `pid` is the writer's process id.
bool isTemporaryFileOf(std::string_view name, std::string_view fileName, long& pid);

// Removes, from the directory of `path`, the regular files that `isTemporaryFileOf` the file
// name of `path` and whose writing process is gone (never this process's own). Returns how many
// were removed.
int removeStaleTemporaryFiles(const std::string& path);

} // namespace molverix::app
