#pragma once
// The report pages of the code analyses: "ConstantDuplicates", "StringLiteralAnalysis",
// "StringLiteralList" and "DuplicateCode".
namespace codrovan::CodeAnalyses {
void RegisterPages();
}  // namespace codrovan::CodeAnalyses
