/*
 * Reads the metafile's description and drops one closing pair of NULs; a text that is then a
 * single NUL counts as empty.
 */
#include "toolkit/drawing/EMFDescription.h"

namespace codrovan::EMFDescription {

std::u16string GetEMFDescription(const EnhMetafileHandle& hEMF) {
    if (!hEMF) return {};
    std::u16string text = hEMF->Header().description;
    if (text.empty()) return {};
    if (text.size() >= 2 && text[text.size() - 1] == u'\0' && text[text.size() - 2] == u'\0') {
        text.resize(text.size() - 2);
    }
    if (text.size() == 1 && text[0] == u'\0') return {};
    return text;
}

}  // namespace codrovan::EMFDescription
