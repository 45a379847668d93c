#pragma once
// What conditional compilation needs of the constant-expression evaluator: a value, and the
// evaluation of one expression whose names come back to the caller for their values.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace codrovan {

// The value of a constant expression: Empty, a Boolean, a number, a string or an error value.
struct ConstantValue {
    enum class Type { Empty, Boolean, Number, String, Error };

    Type type = Type::Empty;
    bool boolean = false;
    double number = 0;
    std::u16string text;
    int32_t errorCode = 0;

    static ConstantValue Bool(bool value) { return {Type::Boolean, value, 0, {}, 0}; }
    static ConstantValue Number(double value) { return {Type::Number, false, value, {}, 0}; }
    static ConstantValue String(std::u16string value) {
        return {Type::String, false, 0, std::move(value), 0};
    }
    static ConstantValue Error(int32_t code) { return {Type::Error, false, 0, {}, code}; }

    bool IsError() const { return type == Type::Error; }
};

// The value written as a VB literal: True/False, numbers, strings in quotes with doubled quotes,
// Empty.
std::u16string ToVBLiteral(const ConstantValue& value);
// The value as CStr gives it (empty for Empty).
std::u16string ToText(const ConstantValue& value);
// True when the value of a condition selects its branch: the value equals True, or the numeric
// value of its text is not 0.
bool IsTrueCondition(const ConstantValue& value);

class ConstantEvaluator {
  public:
    // Answers the value of a name the expression uses; an error value fails the evaluation.
    using Substitute = std::function<ConstantValue(std::u16string_view name)>;

    virtual ~ConstantEvaluator() = default;
    // The value of a constant expression in VB syntax with the literal rules of the VB version; an
    // error value when the expression is empty, cannot be parsed or a name cannot be resolved.
    virtual ConstantValue Evaluate(std::u16string_view expression, int32_t vbVersion,
                                   const Substitute& substitute) = 0;
};

}  // namespace codrovan
