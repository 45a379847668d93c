#pragma once
// Read-only view of one entry of the physical module table (one module declaration in one
// source file or library): its full, qualified and display names and its declaration text.
// The view holds only the module number and reads the tables at each call.
#include <cstdint>
#include <optional>
#include <string>

#include "tables/Tables.h"

namespace codrovan {

class PhysModInfo {
  public:
    PhysModInfo() = default;
    explicit PhysModInfo(int32_t vbModuleNr) : nr_(vbModuleNr) {}

    void Init(int32_t newVBModuleNr) { nr_ = newVBModuleNr; }
    int32_t Nr() const { return nr_; }
    bool Equals(const PhysModInfo& other) const { return nr_ == other.nr_; }
    friend bool operator==(const PhysModInfo& a, const PhysModInfo& b) { return a.nr_ == b.nr_; }

    // The language version of the module's file.
    VBVersionCode VBVersion() const;
    // The enclosing physical module; none at top level.
    std::optional<PhysModInfo> ParentInfo() const;
    // The dotted name of the declaration that made the module (A.B.C for each part of a
    // namespace declaration A.B.C), else the own name.
    std::u16string Fullname() const;
    // Modifier keywords, kind name, full name and type parameters as written:
    // "Public Class Queue(Of T)".
    std::u16string Declaration() const;
    // With the root namespace of the file's project only when more than one project is analysed.
    std::u16string QualifiedName() const;
    std::u16string QualifiedName_Work(bool withRootNamespace) const;
    // Qualified under the root namespace; modules under a VB2012 "Global" namespace declaration
    // go without it.
    std::u16string QualifiedNameWithRootnamespace() const;
    // 0 name, 1 qualified name (both with the type parameter names), 2 and 3 the same after the
    // kind name and a blank; empty for any other style.
    std::u16string DisplayName(int32_t style) const;

  private:
    int32_t nr_ = 0;
};

}  // namespace codrovan
