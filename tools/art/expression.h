// Numbers in sheet sources: a decimal number or a small arithmetic expression
// without spaces, such as "16+4", "-3*2" or "(40-8)/2", so that positions can
// be written relative to a variable ("$x+12").
#pragma once

#include <string>

namespace art {

class Expression {
 public:
  static bool Evaluate(const std::string& text, double* value);

 private:
  explicit Expression(const std::string& text) : text_(text) {}
  bool Sum(double* v);
  bool Product(double* v);
  bool Factor(double* v);

  const std::string& text_;
  size_t pos_ = 0;
};

}  // namespace art
