// An output stream onto the debugger output: developer diagnostics such as a
// script state's stack dump, never shown to the player. Construct one where a
// report is written and let it go at the end of the report.
#pragma once

#include <ostream>
#include <streambuf>

// Unbuffered: every character goes straight to the debugger output.
class DebugStreambuf : public std::streambuf {
 public:
  ~DebugStreambuf() override = default;

 protected:
  int_type overflow(int_type c) override;

 private:
  char text_[2] = {0, 0};
};

class DebugStream : public std::ostream {
 public:
  DebugStream();
  ~DebugStream() override = default;

 private:
  DebugStreambuf buffer_;
};
