// What saving a file whole takes of the operating system: flushing it to
// the disk, putting it in place of the old one, and telling whether the
// process that left a temporary file behind is still running. POSIX
// systems and Windows each do these their own way.
#pragma once

#include <cstdio>
#include <string>

namespace platform {

// Flushes what was written to file to the disk itself. Whether it did.
bool SyncFile(std::FILE* file);
// Makes a rename in path's folder survive a power cut (POSIX: the folder is
// synced; Windows: ReplaceFileWith already wrote through). Failing quietly:
// the system writes the folder in time anyway.
void SyncFolderOf(const std::string& path);
// Puts from in the place of to, replacing any file there in one step.
bool ReplaceFileWith(const std::string& from, const std::string& to);
// This process's id, and whether a process of that id has ended.
long ProcessId();
bool ProcessGone(long pid);
// Whether path starts at a root: "/x" everywhere, and on Windows also
// "C:\x", "C:/x" and "\\server\share".
bool IsAbsolutePath(const std::string& path);

}  // namespace platform
