#pragma once
// The progress interface handed to long work. Work never talks to a window: it is given a
// QuilGauge (or none) and sets its maximum, starts it, advances it and halts it. The status bar's
// gauge and the modal "Please wait..." window implement it; tests use a recording double.
#include <cstdint>
#include <string>

namespace codrovan {

class QuilGauge {
  public:
    virtual ~QuilGauge() = default;

    // Value := Value + amount.
    virtual void Add(std::int32_t amount) = 0;
    virtual std::int32_t Value() const = 0;
    virtual void Value(std::int32_t value) = 0;
    virtual std::int32_t Max() const = 0;
    virtual void Max(std::int32_t max) = 0;
    // Colour of the bar as an OLE colour (&H00BBGGRR).
    virtual std::uint32_t ForeColor() const = 0;
    virtual void ForeColor(std::uint32_t color) = 0;
    virtual std::u16string Caption() const = 0;
    virtual void Caption(const std::u16string& caption) = 0;
    // True between Start and Halt.
    virtual bool Working() const = 0;
    // Shows the bar and sets Value to 0.
    virtual void Start() = 0;
    // Hides the bar (the caption shows again) and sets Value to 0.
    virtual void Halt() = 0;
};

}  // namespace codrovan
