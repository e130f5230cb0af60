#include "board/text_utils.h"

#include "board/notation.h"

namespace com::brenod::quillmarch {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The white space of the regular expression class \s in the classic locale.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The index just past a run of digits starting at position, or position when there is none.
std::size_t skipDigits(const std::string& text, std::size_t position) {
    while (position < text.size() && isDigit(text[position])) {
        ++position;
    }
    return position;
}

// The position after an optional leading sign, '+' or '-'.
std::size_t afterSign(const std::string& text) {
    return !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
}

}  // namespace

std::vector<std::string> splitText(const std::string& text, const std::string& delimiter) {
    std::vector<std::string> pieces;
    if (delimiter.empty()) {
        // Searching for an empty delimiter would never advance.
        if (!text.empty()) {
            pieces.push_back(text);
        }
        return pieces;
    }
    std::size_t position = 0;
    while (position < text.size()) {
        const std::size_t found = text.find(delimiter, position);
        const std::size_t end = found == std::string::npos ? text.size() : found;
        if (end > position) {
            pieces.push_back(text.substr(position, end - position));
        }
        if (found == std::string::npos) {
            break;
        }
        position = found + delimiter.size();
    }
    return pieces;
}

bool isNumber(const std::string& text) {
    // Matches the whole text against -?\d+(\.\d+)? without building a regular expression.
    std::size_t position = (!text.empty() && text[0] == '-') ? 1 : 0;
    const std::size_t digitsEnd = skipDigits(text, position);
    if (digitsEnd == position) {
        return false;
    }
    position = digitsEnd;
    if (position == text.size()) {
        return true;
    }
    if (text[position] != '.') {
        return false;
    }
    const std::size_t fractionEnd = skipDigits(text, position + 1);
    return fractionEnd > position + 1 && fractionEnd == text.size();
}

bool isWholeNumber(const std::string& text) {
    const std::size_t start = afterSign(text);
    const std::size_t end = skipDigits(text, start);
    return end > start && end == text.size();
}

bool isDecimalFraction(const std::string& text) {
    const std::size_t start = afterSign(text);
    std::size_t position = skipDigits(text, start);
    bool digitSeen = position > start;
    if (position < text.size() && text[position] == '.') {
        const std::size_t fractionEnd = skipDigits(text, position + 1);
        digitSeen = digitSeen || fractionEnd > position + 1;
        position = fractionEnd;
    }
    return digitSeen && position == text.size();
}

std::vector<std::string> extractMoves(const std::string& text) {
    std::vector<std::string> moves;
    std::size_t position = 0;
    // Parts lie between runs of white space; an empty part (the text is empty or begins with
    // white space) ends the reading, as does the end of the text.
    while (position < text.size() && !isBlank(text[position])) {
        std::size_t end = position;
        while (end < text.size() && !isBlank(text[end])) {
            ++end;
        }
        std::string part = text.substr(position, end - position);
        if (part.find('.') != std::string::npos) {
            part.erase(0, 1);
        }
        if (isMoveText(part)) {
            moves.push_back(part);
        }
        while (end < text.size() && isBlank(text[end])) {
            ++end;
        }
        position = end;
    }
    for (std::string& move : moves) {
        const std::size_t bar = move.find('|');
        if (bar != std::string::npos) {
            move.erase(bar);
        }
    }
    return moves;
}

std::string escapeControlBytes(const std::string& text) {
    static constexpr char kHexDigits[] = "0123456789abcdef";
    std::string escaped;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            escaped += "\\x";
            escaped += kHexDigits[byte >> 4];
            escaped += kHexDigits[byte & 0x0f];
        } else {
            escaped += c;
        }
    }
    return escaped;
}

}  // namespace com::brenod::quillmarch
