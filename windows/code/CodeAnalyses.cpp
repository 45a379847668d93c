/*
 * Registers the report pages of three analyses in one call, so that callers need not know the
 * separate controllers.
 */
#include "windows/code/CodeAnalyses.h"

#include "windows/code/ConstantAnalysisController.h"
#include "windows/code/FindDuplicatesController.h"
#include "windows/code/StringAnalyzer.h"

namespace codrovan::CodeAnalyses {

void RegisterPages() {
    ConstantAnalysisReports::RegisterPages();
    StringLiterals::RegisterPages();
    DuplicateCodeReports::RegisterPages();
}

}  // namespace codrovan::CodeAnalyses
