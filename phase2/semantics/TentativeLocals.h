#pragma once
// Phase 1 declares the variable of a For or For Each statement without an As clause when Option
// Infer is On, on the assumption that the statement declares it. Between the phases the name
// resolution can tell: a loop variable whose name already names a variable of the module (or of
// a base class) is that variable, and the tentative local goes. Those that stay get their type by
// local type inference from the loop's range.
namespace codrovan::LocalIdentMod {

// Removes the tentative locals whose names resolve, from their physical module, to a
// module-level variable; the others keep their place.
void ResolveTentativeLocals();

}  // namespace codrovan::LocalIdentMod
