/*
 * Builds the node tree from the parser's events. The bytes of a file are decoded, the line breaks
 * of the text are unified, and Parse then calls the handlers for tags, text and comments. current_
 * is the innermost open element: a start tag moves it down, an end tag moves it back to the
 * parent. stop_ makes the handlers ignore further events, while error_ makes the read return null;
 * SetError sets both. The positions kept in the nodes refer to the normalised text in the
 * document's XML.
 */
#include "readers/projects/XMLReader.h"

#include "platform/Utf.h"
#include "platform/VBError.h"
#include "readers/projects/XMLEncoding.h"
#include "vbruntime/ExtFileread.h"
#include "vbruntime/Filename.h"
#include "vbruntime/TextView.h"
#include "vbruntime/UnitSearch.h"

namespace codrovan {

namespace {

bool IsBreakUnit(char16_t c) {
    return c == u'\r' || c == u'\n' || c == 0x85 || c == 0x2028;
}

// Every line break (CR LF, CR, LF, CR U+0085, U+0085, U+2028) becomes CR LF. The text between
// breaks is copied a run at a time: a project file is read whole, and most of it is not breaks.
// Every break unit lies outside printable ASCII, which is passed over eight units at a time.
std::u16string NormalizeLineBreaks(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size() + text.size() / 32);
    size_t i = 0;
    while (i < text.size()) {
        size_t run = UnitSearch::FindNonPrintableAscii(text, i);
        // A tab or a letter outside ASCII stops the search but is no break, so the run goes on
        // past it.
        while (run != std::u16string_view::npos && !IsBreakUnit(text[run]))
            run = UnitSearch::FindNonPrintableAscii(text, run + 1);
        if (run == std::u16string_view::npos) run = text.size();
        out.append(text.substr(i, run - i));
        if (run == text.size()) break;
        i = run;
        if (text[i] == u'\r') {
            // CR LF, then a U+0085 after the CR, fold into the one break.
            if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            if (i + 1 < text.size() && text[i + 1] == 0x85) ++i;
        }
        out += u"\r\n";
        ++i;
    }
    return out;
}

// The parser's raw attributes as an attribute set; names that differ only in letter case are
// refused by the set (error 457).
XMLAttributes ToAttributes(const XMLTagAttributes& tagAttributes) {
    XMLAttributes attributes;
    attributes.Reserve(tagAttributes.items.size());
    // SetValue, unlike Change, keeps the raw value and leaves Changed false, so the attributes of
    // a tag just read do not count as edited.
    for (const auto& [name, value] : tagAttributes.items) attributes.SetValue(name, value);
    return attributes;
}

std::u16string LineText(long lineNr) {
    return u" on line " + TextView::Number(lineNr);
}

}  // namespace

std::shared_ptr<XMLDocument> XMLReader::ReadFile(std::u16string_view xmlFilename) {
    error_ = false;
    errorMessage_.clear();
    if (!Filename::FileExists(xmlFilename)) {
        error_ = stop_ = true;
        errorMessage_ = u"File not found: " + std::u16string(xmlFilename);
        return nullptr;
    }
    // The file is read once: its encoding is told by the same bytes the text is decoded from.
    return ReadFileBytes(xmlFilename, ExtFileread::ReadFileByteString(xmlFilename, 0));
}

std::shared_ptr<XMLDocument> XMLReader::ReadFileBytes(std::u16string_view xmlFilename,
                                                      std::string_view bytes) {
    error_ = false;
    errorMessage_.clear();
    XMLEncoding encoding;
    int used = 0;
    const std::u16string text = ExtFileread::DecodeText(bytes, encoding.GetBytesEncoding(bytes), used);
    auto document = ReadXML(text);
    if (!document) errorMessage_ = u"Error reading " + std::u16string(xmlFilename) + u"\r\n" + errorMessage_;
    return document;
}

std::shared_ptr<XMLDocument> XMLReader::ReadXML(std::u16string_view xml) {
    error_ = stop_ = false;
    errorMessage_.clear();
    document_ = std::make_shared<XMLDocument>();
    // Set before parsing and to be left alone afterwards: the parser reads this very string, and
    // the nodes hold positions in it.
    document_->XML = NormalizeLineBreaks(xml);
    current_.reset();
    XMLParser parser(*this);
    parser_ = &parser;
    // parser_ points to a local object, so it is cleared on every way out, also when an exception
    // leaves Parse. Dropping document_ and current_ keeps the reader from holding on to the tree.
    struct Release {
        XMLReader& reader;
        ~Release() {
            reader.parser_ = nullptr;
            reader.current_.reset();
            reader.document_.reset();
        }
    } release{*this};
    parser.Parse(document_->XML, 1);
    // An error met during parsing keeps its own message; these checks are for a parse that ended
    // without one.
    if (!error_) {
        if (!document_->Root)
            SetError(u"No document root", parser.LineNr());
        else if (rootOnly_)
            document_->Root->Closed = true;
        else if (!document_->Root->Closed)
            SetError(u"No end tag found for document root node (" + document_->Root->Name() + u")",
                     parser.LineNr());
    }
    std::shared_ptr<XMLDocument> result = std::move(document_);
    document_.reset();
    if (error_) return nullptr;
    return result;
}

void XMLReader::SetError(std::u16string_view message, long lineNr) {
    error_ = stop_ = true;
    errorMessage_ = std::u16string(message) + LineText(lineNr);
}

void XMLReader::AppendToCurrent(const xmlNodePtr& node) {
    if (current_)
        current_->Children().Add(node);
    else
        document_->Nodes.Add(node);
}

void XMLReader::AcceptTag(std::u16string_view, bool& accept) {
    accept = !stop_;
}

void XMLReader::Comment(std::u16string_view comment, std::int32_t codePos, std::int32_t) {
    if (stop_) return;
    auto node = std::make_shared<xmlNode>();
    node->Init(u"", document_, XMLNodeType::Comment, current_);
    node->openTagStartPos = codePos;
    // Both ends are inclusive: a comment of 12 units at position 10 ends at 21.
    node->openTagEndPos = codePos + static_cast<long>(comment.size()) - 1;
    AppendToCurrent(node);
}

void XMLReader::DocType(std::u16string_view contents, std::int32_t codePos, std::int32_t lineNr) {
    if (stop_) return;
    // A document type has to come before the root. Until there is a root current_ is null, so the
    // node goes straight to the top level.
    if (document_->Root) {
        SetError(std::u16string(contents) + u" not expected ", lineNr);
        return;
    }
    auto node = std::make_shared<xmlNode>();
    node->Init(u"", document_, XMLNodeType::DocumentType, current_);
    node->openTagStartPos = codePos;
    node->openTagEndPos = codePos + static_cast<long>(contents.size()) - 1;
    document_->Nodes.Add(std::move(node));
}

void XMLReader::Text(std::u16string_view text, std::int32_t codePos, std::int32_t lineNr) {
    if (stop_) return;
    bool blank = true;
    for (char16_t c : text)
        if (c != u'\t' && c != u'\n' && c != u'\r' && c != u' ') {
            blank = false;
            break;
        }
    // Blank text gets no node, but it is still there in the document's XML.
    if (blank) return;
    if (!current_) {
        SetError(u"Text not expected at root level", lineNr);
        return;
    }
    auto node = std::make_shared<xmlNode>();
    node->Init(u"", document_, XMLNodeType::Text, current_);
    node->openTagStartPos = codePos;
    node->openTagEndPos = codePos + static_cast<long>(text.size()) - 1;
    current_->Children().Add(std::move(node));
}

void XMLReader::TagEx(std::u16string_view tagName, std::u16string_view tagContents, XMLTagType tagType,
                      std::int32_t tagStartPos, std::int32_t tagEndPos, std::int32_t lineNr,
                      const XMLTagAttributes& tagAttributes) {
    if (stop_) return;
    switch (tagType) {
        case XMLTagType::Declaration:
            return;
        case XMLTagType::EndTag:
            if (!current_) {
                SetError(u"Extra closing tag (" + std::u16string(tagName) + u") found", lineNr);
            } else if (current_->Name() != tagName) {
                SetError(
                    u"Expecting closing tag for " + current_->Name() + u", found " + std::u16string(tagName),
                    lineNr);
            } else {
                current_->Closed = true;
                // The inner text ends one unit before the closing tag. With tag contents of 4
                // units at position 30, innerXMLEndPos is 29 and closeTagEndPos is 33.
                current_->innerXMLEndPos = tagStartPos - 1;
                current_->closeTagEndPos = tagStartPos + static_cast<long>(tagContents.size()) - 1;
                // The root was given no parent, so once it is closed a further element or any text
                // that is not blank is refused.
                current_ = current_->Parent();
            }
            return;
        case XMLTagType::ProcessingInstruction: {
            // Processing instructions are taken at the top level only; inside an open element they
            // end the read with an error.
            if (current_) {
                SetError(u"Processing instruction (<?" + std::u16string(tagName) + u"?>) not expected",
                         lineNr);
                return;
            }
            auto node = std::make_shared<xmlNode>();
            node->Init(tagName, document_, XMLNodeType::ProcessingInstruction, nullptr);
            node->openTagStartPos = tagStartPos;
            node->openTagEndPos = tagEndPos;
            node->innerXMLStartPos = 0;
            node->SetAttributes(ToAttributes(tagAttributes));
            document_->Nodes.Add(std::move(node));
            return;
        }
        case XMLTagType::StartTag:
        case XMLTagType::EmptyElementTag:
            break;
    }
    if (!current_ && document_->Root) {
        SetError(u"Tag not expected (" + std::u16string(tagName) + u")", lineNr);
        return;
    }
    auto node = std::make_shared<xmlNode>();
    node->Init(tagName, document_, XMLNodeType::Element, current_);
    node->openTagStartPos = tagStartPos;
    node->openTagEndPos = tagEndPos;
    node->innerXMLStartPos = tagEndPos + 1;
    node->SetAttributes(ToAttributes(tagAttributes));
    if (!current_) {
        document_->Root = node;
        // The root stands in Nodes too, because the document's queries and its Changed start from
        // that list.
        document_->Nodes.Add(node);
        current_ = node;
        // Only the start tag is wanted here: the parser is told to cancel, and stop_ turns away
        // events that still arrive. ReadXML then marks the root closed, since its end tag is not
        // processed.
        if (rootOnly_) {
            stop_ = true;
            if (parser_) parser_->Cancel();
        }
    } else {
        current_->Children().Add(node);
        current_ = node;
    }
    if (tagType == XMLTagType::EmptyElementTag) {
        node->Closed = true;
        // This makes an empty range: a tag ending at 20 gives start 21 and end 20, a length of 0.
        // current_ then steps back at once, as no end tag will do it.
        node->innerXMLEndPos = node->innerXMLStartPos - 1;
        current_ = node->Parent();
    }
}

}  // namespace codrovan
