// A strict JSON reader for tests of what the game writes (the trace): it
// accepts exactly one JSON value per text, RFC 8259 grammar, and strings
// that are valid UTF-8 with no raw control characters. It only checks; the
// tests read fields with their own helpers.
#pragma once

#include <cstddef>
#include <string>

// A recursive descent over one shared offset, at_. Each reader starts on the first byte of its
// item and moves past what it accepts; a false ends the whole check without backtracking, which
// leaves at_ at or near the fault for Valid to report.
class StrictJson {
 public:
  // True when text is one valid JSON value (surrounding whitespace allowed);
  // otherwise false, with the offset of the first fault in where.
  static bool Valid(const std::string& text, size_t* where = nullptr) {
    StrictJson reader(text);
    // The comma operator skips trailing whitespace before the end test: "1 2" stops at offset 2,
    // short of its size 3, and fails.
    bool ok = reader.Value() && (reader.SkipSpace(), reader.at_ == text.size());
    if (where) *where = reader.at_;
    return ok;
  }

 private:
  explicit StrictJson(const std::string& text) : text_(text) {}

  // Past the end this gives 0, which no rule accepts, so callers can look ahead without checking
  // bounds.
  unsigned char Peek(size_t ahead = 0) const {
    return at_ + ahead < text_.size() ? static_cast<unsigned char>(text_[at_ + ahead]) : 0;
  }
  void SkipSpace() {
    while (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r') ++at_;
  }
  bool Literal(const char* word) {
    const std::string w = word;
    if (text_.compare(at_, w.size(), w) != 0) return false;
    at_ += w.size();
    return true;
  }

  bool Value() {
    // Bounds the recursion. Scalars count as a level too: 63 arrays around a number pass, 64 fail.
    if (++depth_ > 64) return false;
    SkipSpace();
    bool ok = false;
    switch (Peek()) {
      case '{': ok = Object(); break;
      case '[': ok = Array(); break;
      case '"': ok = String(); break;
      case 't': ok = Literal("true"); break;
      case 'f': ok = Literal("false"); break;
      case 'n': ok = Literal("null"); break;
      default: ok = Number(); break;
    }
    --depth_;
    return ok;
  }

  bool Object() {
    ++at_;
    SkipSpace();
    if (Peek() == '}') return ++at_, true;
    for (;;) {
      SkipSpace();
      // After a comma the loop comes back here and insists on a key, so {"a":1,} fails at the
      // brace.
      if (Peek() != '"' || !String()) return false;
      SkipSpace();
      if (Peek() != ':') return false;
      ++at_;
      if (!Value()) return false;
      SkipSpace();
      if (Peek() == '}') return ++at_, true;
      if (Peek() != ',') return false;
      ++at_;
    }
  }

  bool Array() {
    ++at_;
    SkipSpace();
    if (Peek() == ']') return ++at_, true;
    for (;;) {
      if (!Value()) return false;
      SkipSpace();
      if (Peek() == ']') return ++at_, true;
      if (Peek() != ',') return false;
      ++at_;
    }
  }

  bool Digits() {
    if (Peek() < '0' || Peek() > '9') return false;
    while (Peek() >= '0' && Peek() <= '9') ++at_;
    return true;
  }

  bool Number() {
    if (Peek() == '-') ++at_;
    // A leading zero ends the integer part: for "01" this accepts the 0, and the caller then fails
    // on the 1.
    if (Peek() == '0') {
      ++at_;
    } else if (!Digits()) {
      return false;
    }
    if (Peek() == '.') {
      ++at_;
      if (!Digits()) return false;
    }
    if (Peek() == 'e' || Peek() == 'E') {
      ++at_;
      if (Peek() == '+' || Peek() == '-') ++at_;
      if (!Digits()) return false;
    }
    return true;
  }

  static bool Hex(unsigned char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

  bool String() {
    ++at_;
    for (;;) {
      const unsigned char c = Peek();
      if (at_ >= text_.size() || c < 0x20) return false;
      if (c == '"') return ++at_, true;
      if (c == '\\') {
        const unsigned char e = Peek(1);
        if (e == 'u') {
          for (size_t i = 2; i < 6; ++i)
            if (!Hex(Peek(i))) return false;
          // Backslash, u and four hex digits; at_ moves only once all four have passed.
          at_ += 6;
        } else if (e == '"' || e == '\\' || e == '/' || e == 'b' || e == 'f' || e == 'n' || e == 'r' || e == 't') {
          at_ += 2;
        } else {
          return false;
        }
      } else if (c < 0x80) {
        ++at_;
      } else if (!Utf8()) {
        return false;
      }
    }
  }

  // One well-formed UTF-8 sequence (no overlong forms, no surrogates, at
  // most U+10FFFF).
  bool Utf8() {
    const unsigned char lead = Peek();
    size_t length = 0;
    // Limits for the second byte alone, narrowed below for four leads. ED A0 80, a surrogate,
    // fails because A0 is above 9F.
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    // A sequence cut short by the end of the text fails too, as Peek's 0 is below low.
    if (Peek(1) < low || Peek(1) > high) return false;
    for (size_t i = 2; i < length; ++i)
      if (Peek(i) < 0x80 || Peek(i) > 0xBF) return false;
    at_ += length;
    return true;
  }

  // A reference, so the text must outlive the reader; Valid finishes with it inside one call.
  const std::string& text_;
  size_t at_ = 0;
  int depth_ = 0;
};
