#pragma once
// What the word the resolver looked up last denotes (Phase2::awsType): the kind of the answer, which
// says which of the other aws... results (procedure, logical module, identifier, structure, control,
// project) hold its number. The references, calls, links and types of a word are chosen by it.
#include <cstdint>

namespace codrovan::WordMeaning {

enum : int32_t {
    kNone = 0,                  // nothing answers
    kProcedure = 1,             // a procedure or event reached through its object (it may be overridden)
    kLogModule = 2,             // a class, form, module or interface; also Me, MyClass, MyBase, Parent
    kIdent = 3,                 // a variable or constant outside procedures
    kLocal = 5,                 // a local, parameter or lambda parameter
    kNonVirtualProcedure = 6,   // a procedure named where no override can answer (its own name, an event)
    kBangDefaultMember = 7,     // the default member that "!" reaches
    kDefaultMember = 8,         // the default member of the word's type, applied by "("
    kExtensionMethod = 9,       // an extension method found for a dotted word
    kStruct = 10,               // a user-defined type or structure
    kStructEntry = 11,          // an entry of one
    kControl = 12,              // a control of a form
    kProject = 13,              // a project named in code
    kLateBoundCandidates = 14,  // several late-bound candidates of a member whose object is not known
    kLateBoundProcedure = 15,   // the one late-bound procedure candidate
    kModuleKeyword = 16,        // a keyword of a module (Controls, ActiveControl, Parent...)
    kControlKeyword = 17,       // a keyword of a control
    kCastType = 18,             // the class that CType, DirectCast or TryCast casts to
    kNamespace = 19,            // a namespace
    kNamedArgument = 20,        // a parameter named by "name:=" in a call
};

// The kinds whose answer is a procedure (in awsProc): reached through its object or directly, the
// default member that "!" or "(" reaches, an extension method, the one late-bound candidate.
constexpr bool IsProcedure(int32_t meaning) {
    return meaning == kProcedure || meaning == kNonVirtualProcedure || meaning == kBangDefaultMember ||
           meaning == kDefaultMember || meaning == kExtensionMethod || meaning == kLateBoundProcedure;
}
// The kind a switch over the answer goes by: every procedure kind is kProcedure.
constexpr int32_t Grouped(int32_t meaning) {
    return IsProcedure(meaning) ? kProcedure : meaning;
}

}  // namespace codrovan::WordMeaning
