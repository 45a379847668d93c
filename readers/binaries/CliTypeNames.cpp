/*
 * Turns metadata rows and signature blobs into Visual Basic type text. The constructor works out
 * the enclosing type and depth of each TypeDef, and the naming methods climb from a type to its
 * outermost level to join the nested names. The signature methods open a cursor with a fresh
 * element counter on one blob, check its first byte and hand the types to the recursive ReadType,
 * which uses NamedType for classes and ReadTypeSpec for rows that hold a blob of their own.
 * Malformed input throws from whatever depth finds it, so no partial signature is returned. Const
 * calls write to a shared name cache that has no lock.
 */
#include "readers/binaries/CliTypeNames.h"

#include <algorithm>

#include "platform/Utf.h"
#include "platform/VBError.h"

namespace codrovan {

namespace {

[[noreturn]] void BadSignature(const char* what) {
    throw VBError(321, "CliTypeNames.ReadSignature", std::string("Invalid signature: ") + what);
}

// Element types of signatures (partition II, 23.1.16).
enum Element : uint8_t {
    kVoid = 0x01,
    kBoolean = 0x02,
    kChar = 0x03,
    kI1 = 0x04,
    kU1 = 0x05,
    kI2 = 0x06,
    kU2 = 0x07,
    kI4 = 0x08,
    kU4 = 0x09,
    kI8 = 0x0A,
    kU8 = 0x0B,
    kR4 = 0x0C,
    kR8 = 0x0D,
    kString = 0x0E,
    kPtr = 0x0F,
    kByRef = 0x10,
    kValueType = 0x11,
    kClass = 0x12,
    kVar = 0x13,
    kArray = 0x14,
    kGenericInst = 0x15,
    kTypedByRef = 0x16,
    kI = 0x18,
    kU = 0x19,
    kFnPtr = 0x1B,
    kObject = 0x1C,
    kSZArray = 0x1D,
    kMVar = 0x1E,
    kCModReqd = 0x1F,
    kCModOpt = 0x20,
    kSentinel = 0x41,
    kPinned = 0x45,
};

// Counted in UTF-16 units and tested before an element is appended, so a finished text can end
// somewhat above it. Generic arguments are built in strings of their own and measured separately.
constexpr size_t kMaxTypeText = 8192;

// The keywords of the built-in types of Visual Basic, by the full name of their structure.
const char16_t* Keyword(std::string_view fullName) {
    // The keys are views of string literals, which live as long as the program, so the static map
    // may hold them without copies.
    static const std::unordered_map<std::string_view, const char16_t*> keywords = {
        {"System.Boolean", u"Boolean"}, {"System.Char", u"Char"},       {"System.SByte", u"SByte"},
        {"System.Byte", u"Byte"},       {"System.Int16", u"Short"},     {"System.UInt16", u"UShort"},
        {"System.Int32", u"Integer"},   {"System.UInt32", u"UInteger"}, {"System.Int64", u"Long"},
        {"System.UInt64", u"ULong"},    {"System.Single", u"Single"},   {"System.Double", u"Double"},
        {"System.Decimal", u"Decimal"}, {"System.DateTime", u"Date"},   {"System.String", u"String"},
        {"System.Object", u"Object"},
    };
    const auto it = keywords.find(fullName);
    return it == keywords.end() ? nullptr : it->second;
}

// Without a list, without an entry for the number or with an empty name there, the number itself
// makes the name: 0 gives "T0".
std::u16string GenericName(const std::vector<std::pair<uint32_t, std::u16string>>* names, uint32_t number) {
    if (names)
        for (const auto& [n, name] : *names)
            if (n == number && !name.empty()) return name;
    return u"T" + FromUtf8(std::to_string(number));
}

}  // namespace

// Cuts only at the last backtick, and only if nothing but digits follows: "List`1" gives "List"
// and 1, while "List`" and "A`1b" come back whole with arity 0. The result is a view into the
// argument and must not outlive its text.
std::string_view WithoutArity(std::string_view name, uint32_t* arity) {
    if (arity) *arity = 0;
    const size_t mark = name.rfind('`');
    if (mark == std::string_view::npos || mark + 1 >= name.size()) return name;
    uint32_t value = 0;
    for (size_t i = mark + 1; i < name.size(); ++i) {
        // The limit is tested before the next digit is added: "10009" still passes, a sixth digit
        // after it does not. So the value stays far from overflowing 32 bits.
        if (name[i] < '0' || name[i] > '9' || value > 1000) return name;
        value = value * 10 + static_cast<uint32_t>(name[i] - '0');
    }
    if (arity) *arity = value;
    return name.substr(0, mark);
}

// A cursor over one blob. The counter is a pointer so that a cursor opened on a TypeSpec blob in
// the middle of a type charges the same budget as the one it came from.
struct CliTypeNames::Reader {
    std::string_view blob;
    size_t pos = 0;
    int* elements = nullptr;
    const CliGenericContext* context = nullptr;

    uint8_t Byte() {
        if (pos >= blob.size()) ByteView::Fail();
        return static_cast<uint8_t>(blob[pos++]);
    }
    // Fails at the end of the blob just as Byte does, so it may be called only where another
    // element must follow.
    uint8_t Peek() const {
        if (pos >= blob.size()) ByteView::Fail();
        return static_cast<uint8_t>(blob[pos]);
    }
    uint32_t Compressed() { return ReadCompressed(blob, pos); }
    // A count of items that each take at least one byte of the rest of the blob.
    uint32_t Count() {
        const uint32_t count = Compressed();
        // With 3 bytes left a count of 3 passes and 4 throws, so loops and vectors sized by a
        // count stay within the size of the blob. The subtraction needs pos to be at most the
        // blob's size.
        if (count > blob.size() - pos) BadSignature("count larger than the signature");
        return count;
    }
    // Charged once per ReadType call, including modifiers and pointer targets whose text is
    // dropped. It bounds wide trees of types, which the depth limit alone would let grow.
    void Budget() {
        if (++*elements > kMaxElements) BadSignature("too many elements");
    }
};

// Keeps a reference to the metadata, which must outlive this object. Rows count from 1, so both
// vectors get one extra slot and 0 can stand for "no enclosing type".
CliTypeNames::CliTypeNames(const CliMetadata& metadata) : md_(metadata) {
    const uint32_t types = md_.RowCount(CliTable::TypeDef);
    enclosing_.assign(static_cast<size_t>(types) + 1, 0);
    depth_.assign(static_cast<size_t>(types) + 1, 0);
    for (uint32_t row = 1; row <= md_.RowCount(CliTable::NestedClass); ++row) {
        const uint32_t nested =
            md_.Index(CliTable::NestedClass, row, CliColumn::NestedClassNested, CliTable::TypeDef).Row;
        const uint32_t outer =
            md_.Index(CliTable::NestedClass, row, CliColumn::NestedClassEnclosing, CliTable::TypeDef).Row;
        // The first row wins when a type is listed as nested more than once, and a type nested in
        // itself stays at the top level.
        if (nested != 0 && outer != 0 && nested != outer && enclosing_[nested] == 0)
            enclosing_[nested] = outer;
    }
    // Depths, walking each chain once; a chain that comes back to itself is cut where it closes.
    std::vector<uint8_t> state(static_cast<size_t>(types) + 1, 0);  // 0 new, 1 on the path, 2 done
    std::vector<uint32_t> path;
    for (uint32_t type = 1; type <= types; ++type) {
        uint32_t current = type;
        while (current != 0 && state[current] == 0) {
            state[current] = 1;
            path.push_back(current);
            current = enclosing_[current];
        }
        // State 1 means the climb came back to its own path. With 1 in 2, 2 in 3 and 3 in 1 the
        // path is 1, 2, 3 and current is 1 again, so type 1 loses its enclosing type; the depths
        // become 0 for 1, 1 for 3 and 2 for 2.
        if (current != 0 && state[current] == 1) enclosing_[current] = 0;
        // Runs from the outermost type inward, because each depth builds on that of the enclosing
        // type. A type cut just above may be read before its turn, but its initial 0 is already
        // the right depth.
        for (auto it = path.rbegin(); it != path.rend(); ++it) {
            const uint32_t outer = enclosing_[*it];
            depth_[*it] = outer == 0 ? 0 : depth_[outer] + 1;
            state[*it] = 2;
        }
        path.clear();
    }
}

std::string_view CliTypeNames::Name(CliRow type) const {
    if (type.Table == CliTable::TypeDef)
        return md_.StringColumn(CliTable::TypeDef, type.Row, CliColumn::TypeDefName);
    if (type.Table == CliTable::TypeRef)
        return md_.StringColumn(CliTable::TypeRef, type.Row, CliColumn::TypeRefName);
    return {};
}

// Climbs from the type outward, then reverses. A TypeRef goes on only while its scope is another
// TypeRef; other scopes end the chain. At most 65 levels are kept, which also stops TypeRefs that
// name each other as scope; cycles of TypeDefs were already cut by the constructor.
void CliTypeNames::Segments(CliRow type, Chain& chain) const {
    chain.clear();
    for (int depth = 0; !type.IsNull() && depth <= kMaxDepth; ++depth) {
        chain.emplace_back(Name(type), type);
        if (type.Table == CliTable::TypeDef) {
            type = CliRow{CliTable::TypeDef, EnclosingType(type.Row)};
        } else if (type.Table == CliTable::TypeRef) {
            const CliRow scope = md_.Coded(CliTable::TypeRef, type.Row, CliColumn::TypeRefScope);
            type = scope.Table == CliTable::TypeRef ? scope : CliRow{};
        } else {
            break;
        }
    }
    std::reverse(chain.begin(), chain.end());
}

// Expects the order Segments leaves, outermost level first, since the namespace of a nested type
// is taken from there.
std::string_view CliTypeNames::OuterNamespace(const Chain& chain) const {
    if (chain.empty()) return {};
    const CliRow outer = chain.front().second;
    if (outer.Table == CliTable::TypeDef)
        return md_.StringColumn(CliTable::TypeDef, outer.Row, CliColumn::TypeDefNamespace);
    return md_.StringColumn(CliTable::TypeRef, outer.Row, CliColumn::TypeRefNamespace);
}

std::string_view CliTypeNames::Namespace(CliRow type) const {
    Chain chain;
    Segments(type, chain);
    return OuterNamespace(chain);
}

std::string CliTypeNames::RawFullName(CliRow type) const {
    Chain chain;
    Segments(type, chain);
    std::string text(OuterNamespace(chain));
    for (const auto& [name, row] : chain) {
        // Tests the text so far, not the index, so a type without a namespace gets no leading dot.
        if (!text.empty()) text += '.';
        text += name;
    }
    return text;
}

std::u16string CliTypeNames::SimpleName(uint32_t typeDef) const {
    return FromUtf8(WithoutArity(Name(CliRow{CliTable::TypeDef, typeDef})));
}

std::u16string CliTypeNames::NamedType(CliRow type, const std::vector<std::u16string>& arguments) const {
    if (type.IsNull()) return u"Object";
    // The table goes above the 32-bit row, so TypeDef 5 and TypeRef 5 have different keys.
    const uint64_t key = (uint64_t{static_cast<uint8_t>(type.Table)} << 32) | type.Row;
    // Only texts without arguments are cached; the same row with arguments reads differently each
    // time, so it passes the cache by.
    if (arguments.empty()) {
        const auto known = plainNames_.find(key);
        if (known != plainNames_.end()) return known->second;
    }
    Chain chain;
    Segments(type, chain);
    const std::string_view ns = OuterNamespace(chain);
    // Keywords apply only to top-level types directly in System: Int32 there becomes "Integer",
    // while a type nested in a System type keeps its dotted name.
    if (arguments.empty() && chain.size() == 1 && ns == "System") {
        if (const char16_t* keyword = Keyword(std::string(ns) + "." + std::string(chain.front().first)))
            return plainNames_.emplace(key, keyword).first->second;
    }
    std::u16string text = FromUtf8(ns);
    size_t next = 0;
    for (size_t i = 0; i < chain.size(); ++i) {
        uint32_t arity = 0;
        const std::string_view name = WithoutArity(chain[i].first, &arity);
        if (!text.empty()) text += u'.';
        text += FromUtf8(name);
        // The arguments go to the levels by their arities; the innermost takes what is left.
        size_t take = std::min<size_t>(arity, arguments.size() - next);
        // For Dictionary`2 with a nested Enumerator and two arguments, the outer level takes both
        // and the inner none: "Dictionary(Of K, V).Enumerator". Leftovers go to the innermost
        // level, so an arity mark that is missing or too small loses no argument.
        if (i + 1 == chain.size()) take = arguments.size() - next;
        if (take > 0) {
            text += u"(Of ";
            for (size_t a = 0; a < take; ++a) {
                if (a > 0) text += u", ";
                text += arguments[next + a];
            }
            text += u')';
            next += take;
        }
    }
    if (arguments.empty()) plainNames_.emplace(key, text);
    return text;
}

std::u16string CliTypeNames::TypeText(CliRow type, const CliGenericContext& context) const {
    if (type.Table != CliTable::TypeSpec) return NamedType(type, {});
    int elements = 0;
    // The blob is left empty because ReadTypeSpec opens its own cursor and takes only the counter
    // and the context from this one.
    Reader reader{{}, 0, &elements, &context};
    std::u16string out;
    ReadTypeSpec(type.Row, reader, out, 0);
    return out;
}

// Each hop to another row adds to the depth, so TypeSpec rows that name each other end in an error
// instead of endless recursion. The caller's cursor does not move.
void CliTypeNames::ReadTypeSpec(uint32_t row, Reader& outer, std::u16string& out, int depth) const {
    if (depth > kMaxDepth) BadSignature("types nested too deep");
    Reader reader{md_.BlobColumn(CliTable::TypeSpec, row, CliColumn::TypeSpecSignature), 0, outer.elements,
                  outer.context};
    ReadType(reader, out, depth + 1);
}

// Reads one whole type, prefixes included, appends its text to out and leaves the cursor just
// behind it. The depth limit protects the call stack, the element budget limits the total work and
// the text limit the size of out.
void CliTypeNames::ReadType(Reader& reader, std::u16string& out, int depth) const {
    if (depth > kMaxDepth) BadSignature("types nested too deep");
    reader.Budget();
    if (out.size() > kMaxTypeText) BadSignature("type text too long");
    const uint8_t element = reader.Byte();
    // A token can lead to a TypeSpec, whose blob is then read in place; this reader goes on after
    // the token.
    auto typeDefOrRef = [&](const std::vector<std::u16string>& arguments) {
        const CliRow type = md_.DecodeTypeDefOrRef(reader.Compressed());
        if (type.IsNull()) BadSignature("type outside its table");
        if (type.Table == CliTable::TypeSpec)
            ReadTypeSpec(type.Row, reader, out, depth);
        else
            out += NamedType(type, arguments);
    };
    switch (element) {
        // Reached for the target of a pointer, for instance; MethodSignature takes a plain void
        // return itself before it calls ReadType.
        case kVoid:
            out += u"System.Void";
            return;
        case kBoolean:
            out += u"Boolean";
            return;
        case kChar:
            out += u"Char";
            return;
        case kI1:
            out += u"SByte";
            return;
        case kU1:
            out += u"Byte";
            return;
        case kI2:
            out += u"Short";
            return;
        case kU2:
            out += u"UShort";
            return;
        case kI4:
            out += u"Integer";
            return;
        case kU4:
            out += u"UInteger";
            return;
        case kI8:
            out += u"Long";
            return;
        case kU8:
            out += u"ULong";
            return;
        case kR4:
            out += u"Single";
            return;
        case kR8:
            out += u"Double";
            return;
        case kString:
            out += u"String";
            return;
        case kObject:
            out += u"Object";
            return;
        case kI:
            out += u"System.IntPtr";
            return;
        case kU:
            out += u"System.UIntPtr";
            return;
        case kTypedByRef:
            out += u"System.TypedReference";
            return;
        case kPtr:
        case kFnPtr: {
            // Visual Basic has no pointer types: it sees the address as an IntPtr.
            std::u16string ignored;
            // The target is read although its text is dropped, because the cursor must end behind
            // it for the next parameter to be read correctly.
            if (element == kPtr) {
                ReadType(reader, ignored, depth + 1);
            } else {
                reader.Byte();
                const uint32_t count = reader.Count();
                // One more type than the count, since the return type comes before the parameters:
                // a count of 2 reads three types.
                for (uint32_t i = 0; i <= count; ++i) ReadType(reader, ignored, depth + 1);
            }
            out += u"System.IntPtr";
            return;
        }
        // The mark leaves no trace in the text. ReadParameters takes the ByRef of a parameter off
        // first, as it would be lost here.
        case kByRef:
        case kPinned:
            ReadType(reader, out, depth + 1);
            return;
        case kCModReqd:
        case kCModOpt:
            // The modifier's own type token is passed over; the type it modifies follows.
            reader.Compressed();
            ReadType(reader, out, depth + 1);
            return;
        case kSentinel:
            ReadType(reader, out, depth + 1);
            return;
        case kValueType:
        case kClass:
            typeDefOrRef({});
            return;
        case kVar:
        case kMVar: {
            const uint32_t number = reader.Compressed();
            out += GenericName(
                element == kVar ? reader.context->TypeParameters : reader.context->MethodParameters, number);
            return;
        }
        case kSZArray:
            ReadType(reader, out, depth + 1);
            out += u"()";
            return;
        case kArray: {
            ReadType(reader, out, depth + 1);
            const uint32_t rank = reader.Count();
            const uint32_t sizes = reader.Count();
            // Sizes and lower bounds are read only to move past them; the text shows the rank
            // alone.
            for (uint32_t i = 0; i < sizes; ++i) reader.Compressed();
            const uint32_t bounds = reader.Count();
            for (uint32_t i = 0; i < bounds; ++i) ReadCompressedSigned(reader.blob, reader.pos);
            out += u'(';
            // One comma less than the rank: 3 gives "(,,)" and 1 gives "()". The test also keeps
            // rank 0 from wrapping round in the subtraction.
            if (rank > 1) out.append(std::min<size_t>(rank - 1, kMaxTypeText), u',');
            out += u')';
            return;
        }
        case kGenericInst: {
            const uint8_t kind = reader.Byte();
            if (kind != kClass && kind != kValueType) BadSignature("generic instance of no class");
            const CliRow type = md_.DecodeTypeDefOrRef(reader.Compressed());
            // NamedType needs a row with a name of its own, which a TypeSpec lacks.
            if (type.IsNull() || type.Table == CliTable::TypeSpec)
                BadSignature("generic instance of no type");
            const uint32_t count = reader.Count();
            std::vector<std::u16string> arguments(count);
            // Each argument gets its own string so that NamedType can share them out over the
            // nesting levels. The bytes 15 12, a token for List`1, 01 and 08 give
            // "System.Collections.Generic.List(Of Integer)".
            for (uint32_t i = 0; i < count; ++i) ReadType(reader, arguments[i], depth + 1);
            out += NamedType(type, arguments);
            return;
        }
        default:
            BadSignature("unknown element type");
    }
}

namespace {

// Custom modifiers before a return or parameter type are skipped; they mark nothing that
// Visual Basic shows.
template <class ReaderT>
void SkipModifiers(ReaderT& reader) {
    // Several modifiers may follow each other, each an element byte and a type token.
    while (reader.Peek() == kCModReqd || reader.Peek() == kCModOpt) {
        reader.Byte();
        reader.Compressed();
    }
}

}  // namespace

// Modifiers come off first, so that a ByRef mark behind them is seen here and not swallowed by
// ReadType. The bytes 10 08 give ByRef and "Integer". The depth starts again at 0 for each
// parameter, but the element budget is shared by the whole signature.
void CliTypeNames::ReadParameters(Reader& reader, uint32_t count, CliMethodSignature& signature) const {
    for (uint32_t i = 0; i < count; ++i) {
        SkipModifiers(reader);
        // The sentinel before the optional arguments of a vararg call site.
        if (reader.Peek() == kSentinel) reader.Byte();
        CliParameterType parameter;
        if (reader.Peek() == kByRef) {
            reader.Byte();
            parameter.ByRef = true;
        }
        ReadType(reader, parameter.Type, 0);
        signature.Parameters.push_back(std::move(parameter));
    }
}

CliMethodSignature CliTypeNames::MethodSignature(std::string_view blob,
                                                 const CliGenericContext& context) const {
    int elements = 0;
    Reader reader{blob, 0, &elements, &context};
    CliMethodSignature signature;
    const uint8_t convention = reader.Byte();
    // The low four bits tell the kind of signature: 0 to 5 are methods, while a field (6) or a
    // property (8) is refused.
    if ((convention & 0x0F) > 0x05) BadSignature("no method signature");
    signature.HasThis = (convention & 0x20) != 0;
    // The generic count is present only with this flag and stands before the parameter count; left
    // unread, it would be taken for that count.
    if (convention & 0x10) signature.GenericCount = reader.Compressed();
    const uint32_t count = reader.Count();
    SkipModifiers(reader);
    // ReturnsVoid starts out true and ReturnType empty, so a void return only needs its byte
    // consumed. The blob 20 01 01 08 is an instance method that returns nothing and takes one
    // Integer.
    if (reader.Peek() == kVoid) {
        reader.Byte();
    } else {
        signature.ReturnsVoid = false;
        ReadType(reader, signature.ReturnType, 0);
    }
    ReadParameters(reader, count, signature);
    return signature;
}

std::u16string CliTypeNames::FieldType(std::string_view blob, const CliGenericContext& context) const {
    int elements = 0;
    Reader reader{blob, 0, &elements, &context};
    if (reader.Byte() != 0x06) BadSignature("no field signature");
    SkipModifiers(reader);
    std::u16string type;
    ReadType(reader, type, 0);
    return type;
}

CliMethodSignature CliTypeNames::PropertySignature(std::string_view blob,
                                                   const CliGenericContext& context) const {
    int elements = 0;
    Reader reader{blob, 0, &elements, &context};
    CliMethodSignature signature;
    const uint8_t convention = reader.Byte();
    // The mask leaves the 0x20 flag out of the comparison, so both 0x08 and 0x28 are properties.
    if ((convention & 0x0F) != 0x08) BadSignature("no property signature");
    signature.HasThis = (convention & 0x20) != 0;
    // The count covers the index parameters only and stands before the property's type; an
    // ordinary property has 0.
    const uint32_t count = reader.Count();
    SkipModifiers(reader);
    signature.ReturnsVoid = false;
    ReadType(reader, signature.ReturnType, 0);
    ReadParameters(reader, count, signature);
    return signature;
}

}  // namespace codrovan
