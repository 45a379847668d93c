#pragma once
// The viewer's owner-drawn grid: a table whose cell texts it never stores. It keeps the table's
// shape, per-column captions, widths and alignments, the cursor, the sort state, fonts and
// colours; it asks its owner for every cell it paints (DataRequest) and for every sort (SortBy).
// Coordinates are pixels of the client area. Large tables scroll in steps, since a scroll bar
// holds at most 32,768 positions.
#include <cstdint>
#include <string>
#include <vector>

#include "tallyscope/grid/GridDevice.h"

namespace codrovan {

class OwnerGrid {
  public:
    static constexpr int32_t kMaxColumns = 262144;
    static constexpr int32_t kMaxRows = 1073709055;

    // The visible range: the last column and row are those shown in full.
    struct VisibleRange {
        int32_t FirstColumn = 0, TopRow = 0, LastColumn = 0, LastRow = 0;
    };

    // colorCount: the colours the screen shows (256 or fewer: the cursor takes the highlight
    // colours). The default font stands for the host's font until the settings are read.
    OwnerGrid(GridOwner* owner, GridHost* host, GridDevice* device, double colorCount,
              const PropertyFont& defaultFont = {u"MS Sans Serif", 8.25f});

    void SetOwner(GridOwner* owner) { owner_ = owner; }
    void SetDevice(GridDevice* device) { device_ = device; }

    // Lifecycle: the first placement without saved settings, loading, saving, shown, resized,
    // painted.
    void InitProperties();
    void ReadProperties(const PropertyBag& bag, const PropertyFont& hostFont);
    void WriteProperties(PropertyBag& bag, const PropertyFont& hostFont) const;
    void Shown();
    void Resize(int32_t width, int32_t height);
    void Paint();
    // The system sizes of the scroll bars: width of VScroll, height of HScroll.
    void SetScrollBarSizes(int32_t vScrollWidth, int32_t hScrollHeight);

    // Members.
    int32_t BackColor() const { return backColor_; }
    void SetBackColor(int32_t color);
    void DisableRefresh() { RefreshDisabled = true; }
    void EnableRefresh();
    int32_t ForeColor() const { return ForeColor_; }
    void SetForeColor(int32_t color);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    const PropertyFont& CellFont() const { return CellFont_; }
    void SetCellFont(const PropertyFont& font);
    uint8_t BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(uint8_t style);
    void PlaceCursor(int32_t NewRow, int32_t NewCol);
    void Refresh();
    void Mouse_Scroll(int32_t XSteps, int32_t YSteps, bool ScrollPage);
    int32_t Columns() const { return Columns_; }
    void SetColumns(int32_t value);
    float ColumnWidth(int32_t column) const;
    void SetColumnWidth(int32_t column, float width);
    // Any int: values outside 0..255 fail with an overflow error.
    uint8_t ColumnAlignment(int32_t column) const;
    void SetColumnAlignment(int32_t column, int32_t alignment);
    int32_t GridColor() const { return GridColor_; }
    void SetGridColor(int32_t color);
    int32_t Rows() const { return Rows_; }
    void SetRows(int64_t value);
    const std::u16string& ColumnCaption(int32_t column) const;
    void SetColumnCaption(int32_t column, std::u16string caption);
    const PropertyFont& HeaderFont() const { return HeaderFont_; }
    void SetHeaderFont(const PropertyFont& font);
    int32_t SortColumn() const { return SortColumn_; }
    void SetSortColumn(int32_t value);
    bool Sortable() const { return Sortable_; }
    void SetSortable(bool value);
    int16_t FixedColumns() const { return FixedColumns_; }
    void SetFixedColumns(int32_t value);
    int32_t GetCurColumn() const { return CurCol; }
    int32_t GetCurRow() const { return CurRow; }
    // The client width in pixels, as last resized.
    int32_t Width() const { return width_; }
    bool AutoPopup() const { return AutoPopup_; }
    void SetAutoPopup(bool value);

    // Input from the window. Shift: 1 Shift, 2 Ctrl, 4 Alt; buttons: 1 left, 2 right, 4 middle.
    void KeyDown(int16_t keyCode, int16_t shift);
    void KeyPress(int16_t keyAscii);
    void KeyUp(int16_t keyCode, int16_t shift);
    void MouseDown(int16_t button, int32_t x, int32_t y);
    void MouseMove(int16_t buttons, int32_t x, int32_t y);
    void MouseUp(int16_t button, int32_t x, int32_t y);
    void DblClick();
    // A scroll bar's value changed or its thumb is dragged (the window's notification).
    void ScrollBarMoved(bool horizontal, int32_t value);

    // Geometry and painting, public for the window and the tests.
    const GridScrollBar& VScroll() const { return vScroll_; }
    const GridScrollBar& HScroll() const { return hScroll_; }
    const GridPlace& Corner() const { return corner_; }
    int32_t HeaderHeight() const { return HeaderHeight_; }
    int32_t RowHeight() const { return RowHeight_; }
    int16_t RowsPerStep() const { return RowsPerStep_; }
    int16_t ColumnsPerStep() const { return ColumnsPerStep_; }
    bool LayoutPending() const { return LayoutPending_; }
    int32_t CurrentFixedBackColor() const { return CurrentFixedBackColor_; }
    int32_t CurrentTextColor() const { return CurrentTextColor_; }
    int32_t CurrentCellBackColor() const { return CurrentCellBackColor_; }
    int32_t FixedBackColor() const { return FixedBackColor_; }

    VisibleRange GetVisibleRange(bool AssumeHScroll) const;
    bool IsCellVisible(int32_t Row, int32_t Column) const;
    int32_t GetTopRow() const;
    int32_t GetFirstScrolledColumn() const;
    int32_t GetFixedWidth() const;
    void LayoutGrid();
    void RepaintGrid();
    bool ScrollCellIntoView(int32_t Row, int32_t Column);
    void ScrollToRow(int32_t Row);
    void ScrollToColumn(int32_t Column);
    // Bar: true for VScroll.
    void ScrollBarBy(bool vertical, int32_t Delta);
    void MoveCursorBy(int16_t dRow, int32_t dCol);
    struct CellHit {
        bool Found = false;
        int32_t Column = 0, Row = 0;
    };
    CellHit CellFromPoint(int32_t X, int32_t Y) const;
    void HandleMouse(int32_t X, int32_t Y, int Action);
    void UpdateMouseCursor(int32_t X, int32_t Y);
    void ShowCellPopup(int32_t Column, int32_t Row);
    void CycleSortOnHeader(int32_t Column);
    void RequestSort(int32_t n);

  private:
    void MeasureFonts();
    void RecomputeSteps();
    void DrawHeaderRow();
    void DrawDataRows();
    void PaintCell(int32_t Row, int32_t Column, int State, int32_t X, int32_t Y, int32_t Height);
    void DrawCell(int32_t Row, int32_t Column, int State);
    void SetScrollValue(GridScrollBar& bar, int32_t value);
    void Changed(std::u16string_view name);
    void Invalidate();
    int32_t Sys(int32_t color) const;
    static void CheckColumn(int32_t column, const char* operation);
    size_t Index(int32_t column) const { return static_cast<size_t>(column - 1); }

    GridOwner* owner_;
    GridHost* host_;
    GridDevice* device_;
    GridOwner noOwner_;
    GridHost noHost_;

    int32_t CurRow = 0;
    int32_t CurCol = 0;
    int32_t CurrentFixedBackColor_ = 0;
    int32_t CurrentTextColor_ = 0;
    int32_t CurrentCellBackColor_ = 0;
    int32_t FixedBackColor_ = 0;
    bool AutoPopup_ = false;
    int16_t FixedColumns_ = 0;
    bool Sortable_ = false;
    int32_t SortColumn_ = 0;
    PropertyFont HeaderFont_;
    PropertyFont CellFont_;
    int32_t Rows_ = 1;
    int32_t GridColor_ = 0xE0E0E0;
    int32_t ForeColor_ = static_cast<int32_t>(0x80000012);
    int32_t Columns_ = 3;
    // The per-column tables grow to the highest column written or counted; columns beyond them
    // read as the defaults, so a grid of three columns does not hold 262,144 of each.
    std::vector<float> ColumnWidth_;
    std::vector<uint8_t> ColumnAlignment_;
    std::vector<std::u16string> ColumnCaption_;
    int32_t HeaderHeight_ = 0;
    int32_t RowHeight_ = 1;
    bool RefreshDisabled = false;
    bool LayoutPending_ = false;
    int16_t RowsPerStep_ = 1;
    int16_t ColumnsPerStep_ = 1;

    int32_t backColor_ = static_cast<int32_t>(0x8000000F);
    bool enabled_ = true;
    uint8_t borderStyle_ = 0;
    int32_t width_ = 0, height_ = 0;
    int32_t vScrollWidth_ = 17, hScrollHeight_ = 17;
    GridScrollBar vScroll_{1, 100, 1, 1, 10, true, {}};
    GridScrollBar hScroll_{1, 100, 1, 1, 8, true, {}};
    GridPlace corner_;
    void EnsureColumns(int32_t count);
};

}  // namespace codrovan
