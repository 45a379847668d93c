// The comment manuals: the comment blocks of the documented files, .NET modules and procedures,
// written through the comment reader and writers as the source-document walk reaches them.
#include "reports/documentation/CommentManual.h"
#include "reports/documentation/Tomesmith.h"

namespace codrovan {

void Tomesmith::WriteFormattedComments(int32_t kind, int32_t nr) {
    CommentManual manual(options_.AllowHTMLInComments);
    manual.ProcedureHeading = [this](int32_t procNr) { WriteProcedureHeading(procNr); };
    manual.WriteFormattedComments(kind, nr);
}

void Tomesmith::WritePlainComments(int32_t kind, int32_t nr) {
    CommentManual manual(options_.AllowHTMLInComments);
    manual.ProcedureHeading = [this](int32_t procNr) { WriteProcedureHeading(procNr); };
    manual.WritePlainComments(kind, nr);
}

}  // namespace codrovan
