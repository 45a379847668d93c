#pragma once
// Test double of the progress interface. It behaves as the status bar's gauge does (Value is
// never set above Max; Start and Halt set Value to 0) and records every call, in order, as a
// line such as "Max 10", "Start", "Add 3", "Value 5", "Caption Reading" or "Halt".
#include <string>
#include <vector>

#include "platform/QuilGauge.h"

namespace codrovan {

class RecordingGauge final : public QuilGauge {
  public:
    void Add(std::int32_t amount) override;
    std::int32_t Value() const override { return value_; }
    void Value(std::int32_t value) override;
    std::int32_t Max() const override { return max_; }
    void Max(std::int32_t max) override;
    std::uint32_t ForeColor() const override { return foreColor_; }
    void ForeColor(std::uint32_t color) override;
    std::u16string Caption() const override { return caption_; }
    void Caption(const std::u16string& caption) override;
    bool Working() const override { return working_; }
    void Start() override;
    void Halt() override;

    // The calls so far (captions in UTF-8, colours as "&H5EAEFF").
    const std::vector<std::string>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }
    // The highest Value the gauge held.
    std::int32_t HighestValue() const { return highest_; }

  private:
    void Store(std::int32_t value);

    std::int32_t value_ = 0;
    std::int32_t max_ = 1;
    std::int32_t highest_ = 0;
    std::uint32_t foreColor_ = 0;
    std::u16string caption_;
    bool working_ = false;
    std::vector<std::string> calls_;
};

}  // namespace codrovan
