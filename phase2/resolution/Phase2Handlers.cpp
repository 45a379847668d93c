// The routines of the statement kinds that the keyword and token dispatch of phase 2 hands on.
#include "phase2/resolution/Phase2.h"
#include "phase2/resolution/Phase2Flow.h"
#include "vbruntime/TextView.h"

namespace codrovan {
namespace {

// The keywords of the object creation statement handler (CreateObject is the third).
constexpr int32_t kGetObjectKeyword = 301, kCreateInstanceKeyword = 302;
// The keyword number of Iterator in the phase-2 keyword table.
constexpr int32_t kIteratorKeyword = 85;

}  // namespace

void Phase2::HandleStatement(StatementHandler handler, int32_t keyword) {
    services_.StatementReached(handler, *this, keyword);
    if (Phase2Flow(services_).Handle(handler, *this, keyword)) return;
    switch (handler) {
        case StatementHandler::OpenParenthesis:
            OpenArgumentList();
            break;
        case StatementHandler::CloseParenthesis:
            CloseArgumentList();
            break;
        case StatementHandler::NextArgument:
            NextArgument();
            break;
        case StatementHandler::ObjectCreation:
            if (keyword == kGetObjectKeyword)
                CheckGetObject();
            else
                CheckCreateObject(keyword == kCreateInstanceKeyword);
            break;
        case StatementHandler::BuiltInCall:
            // The pointer functions and IsNothing are functions: their arguments come in
            // parentheses; the file statements take theirs without.
            BeginBuiltinCall(-keyword, keyword == 46 || keyword == 80);
            break;
        case StatementHandler::CollectionInitializer:
            ReferenceCollectionInitializer();
            break;
        case StatementHandler::Lambda:
            // Only a keyword followed by its parameter list starts a lambda, as phase 1 reads
            // lambdas: "Function Area() As Double" declares a procedure.
            if (keyword == kIteratorKeyword) {
                // Iterator Function(...): one lambda, whose Function is no second one.
                const std::u16string_view rest = TextView::LTrim(LineText);
                if (rest.starts_with(u"function") && EnterLambda(LineNr, keyword)) LineText = rest.substr(8);
            } else if (NextChar() == u'(') {
                EnterLambda(LineNr, keyword);
            }
            break;
        case StatementHandler::With:
            // With right after New: an object initializer (a With statement is the flow's).
            OpenObjectInitializer();
            break;
        case StatementHandler::CloseObjectInitializer:
            CloseObjectInitializer();
            break;
        default:
            break;
    }
}

}  // namespace codrovan
