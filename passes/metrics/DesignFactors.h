#pragma once
// The object-oriented factors of a whole analysis (method and attribute hiding, inheritance,
// polymorphism, coupling, hiding effectiveness, internal inheritance, parametric polymorphism)
// and the class counts, computed once per analysis before the first save of a metrics database.
// Also the coupling sets that CBO shares and the variable users (VARUSR).
#include <array>
#include <cstdint>
#include <vector>

#include "vbruntime/SetOfLong.h"

namespace codrovan {

class DesignFactors {
  public:
    // Marks classes and methods, counts the variable users, and, when there are at least two
    // classes, the ten factors.
    void CalcDesignFactors();
    // CLS, CLSa, ROOTS, LEAFS, INTERFS, maxDIT and HasClasses.
    void CountClasses();
    // Per logical module (index its number) the other classes whose variables its code uses or
    // whose procedures it calls; Shared variables only when includeShared.
    static std::vector<SetOfLong> BuildCouplingSets(bool includeShared);
    // Per physical module and scope 1 to 5: from how many other classes (isClass, index logical
    // module) a member of that scope declared in the module is accessible.
    static std::vector<std::array<int32_t, 6>> CountMemberVisibility(const std::vector<char>& isClass);

    bool DesignFactorsDone = false;
    double MHF = 0, AHF = 0, MIF = 0, AIF = 0, PF = 0, CF = 0, OHEF = 0, AHEF = 0, IIF = 0, PPF = 0;
    int32_t AttributeAccessCount = 0;
    int32_t CLS = 0, CLSa = 0, ROOTS = 0, LEAFS = 0, INTERFS = 0, maxDIT = 0;
    bool HasClasses = false;

  private:
    int32_t CountCallerClasses(int32_t procNr, std::vector<char>& seen) const;
    void CalcPF();
    void CalcCF();

    std::vector<char> isSelectedClass_;  // index logical module
    std::vector<char> methodMark_;       // index procedure
    std::vector<SetOfLong> variableUsers_;
    int32_t classCount_ = 0;
};

}  // namespace codrovan
