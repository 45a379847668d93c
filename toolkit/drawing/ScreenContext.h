#pragma once
// The screen as a reference context (the platform's screen DC): the program has no screen to draw
// on outside its windows, so it measures text and converts units at the reference screen's 96 dpi
// and draws nothing.
#include "toolkit/drawing/DeviceContext.h"

namespace codrovan {

class ScreenContext final : public DeviceContext {
  public:
    ScreenContext();

  protected:
    void DoLine(LPoint, LPoint) override {}
    void DoPolyline(const std::vector<LPoint>&) override {}
    void DoPolyBezier(const std::vector<LPoint>&) override {}
    void DoPolygon(const std::vector<LPoint>&) override {}
    void DoRectangle(const LRect&) override {}
    void DoEllipse(const LRect&) override {}
    void DoPie(const LRect&, LPoint, LPoint) override {}
    bool DoFloodFill(LPoint, uint32_t, uint32_t) override { return false; }
    void DoTextOut(LPoint, uint32_t, const LRect*, std::u16string_view) override {}
};

}  // namespace codrovan
