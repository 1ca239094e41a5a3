#pragma once

// Replacing a small file so that a crash or power loss leaves either the old or the new content,
// never a mix or an empty file.

#include <string>
#include <string_view>

namespace molverix::app {

// Writes `bytes` to a new file beside `path` (a unique temporary name in the same directory),
// syncs it to disk, gives it the permissions of the file it replaces (new files get the usual
// 0666 less the umask), renames it over `path` and syncs the directory. When `path` is a
// symbolic link, the file it points to is replaced and the link stays. Returns false, leaving
// the old file untouched and no temporary file behind, when any step fails.
bool WriteFileAtomically(const std::string& path, std::string_view bytes);

} // namespace molverix::app
