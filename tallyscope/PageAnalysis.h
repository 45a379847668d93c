#pragma once
// Two analyses of Tallyscope's current page without windows: the correlation of its metric columns
// (a lower-triangle matrix of coefficients and the fitted formulas of the significant pairs, or on
// page 2 each metric's change per day), and the search for a row by the text of its row header.
#include <cstdint>
#include <string>

#include "tallyscope/MetricPages.h"

namespace codrovan {

class PageCorrelation {
  public:
    PageCorrelation(MetricPages& pages, PageWindow& window) : pages_(pages), window_(window) {}

    // Builds both texts for the current page; False after a message, both texts then empty.
    bool BuildCorrelationText();
    // Cells separated by tabs, lines ended by CR LF; a significant negative r is written
    // "@@" + value + "$$".
    const std::u16string& CorrelationMatrixText() const { return matrix_; }
    const std::u16string& CorrelationDetailText() const { return detail_; }

  private:
    // Whether a series takes part: at least 3 values with a spread.
    bool TakesPart(int32_t series) const;
    void Refuse(const std::u16string& text) const;

    MetricPages& pages_;
    PageWindow& window_;
    std::u16string matrix_, detail_;
};

class PageFind {
  public:
    PageFind(MetricPages& pages, PageGrid& grid, PageWindow& window)
        : pages_(pages), grid_(grid), window_(window) {}

    // "Find line..." (again False) and "Find again" (True): the next row after the cursor whose
    // row header matches, wrapping round to the cursor's own row.
    void FindLine(bool again);
    const std::u16string& LastFindText() const { return lastFindText_; }

  private:
    MetricPages& pages_;
    PageGrid& grid_;
    PageWindow& window_;
    std::u16string lastFindText_;
};

}  // namespace codrovan
