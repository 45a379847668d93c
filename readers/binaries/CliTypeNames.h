#pragma once
// The names of the types of an assembly's metadata and the decoding of its signatures, written
// as Visual Basic writes types: keywords for the built-in types ("Integer", "String", "Date"),
// dotted full names for the rest with the generic arity mark removed ("System.Collections.
// Generic.List(Of Integer)"), nested types joined by ".", "()" and "(,)" for arrays. Every
// signature is read with checks: a blob that ends early, nests too deep or names rows outside
// their tables raises VBError (the caller skips that member); a type text never grows beyond a
// budget, so that TypeSpec rows naming each other cannot blow up.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "readers/binaries/CliMetadata.h"

namespace codrovan {

// The generic parameter names that VAR and MVAR elements refer to, by number.
struct CliGenericContext {
    const std::vector<std::pair<uint32_t, std::u16string>>* TypeParameters = nullptr;
    const std::vector<std::pair<uint32_t, std::u16string>>* MethodParameters = nullptr;
};

struct CliParameterType {
    std::u16string Type;
    bool ByRef = false;
};

struct CliMethodSignature {
    bool HasThis = false;
    uint32_t GenericCount = 0;
    bool ReturnsVoid = true;
    std::u16string ReturnType;
    std::vector<CliParameterType> Parameters;
};

class CliTypeNames {
  public:
    explicit CliTypeNames(const CliMetadata& metadata);

    // The namespace and name of a TypeDef or TypeRef as stored (a nested type: those of its
    // outermost enclosing type's namespace and its own name).
    std::string_view Namespace(CliRow type) const;
    std::string_view Name(CliRow type) const;
    // The enclosing TypeDef of a nested TypeDef; 0 for a top-level type or a broken nesting
    // (a type nested in itself, or in a cycle, counts as top-level).
    uint32_t EnclosingType(uint32_t typeDef) const {
        return typeDef < enclosing_.size() ? enclosing_[typeDef] : 0;
    }
    // The nesting depth of a TypeDef (0 at the top).
    uint32_t Depth(uint32_t typeDef) const { return typeDef < depth_.size() ? depth_[typeDef] : 0; }

    // The Visual Basic text of a TypeDef, TypeRef or TypeSpec; "Object" for none.
    std::u16string TypeText(CliRow type, const CliGenericContext& context) const;
    // The name of a TypeDef without namespace and enclosing types, arity mark removed.
    std::u16string SimpleName(uint32_t typeDef) const;
    // The name of a TypeDef or TypeRef with its namespace ("System.ValueType"), nested types
    // joined by "." and arity marks kept: for comparing with well-known names.
    std::string RawFullName(CliRow type) const;

    CliMethodSignature MethodSignature(std::string_view blob, const CliGenericContext& context) const;
    std::u16string FieldType(std::string_view blob, const CliGenericContext& context) const;
    // A property signature: its type as the return type, its index parameters.
    CliMethodSignature PropertySignature(std::string_view blob, const CliGenericContext& context) const;

    // Budget of type elements in one type text, and the deepest nesting read.
    static constexpr int kMaxElements = 4096;
    static constexpr int kMaxDepth = 64;

  private:
    struct Reader;
    // The levels of a nested type, outermost first: name as stored and row.
    using Chain = std::vector<std::pair<std::string_view, CliRow>>;
    void Segments(CliRow type, Chain& chain) const;
    std::string_view OuterNamespace(const Chain& chain) const;
    std::u16string NamedType(CliRow type, const std::vector<std::u16string>& arguments) const;
    void ReadType(Reader& reader, std::u16string& out, int depth) const;
    void ReadTypeSpec(uint32_t row, Reader& reader, std::u16string& out, int depth) const;
    void ReadParameters(Reader& reader, uint32_t count, CliMethodSignature& signature) const;

    const CliMetadata& md_;
    std::vector<uint32_t> enclosing_;
    std::vector<uint32_t> depth_;
    // The texts of types named without type arguments, by table and row.
    mutable std::unordered_map<uint64_t, std::u16string> plainNames_;
};

// The arity a name carries ("List`1" gives 1) and the name without the mark.
std::string_view WithoutArity(std::string_view name, uint32_t* arity = nullptr);

}  // namespace codrovan
