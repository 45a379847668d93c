/*
 * Saves a document by patching its source text instead of serializing the tree. WriteFile adjusts
 * the declaration, lets CollectChanges gather a replacement for each changed node, and has
 * ApplyReplacements splice these into text_ before the file is saved. Both steps work on the
 * members text_ and replacements_, which WriteFile sets anew on each call. Node positions are
 * 1-based and refer to the text as read, so all replacements are applied in one pass.
 */
#include "readers/projects/XMLWriter.h"

#include <algorithm>

#include "vbruntime/ExtFilesave.h"

namespace codrovan {

void XMLWriter::AddReplacement(long start, long end, std::u16string text) {
    replacements_.push_back({start, end, std::move(text)});
}

void XMLWriter::CollectChanges(const xmlNodePtr& root) {
    // Depth first, in document order, without recursion.
    std::vector<xmlNode*> pending{root.get()};
    while (!pending.empty()) {
        xmlNode* node = pending.back();
        pending.pop_back();
        if (node->Attributes().Changed)
            AddReplacement(node->openTagStartPos, node->openTagEndPos, node->OpenTagSerialized());
        const XMLNodes& children = node->Children();
        // Pushed last to first, so that the first child is popped next.
        for (auto it = children.end(); it != children.begin();) pending.push_back((--it)->get());
    }
}

void XMLWriter::ApplyReplacements() {
    // The pass below only moves forward through text_, so the replacements must be in order of
    // position.
    std::sort(replacements_.begin(), replacements_.end(),
              [](const XMLReplacement& a, const XMLReplacement& b) { return a.StartPos < b.StartPos; });
    // Built in one pass: the unchanged stretches are copied, the rebuilt tags inserted.
    std::u16string out;
    out.reserve(text_.size() + 64);
    size_t copied = 0;  // 0-based: characters of text_ already taken
    for (const XMLReplacement& r : replacements_) {
        if (r.StartPos < 1 || r.EndPos < r.StartPos || static_cast<size_t>(r.StartPos) - 1 < copied ||
            static_cast<size_t>(r.EndPos) > text_.size())
            continue;  // overlaps an earlier replacement or lies outside the text
        out.append(text_, copied, static_cast<size_t>(r.StartPos) - 1 - copied);
        out += r.NewText;
        // EndPos is 1-based and inclusive, which makes it the 0-based index of the next character:
        // a tag at 5 to 9 copies up to index 3 and goes on at index 9.
        copied = static_cast<size_t>(r.EndPos);
    }
    out.append(text_, copied, std::u16string::npos);
    text_ = std::move(out);
}

bool XMLWriter::WriteFile(std::u16string_view xmlFilename, XMLDocument& xmlDocument) {
    xmlNodePtr first = xmlDocument.Nodes.First();
    // Has to come before CollectChanges, or the new encoding would miss the replacements.
    if (first && first->NodeType() == XMLNodeType::ProcessingInstruction && first->Name() == u"xml")
        first->Attributes().Change(u"encoding", u"utf-16");
    replacements_.clear();
    for (const auto& node : xmlDocument.Nodes) CollectChanges(node);
    text_ = xmlDocument.XML;
    ApplyReplacements();
    return ExtFilesave::SaveTextFile(xmlFilename, text_, 1200);
}

}  // namespace codrovan
