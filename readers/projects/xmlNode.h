#pragma once
// One node of an XML document. A node keeps only character positions into the document text;
// its texts are cut out when asked.
#include <memory>
#include <string>
#include <string_view>

#include "readers/projects/XMLAttributes.h"
#include "readers/projects/XMLNodes.h"

namespace codrovan {

class XMLDocument;

enum class XMLNodeType { Text = 0, ProcessingInstruction = 1, Comment = 2, Element = 3, DocumentType = 4 };

class xmlNode : public std::enable_shared_from_this<xmlNode> {
  public:
    xmlNode() = default;
    ~xmlNode();
    xmlNode(const xmlNode&) = delete;
    xmlNode& operator=(const xmlNode&) = delete;

    XMLAttributes& Attributes() { return attributes_; }
    const XMLAttributes& Attributes() const { return attributes_; }
    void SetAttributes(XMLAttributes attributes) { attributes_ = std::move(attributes); }
    // Attributes changed; with recursive, also any descendant's.
    bool Changed(bool recursive) const;
    // Releases the subtree: parent, attributes and document link cleared, children deleted.
    void Delete();
    xmlNodePtr FirstChild() const { return children_.First(); }
    xmlNodePtr LastChild() const { return children_.Last(); }
    // First node of GetNodes, or a new empty node of the document when none.
    xmlNodePtr GetNode(std::u16string_view xPath);
    bool NodeExists(std::u16string_view xPath);
    // The path evaluated with this node alone as the starting set.
    XMLNodes GetNodes(std::u16string_view xPath);
    void Init(std::u16string_view name, const std::shared_ptr<XMLDocument>& document, XMLNodeType type,
              const xmlNodePtr& parent);
    std::u16string innerXML() const;
    const std::u16string& Name() const { return name_; }
    // The opening markup as read, or rebuilt from the attributes when they changed.
    std::u16string OpenTagSerialized() const;
    std::u16string outerXML() const;
    xmlNodePtr Parent() const { return parent_.lock(); }
    void SetParent(const xmlNodePtr& parent) { parent_ = parent; }
    // Decoded text of a text node; the concatenated texts of the children of an element.
    std::u16string Text() const;
    XMLNodes ToXMLNodes();
    XMLNodes& Children() { return children_; }
    const XMLNodes& Children() const { return children_; }
    // Replaces the children list; the old children are neither deleted nor re-parented.
    void SetChildren(XMLNodes children) { children_ = std::move(children); }
    XMLNodeType NodeType() const { return nodeType_; }
    void SetNodeType(XMLNodeType type) { nodeType_ = type; }
    std::shared_ptr<XMLDocument> Document() const { return document_.lock(); }

    bool Closed = false;
    long openTagStartPos = 0;
    long openTagEndPos = 0;
    long innerXMLStartPos = 0;
    long innerXMLEndPos = 0;
    long closeTagEndPos = 0;

  private:
    std::u16string Slice(long from, long to) const;

    std::u16string name_;
    XMLNodeType nodeType_ = XMLNodeType::Element;
    std::weak_ptr<xmlNode> parent_;
    std::weak_ptr<XMLDocument> document_;
    XMLNodes children_;
    XMLAttributes attributes_;
};

}  // namespace codrovan
