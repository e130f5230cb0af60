#pragma once

#include <string>

namespace com::brenod::quillmarch {

// Checked conversions for every number that comes from input text. They accept what std::stoi
// and std::stod accept (leading white space, a sign, trailing text ignored) but report failure
// as std::runtime_error, so callers catch one exception type.

// Throws std::runtime_error("invalid stoi argument") or ("stoi argument out of range").
int textToInt(const std::string& text);

// Throws std::runtime_error("invalid stod argument") or ("stod argument out of range").
double textToDouble(const std::string& text);

// The strict forms, for numbers that make up a whole field (a command-line argument, a field of
// a test-suite line): the text is the number and nothing else, so "2abc", "2.5" and "1e3" are
// refused instead of read as 2, 2 and 1. Failures throw the same texts as the forms above.

// A whole decimal number: an optional sign ('+' or '-') and one or more digits; no white
// space, point or exponent.
int wholeTextToInt(const std::string& text);

// A decimal fraction: an optional sign, digits with at most one point and at least one digit
// ("0.5", ".5", "3"); no white space, exponent, hexadecimal form, "inf" or "nan".
double wholeTextToDouble(const std::string& text);

}  // namespace com::brenod::quillmarch
