/*
 * Passes each character written to a DebugStream to the debugger output as a one-character string.
 */
#include "shell/debug_stream.h"

#include "platform/platform.h"

DebugStreambuf::int_type DebugStreambuf::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return c;
  text_[0] = traits_type::to_char_type(c);
  platform::DebugOutput(text_);
  return c;
}

// The base is built before buffer_ exists, so it starts without a buffer; rdbuf then attaches it
// and clears the error state that a null buffer sets.
DebugStream::DebugStream() : std::ostream(nullptr) { rdbuf(&buffer_); }
