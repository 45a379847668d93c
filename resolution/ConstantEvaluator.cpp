#include "resolution/ConstantEvaluator.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace codrovan {

namespace {

std::u16string NumberText(double value) {
    char buffer[64];
    std::to_chars_result result;
    if (std::nearbyint(value) == value && std::fabs(value) < 1e15)
        result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(value));
    else
        result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::u16string(buffer, result.ptr);
}

// The numeric value of the leading number of a text, as Val reads it: blanks skipped, decimal with
// an optional sign, fraction and exponent, or &H / &O; 0 when the text does not begin with one.
double Val(std::u16string_view text) {
    std::string ascii;
    for (char16_t c : text) {
        if (c == u' ') continue;
        if (c > 127) break;
        ascii += static_cast<char>(c);
    }
    if (ascii.size() > 2 && ascii[0] == '&' &&
        (ascii[1] == 'H' || ascii[1] == 'h' || ascii[1] == 'O' || ascii[1] == 'o'))
        return static_cast<double>(
            std::strtoll(ascii.c_str() + 2, nullptr, (ascii[1] == 'H' || ascii[1] == 'h') ? 16 : 8));
    size_t end = 0;
    if (end < ascii.size() && (ascii[end] == '+' || ascii[end] == '-')) ++end;
    while (end < ascii.size() && (std::isdigit(static_cast<unsigned char>(ascii[end])) || ascii[end] == '.'))
        ++end;
    if (end < ascii.size() && (ascii[end] == 'e' || ascii[end] == 'E')) {
        size_t exponent = end + 1;
        if (exponent < ascii.size() && (ascii[exponent] == '+' || ascii[exponent] == '-')) ++exponent;
        if (exponent < ascii.size() && std::isdigit(static_cast<unsigned char>(ascii[exponent]))) {
            end = exponent;
            while (end < ascii.size() && std::isdigit(static_cast<unsigned char>(ascii[end]))) ++end;
        }
    }
    return std::strtod(ascii.substr(0, end).c_str(), nullptr);
}

bool EqualsTrueText(std::u16string_view text) {
    if (text.size() != 4) return false;
    const char16_t* word = u"true";
    for (size_t i = 0; i < 4; ++i) {
        char16_t c = text[i];
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
        if (c != word[i]) return false;
    }
    return true;
}

}  // namespace

std::u16string ToText(const ConstantValue& value) {
    switch (value.type) {
        case ConstantValue::Type::Empty:
            return u"";
        case ConstantValue::Type::Boolean:
            return value.boolean ? u"True" : u"False";
        case ConstantValue::Type::Number:
            return NumberText(value.number);
        case ConstantValue::Type::String:
            return value.text;
        case ConstantValue::Type::Error:
            return u"Error " + NumberText(value.errorCode);
    }
    return u"";
}

std::u16string ToVBLiteral(const ConstantValue& value) {
    switch (value.type) {
        case ConstantValue::Type::Empty:
            return u"Empty";
        case ConstantValue::Type::String: {
            std::u16string literal = u"\"";
            for (char16_t c : value.text) {
                literal += c;
                if (c == u'"') literal += c;
            }
            return literal + u"\"";
        }
        default:
            return ToText(value);
    }
}

bool IsTrueCondition(const ConstantValue& value) {
    switch (value.type) {
        case ConstantValue::Type::Boolean:
            return value.boolean;
        case ConstantValue::Type::Number:
            return value.number != 0;
        case ConstantValue::Type::String:
            return EqualsTrueText(value.text) || Val(value.text) != 0;
        default:
            return false;
    }
}

}  // namespace codrovan
