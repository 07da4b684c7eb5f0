// The data archives' password, the setting archive_key in kavun.ini (in
// the settings folder): "archive_key = KEY" on a line of its own, in any
// section. No line, or no file: the archives have no password.
#pragma once

#include <string>

// The key in the text of a kavun.ini.
std::string ParseArchiveKey(const std::string& text);
// The key in the file at path ("" when there is none).
std::string ReadArchiveKey(const std::string& path);
