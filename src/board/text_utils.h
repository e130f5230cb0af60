#pragma once

#include <string>
#include <vector>

namespace com::brenod::quillmarch {

// Cuts a text at every occurrence of the delimiter and returns the non-empty pieces in order;
// "  a  b " with " " gives "a", "b". An empty delimiter gives the whole text as one piece
// (nothing for an empty text).
std::vector<std::string> splitText(const std::string& text, const std::string& delimiter);

// True exactly when the whole text is a decimal number: an optional minus sign, digits, and
// optionally a point followed by digits ("5000", "-3", "2.75"; not "+3", "3.", ".5", "1e3").
bool isNumber(const std::string& text);

// The stricter shapes of a number that makes up a whole field. isWholeNumber: an optional sign
// ('+' or '-') and one or more digits. isDecimalFraction: an optional sign, digits with at most
// one point and at least one digit ("0.5", ".5", "3."). Neither allows white space, an
// exponent, a hexadecimal form, "inf" or "nan".
bool isWholeNumber(const std::string& text);
bool isDecimalFraction(const std::string& text);

// The move texts of a line or game text, in order. The text is cut at white space; reading
// stops at the first empty part, so a text beginning with white space yields nothing. A part
// holding "." loses its first character (move numbers such as "1."), and each result is cut
// before its first "|".
std::vector<std::string> extractMoves(const std::string& text);

// The text with every control byte (below 0x20, and 0x7f) written as \xHH, so that a message
// quoting input stays one printable line on the terminal and in a log: "e7\x01e5".
std::string escapeControlBytes(const std::string& text);

}  // namespace com::brenod::quillmarch
