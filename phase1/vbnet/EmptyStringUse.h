#pragma once
// How a statement of a procedure body uses the empty string literal "": compared with it (where a
// test of the length is faster) or assigned it. One pass over the line in place of five
// backtracking patterns: the line is asked for every statement that holds a doubled quote.
#include <string_view>

namespace codrovan::EmptyStringUse {

enum class Use {
    None,
    Comparison,  // `<> ""`, or `= ""` ending a While, an Until or an If's condition
    Assignment,  // any other `= ""`
};

// lc is the statement in lower case. The answer is that of these patterns (case ignored, "\s"
// an ASCII blank, "." no CR or LF): a comparison for `<>\s*""(\s|$)`, `^.*while .*= *""$`,
// `^.*if .*= *"" then.*$` or `^.*until .*= *""$`; else an assignment for `=\s*""(\s|$)`.
Use Classify(std::u16string_view lc);

}  // namespace codrovan::EmptyStringUse
