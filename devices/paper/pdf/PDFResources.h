#pragma once
// The PDF writer's built-in resources of type "PDF": 1 holds the metrics of the fourteen standard
// fonts (fourteen records of a 32-byte blank-padded name, a 16-bit count and that many pairs of
// 16-bit character code and width, little-endian), 2 the glyph list ("name;XXXX" lines, CR LF,
// sorted by name, ended by a NUL).
#include <cstdint>
#include <string_view>

namespace codrovan::PDFResources {

// The bytes compiled into the program (PDFResourceData.cpp, written by data/make_resources.py);
// empty for another number.
std::string_view BuiltIn(int32_t number);

// The bytes of resource "PDF" number; empty when it cannot be loaded.
std::string_view Load(int32_t number);

// Makes a resource unloadable while it lives, so tests reach the writer's handling of a missing
// resource.
class ScopedUnavailable {
  public:
    explicit ScopedUnavailable(int32_t number);
    ~ScopedUnavailable();
    ScopedUnavailable(const ScopedUnavailable&) = delete;
    ScopedUnavailable& operator=(const ScopedUnavailable&) = delete;

  private:
    int32_t number_;
};

}  // namespace codrovan::PDFResources
