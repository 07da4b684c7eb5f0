/*
 * Evaluates arithmetic by recursive descent: Sum calls Product, Product calls Factor, and Factor
 * returns to Sum for brackets. All three advance the shared pos_, and a false from any of them
 * ends the evaluation.
 */
#include "expression.h"

#include <cstdlib>

namespace art {

bool Expression::Evaluate(const std::string& text, double* value) {
  if (text.empty()) return false;
  Expression e(text);
  // Text left over after a valid sum is an error, so "3x" fails.
  return e.Sum(value) && e.pos_ == text.size();
}

bool Expression::Sum(double* v) {
  if (!Product(v)) return false;
  // Looping here groups from the left: "8-2-1" is 5.
  while (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) {
    const char op = text_[pos_++];
    double r;
    if (!Product(&r)) return false;
    *v = op == '+' ? *v + r : *v - r;
  }
  return true;
}

bool Expression::Product(double* v) {
  if (!Factor(v)) return false;
  while (pos_ < text_.size() && (text_[pos_] == '*' || text_[pos_] == '/' || text_[pos_] == '%')) {
    const char op = text_[pos_++];
    double r;
    if (!Factor(&r)) return false;
    if (op == '*') {
      *v *= r;
    } else {
      if (r == 0) return false;
      *v = op == '/' ? *v / r : static_cast<double>(static_cast<long>(*v) % static_cast<long>(r));
    }
  }
  return true;
}

bool Expression::Factor(double* v) {
  if (pos_ >= text_.size()) return false;
  if (text_[pos_] == '-') {
    ++pos_;
    if (!Factor(v)) return false;
    *v = -*v;
    return true;
  }
  if (text_[pos_] == '(') {
    ++pos_;
    if (!Sum(v) || pos_ >= text_.size() || text_[pos_] != ')') return false;
    ++pos_;
    return true;
  }
  // strtod stops at the first character that cannot continue the number: for "16+4" it takes 16
  // and leaves "+4" to Sum.
  const char* start = text_.c_str() + pos_;
  char* end = nullptr;
  *v = std::strtod(start, &end);
  if (end == start) return false;
  pos_ += static_cast<size_t>(end - start);
  return true;
}

}  // namespace art
