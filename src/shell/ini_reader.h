// The reader of the players' "key = value" settings file (kavun.ini).
//
// The file's rules, which players' files already rely on:
//   - a UTF-8 byte order mark at the very start is skipped;
//   - spaces around keys and values are dropped (a section name is kept
//     as written between its brackets);
//   - a line starting with ";" or "#" is a comment, and so is the rest of a
//     line from a ";" that follows a space;
//   - "[name]" starts a section (names longer than 49 bytes are cut to 49);
//   - "key = value" or "key: value" gives an entry; an indented line right
//     after an entry continues it, as one more entry with the same key
//     (such a line keeps a ";" comment as part of its value);
//   - reading stops at a zero byte;
//   - a line is read in pieces of at most 199 bytes, so a longer line is
//     taken as several lines.
// A line that is none of these is counted as bad and skipped.
#pragma once

#include <functional>
#include <string>

// Called for every entry with its section ("" before the first), key and value.
using IniEntryHandler =
    std::function<void(const std::string& section, const std::string& key, const std::string& value)>;

// Reads text, calling take for each entry in order. Returns the number of
// the first bad line (1 for the first line), or 0 when all were good.
int ReadIni(const std::string& text, const IniEntryHandler& take);
