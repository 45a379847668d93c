#pragma once
// The one argument type of the graph control's operations that take "a key, a 1-based position, a
// node or another object": the VB variant they were written for, cut down to what they accept,
// so that the type mismatch with the object's type name stays reachable.
#include <cstddef>
#include <memory>
#include <string>

namespace codrovan {

class LinkGraphNode;
class LinkGraphLink;

struct GraphArg {
    enum class Kind { Missing, Text, Number, Node, Nothing, Object };
    Kind kind = Kind::Missing;
    std::u16string text;
    double number = 0;
    std::shared_ptr<LinkGraphNode> node;
    // The type name of an object that is not a node ("Collection", "LinkGraphLink").
    std::string typeName;

    GraphArg() = default;
    GraphArg(const char16_t* key) : kind(Kind::Text), text(key) {}
    GraphArg(std::u16string key) : kind(Kind::Text), text(std::move(key)) {}
    GraphArg(int position) : kind(Kind::Number), number(position) {}
    GraphArg(double position) : kind(Kind::Number), number(position) {}
    GraphArg(std::nullptr_t) : kind(Kind::Nothing) {}
    // A null pointer is the object reference Nothing.
    GraphArg(std::shared_ptr<LinkGraphNode> n) : kind(n ? Kind::Node : Kind::Nothing), node(std::move(n)) {}
    GraphArg(const std::shared_ptr<LinkGraphLink>& link)
        : kind(link ? Kind::Object : Kind::Nothing), typeName("LinkGraphLink") {}
    static GraphArg Object(std::string type) {
        GraphArg a;
        a.kind = Kind::Object;
        a.typeName = std::move(type);
        return a;
    }

    bool IsObject() const { return kind == Kind::Node || kind == Kind::Nothing || kind == Kind::Object; }
};

}  // namespace codrovan
