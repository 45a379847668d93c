/*
 * Keeps the layout, cursor and scroll state of a grid that holds no cell text: while a cell is
 * painted, the owner is asked for its text and colour. Property setters store a value, redo the
 * layout where sizes depend on it, and tell the host to persist and invalidate. Keys and mouse
 * positions end in PlaceCursor, which moves the cursor, scrolls it into view, redraws what changed
 * and then raises the owner's events. Scroll bars count steps and not rows or columns, so
 * positions pass through RowsPerStep_ and ColumnsPerStep_, which must be current before LayoutGrid
 * runs.
 */
#include "tallyscope/grid/OwnerGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/VBError.h"
#include "vbruntime/Colors.h"
#include "vbruntime/Math.h"
#include "vbruntime/minmaxlib.h"

namespace codrovan {

namespace {

// The high bit marks a system colour whose index is in the low byte. Sys resolves such a value to
// RGB before it reaches the device.
constexpr int32_t kButtonShadow = static_cast<int32_t>(0x80000010);
constexpr int32_t kButtonFace = static_cast<int32_t>(0x8000000F);
constexpr int32_t k3DHighlight = static_cast<int32_t>(0x80000014);
constexpr int32_t kHighlight = static_cast<int32_t>(0x8000000D);
constexpr int32_t kHighlightText = static_cast<int32_t>(0x8000000E);
// These two serve both as the property bag's defaults and as the answer for a column that has no
// stored entry.
constexpr float kDefaultWidth = 100;
constexpr uint8_t kDefaultAlignment = 1;
// ColumnCaption returns a reference, so the empty answer needs an object that outlives the call.
const std::u16string kNoCaption;

// Halves to the even neighbour, as the drawing of a floating width onto whole pixels does.
int32_t Nearest(double v) {
    // Under the default rounding mode 98.5 gives 98 and 99.5 gives 100.
    return static_cast<int32_t>(std::nearbyint(v));
}

// The steps of a scroll bar that holds at most 32,768 positions.
int16_t StepsFor(int32_t count) {
    // The added 1 keeps the result at 1 or more, so it can be divided by: 0 and 32767 give 1,
    // 32768 gives 2.
    return static_cast<int16_t>(Math::Ceiling((static_cast<double>(count) + 1) / 32768));
}

std::u16string Numbered(std::u16string_view name, int32_t n) {
    std::u16string s(name);
    for (char c : std::to_string(n)) s.push_back(static_cast<char16_t>(c));
    return s;
}

// Batches drawing between BeginPaint and EndPaint; nothing without a device.
class PaintBatch {
  public:
    explicit PaintBatch(GridDevice* device) : device_(device) {
        if (device_) device_->BeginPaint();
    }
    // The batch is closed on every way out of the block, also when the owner throws from
    // DataRequest.
    ~PaintBatch() {
        if (device_) device_->EndPaint();
    }
    PaintBatch(const PaintBatch&) = delete;
    PaintBatch& operator=(const PaintBatch&) = delete;

  private:
    GridDevice* device_;
};

}  // namespace

OwnerGrid::OwnerGrid(GridOwner* owner, GridHost* host, GridDevice* device, double colorCount,
                     const PropertyFont& defaultFont)
    : owner_(owner ? owner : &noOwner_), host_(host ? host : &noHost_), device_(device) {
    CellFont_ = defaultFont;
    HeaderFont_ = defaultFont;
    // The row height must be known before PlaceCursor, which divides by it when it looks for the
    // visible range.
    MeasureFonts();
    PlaceCursor(1, 1);
    // With more than 256 colours the cursor gets pale fixed tints with black text; otherwise the
    // system's highlight pair is used, which a small palette can show.
    if (colorCount > 256) {
        CurrentFixedBackColor_ = Colors::RGB(182, 189, 210);
        CurrentTextColor_ = 0;
        CurrentCellBackColor_ = Colors::RGB(240, 240, 255);
        FixedBackColor_ = Colors::BlendColors(kButtonFace, Colors::RGB(255, 255, 255));
    } else {
        CurrentFixedBackColor_ = kHighlight;
        CurrentTextColor_ = kHighlightText;
        CurrentCellBackColor_ = kHighlight;
        FixedBackColor_ = kButtonFace;
    }
}

// ---- lifecycle ----

void OwnerGrid::InitProperties() {
    Columns_ = 3;
    // Empty arrays are enough: the getters answer with the defaults until a column is written.
    ColumnWidth_.clear();
    ColumnAlignment_.clear();
    ColumnCaption_.clear();
    GridColor_ = 0xE0E0E0;
    Rows_ = 1;
    SortColumn_ = 0;
    AutoPopup_ = false;
    FixedColumns_ = 0;
    Sortable_ = false;
    RecomputeSteps();
}

void OwnerGrid::ReadProperties(const PropertyBag& bag, const PropertyFont& hostFont) {
    backColor_ = bag.Read<int32_t>(u"BackColor", kButtonFace);
    ForeColor_ = bag.Read<int32_t>(u"ForeColor", static_cast<int32_t>(0x80000012));
    enabled_ = bag.Read<bool>(u"Enabled", true);
    SetCellFont(bag.Read<PropertyFont>(u"CellFont", hostFont));
    borderStyle_ = static_cast<uint8_t>(bag.Read<int32_t>(u"BorderStyle", 0));
    // Clamped before the arrays are sized, so a stored count cannot ask for more than kMaxColumns
    // entries.
    Columns_ = std::clamp(bag.Read<int32_t>(u"Columns", 3), 0, kMaxColumns);
    // The loop below writes into the arrays directly and needs an entry for each column.
    EnsureColumns(Columns_);
    for (int32_t n = 1; n <= Columns_; ++n) {
        ColumnWidth_[Index(n)] = bag.Read<float>(Numbered(u"ColumnWidth", n), kDefaultWidth);
        ColumnAlignment_[Index(n)] =
            static_cast<uint8_t>(bag.Read<int32_t>(Numbered(u"ColumnAlignment", n), kDefaultAlignment));
        ColumnCaption_[Index(n)] = bag.Read<std::u16string>(Numbered(u"ColumnCaption", n), u"");
    }
    GridColor_ = bag.Read<int32_t>(u"GridColor", 0xE0E0E0);
    // A hand-edited count outside the grid's range would break the step arithmetic: it is
    // brought inside, as a write would do.
    Rows_ = std::clamp(bag.Read<int32_t>(u"Rows", 1), 0, kMaxRows);
    SetHeaderFont(bag.Read<PropertyFont>(u"HeaderFont", hostFont));
    SortColumn_ = bag.Read<int32_t>(u"SortColumn", 0);
    // The sign gives the direction, so -2 is column 2 sorted the other way. The value is widened
    // first because the smallest 32-bit number has no positive counterpart.
    if (std::abs(static_cast<int64_t>(SortColumn_)) > Columns_) SortColumn_ = 0;
    Sortable_ = bag.Read<bool>(u"Sortable", false);
    RecomputeSteps();
    LayoutGrid();
    int32_t fixed = bag.Read<int32_t>(u"FixedColumns", 0);
    // Out-of-range counts become 0. The INT16_MAX test guards the narrowing to 16 bits.
    FixedColumns_ = static_cast<int16_t>(fixed >= 0 && fixed <= Columns_ && fixed <= INT16_MAX ? fixed : 0);
    AutoPopup_ = bag.Read<bool>(u"AutoPopup", false);
}

void OwnerGrid::WriteProperties(PropertyBag& bag, const PropertyFont& hostFont) const {
    // The default given with each property has to match the one in ReadProperties; change them
    // together, or a value equal to the old default could come back as another.
    bag.WriteProperty(u"BackColor", backColor_, kButtonFace);
    bag.WriteProperty(u"ForeColor", ForeColor_, static_cast<int32_t>(0x80000012));
    bag.WriteProperty(u"Enabled", enabled_, true);
    bag.WriteProperty(u"CellFont", CellFont_, hostFont);
    bag.WriteProperty(u"BorderStyle", static_cast<int32_t>(borderStyle_), 0);
    bag.WriteProperty(u"Columns", Columns_, 3);
    for (int32_t n = 1; n <= Columns_; ++n) {
        // The getters are used because the arrays may be shorter than Columns_: SetColumns raises
        // the count without growing them.
        bag.WriteProperty(Numbered(u"ColumnWidth", n), ColumnWidth(n), kDefaultWidth);
        bag.WriteProperty(Numbered(u"ColumnAlignment", n), static_cast<int32_t>(ColumnAlignment(n)),
                          static_cast<int32_t>(kDefaultAlignment));
        bag.WriteProperty(Numbered(u"ColumnCaption", n), ColumnCaption(n), std::u16string());
    }
    bag.WriteProperty(u"GridColor", GridColor_, 0xE0E0E0);
    bag.WriteProperty(u"Rows", Rows_, 1);
    bag.WriteProperty(u"HeaderFont", HeaderFont_, hostFont);
    bag.WriteProperty(u"SortColumn", SortColumn_, 0);
    bag.WriteProperty(u"Sortable", Sortable_, false);
    bag.WriteProperty(u"FixedColumns", static_cast<int32_t>(FixedColumns_), 0);
    bag.WriteProperty(u"AutoPopup", AutoPopup_, false);
}

void OwnerGrid::Shown() {
    PlaceCursor(1, 1);
}

void OwnerGrid::Resize(int32_t width, int32_t height) {
    width_ = width;
    height_ = height;
    LayoutGrid();
    // A smaller window may have left the cursor's cell outside, so it is placed again after the
    // layout to bring it back into view.
    PlaceCursor(CurRow, CurCol);
}

void OwnerGrid::Paint() {
    if (!RefreshDisabled) RepaintGrid();
}

void OwnerGrid::SetScrollBarSizes(int32_t vScrollWidth, int32_t hScrollHeight) {
    vScrollWidth_ = vScrollWidth;
    hScrollHeight_ = hScrollHeight;
    LayoutGrid();
}

// ---- members ----

void OwnerGrid::SetBackColor(int32_t color) {
    backColor_ = color;
    Changed(u"BackColor");
    Refresh();
}

void OwnerGrid::EnableRefresh() {
    RefreshDisabled = false;
    // Width changes made while refreshing was off only set the flag, so a run of them costs one
    // layout here.
    if (LayoutPending_) LayoutGrid();
}

void OwnerGrid::SetForeColor(int32_t color) {
    ForeColor_ = color;
    Changed(u"ForeColor");
    Refresh();
}

void OwnerGrid::SetEnabled(bool enabled) {
    enabled_ = enabled;
    host_->WindowChanged();
    Changed(u"Enabled");
    Refresh();
}

void OwnerGrid::SetCellFont(const PropertyFont& font) {
    CellFont_ = font;
    MeasureFonts();
    Changed(u"CellFont");
    Refresh();
}

void OwnerGrid::SetBorderStyle(uint8_t style) {
    borderStyle_ = style;
    host_->WindowChanged();
    Changed(u"BorderStyle");
    Refresh();
}

void OwnerGrid::Refresh() {
    Invalidate();
}

void OwnerGrid::SetColumns(int32_t value) {
    Columns_ = std::clamp(value, 0, kMaxColumns);
    // The layout divides by the step size, so the steps come first.
    RecomputeSteps();
    LayoutGrid();
    // The cursor is moved only after the layout, since placing it may scroll within the new range.
    if (CurCol > Columns_) PlaceCursor(CurRow, Columns_);
    if (std::abs(static_cast<int64_t>(SortColumn_)) > Columns_) SetSortColumn(0);
    Changed(u"Columns");
    Refresh();
}

void OwnerGrid::CheckColumn(int32_t column, const char* operation) {
    // The limit is kMaxColumns and not Columns_, so a column can be set up before the count is
    // raised to include it.
    if (column < 1 || column > kMaxColumns)
        throw VBError(9, std::string("OwnerGrid.") + operation, "Subscript out of range");
}

void OwnerGrid::EnsureColumns(int32_t count) {
    // The arrays only grow here. After the count is lowered and raised again, the columns in
    // between still have their old settings.
    if (static_cast<size_t>(count) <= ColumnWidth_.size()) return;
    ColumnWidth_.resize(count, kDefaultWidth);
    ColumnAlignment_.resize(count, kDefaultAlignment);
    ColumnCaption_.resize(count);
}

float OwnerGrid::ColumnWidth(int32_t column) const {
    CheckColumn(column, "ColumnWidth");
    return Index(column) < ColumnWidth_.size() ? ColumnWidth_[Index(column)] : kDefaultWidth;
}

void OwnerGrid::SetColumnWidth(int32_t column, float width) {
    CheckColumn(column, "ColumnWidth");
    EnsureColumns(column);
    ColumnWidth_[Index(column)] = width;
    Changed(u"ColumnWidth");
    if (RefreshDisabled) {
        // The layout is put off until EnableRefresh; until then the scroll ranges still reflect
        // the old widths.
        LayoutPending_ = true;
    } else {
        LayoutGrid();
        Refresh();
    }
}

uint8_t OwnerGrid::ColumnAlignment(int32_t column) const {
    CheckColumn(column, "ColumnAlignment");
    return Index(column) < ColumnAlignment_.size() ? ColumnAlignment_[Index(column)] : kDefaultAlignment;
}

void OwnerGrid::SetColumnAlignment(int32_t column, int32_t alignment) {
    // The value is a byte: it is converted before the column is looked at.
    if (alignment < 0 || alignment > 255) throw VBError(6, "OwnerGrid.ColumnAlignment", "Overflow");
    CheckColumn(column, "ColumnAlignment");
    EnsureColumns(column);
    ColumnAlignment_[Index(column)] = static_cast<uint8_t>(alignment);
    Changed(u"ColumnAlignment");
    if (!RefreshDisabled) Refresh();
}

void OwnerGrid::SetGridColor(int32_t color) {
    GridColor_ = color;
    Changed(u"GridColor");
    Refresh();
}

void OwnerGrid::SetRows(int64_t value) {
    // One more row and the step count no longer fits 16 bits.
    if (value > kMaxRows) throw VBError(6, "OwnerGrid.Rows", "Overflow");
    Rows_ = static_cast<int32_t>(value < 0 ? 0 : value);
    RecomputeSteps();
    LayoutGrid();
    // With no rows left PlaceCursor turns the row into 0, which means no current row.
    if (CurRow > Rows_) PlaceCursor(Rows_, CurCol);
    Changed(u"Rows");
    Refresh();
}

const std::u16string& OwnerGrid::ColumnCaption(int32_t column) const {
    CheckColumn(column, "ColumnCaption");
    return Index(column) < ColumnCaption_.size() ? ColumnCaption_[Index(column)] : kNoCaption;
}

void OwnerGrid::SetColumnCaption(int32_t column, std::u16string caption) {
    CheckColumn(column, "ColumnCaption");
    EnsureColumns(column);
    ColumnCaption_[Index(column)] = std::move(caption);
    Changed(u"ColumnCaption");
    if (!RefreshDisabled) Refresh();
}

void OwnerGrid::SetHeaderFont(const PropertyFont& font) {
    HeaderFont_ = font;
    MeasureFonts();
    Changed(u"HeaderFont");
    Refresh();
}

void OwnerGrid::SetSortColumn(int32_t value) {
    // A column outside the grid is ignored without an error. The value is only recorded here;
    // asking the owner to sort is RequestSort's part.
    if (std::abs(static_cast<int64_t>(value)) > Columns_) return;
    SortColumn_ = value;
    Changed(u"SortColumn");
}

void OwnerGrid::SetSortable(bool value) {
    Sortable_ = value;
    Changed(u"Sortable");
    if (!value) {
        SortColumn_ = 0;
        int32_t answer = 0;
        owner_->SortBy(answer);  // the grid is unsorted whatever the owner answers
    }
    int32_t x = 0, y = 0;
    // The pointer may be resting on the header, where the hand is shown only while the grid is
    // sortable.
    if (host_->CursorPosInWindow(x, y)) UpdateMouseCursor(x, y);
}

void OwnerGrid::SetFixedColumns(int32_t value) {
    // A refused value leaves the old count in place, with no error and no notification.
    if (value < 0 || value > Columns_ || value > INT16_MAX) return;
    FixedColumns_ = static_cast<int16_t>(value);
    LayoutGrid();
    // A cursor now under the fixed columns moves to the first scrollable one. The layout comes
    // first because it sets the lowest column that can be scrolled to.
    if (CurCol <= FixedColumns_) PlaceCursor(CurRow, FixedColumns_ + 1);
    Changed(u"FixedColumns");
    Refresh();
}

void OwnerGrid::SetAutoPopup(bool value) {
    AutoPopup_ = value;
    Changed(u"AutoPopup");
}

void OwnerGrid::Changed(std::u16string_view name) {
    host_->PropertyChanged(name);
}

void OwnerGrid::Invalidate() {
    host_->Invalidate();
}

int32_t OwnerGrid::Sys(int32_t color) const {
    return Colors::SysColorToRGB(color);
}

void OwnerGrid::RecomputeSteps() {
    RowsPerStep_ = StepsFor(Rows_);
    ColumnsPerStep_ = StepsFor(Columns_);
}

// ---- layout ----

void OwnerGrid::MeasureFonts() {
    // Without a device there is nothing to measure with, and the heights keep their present
    // values.
    if (!device_) return;
    HeaderHeight_ = Nearest(device_->TextHeight(HeaderFont_) + 3);
    // A font without height would make every row division fail.
    RowHeight_ = minmaxlib::Max(Nearest(device_->TextHeight(CellFont_) + 2), 1);
}

int32_t OwnerGrid::GetTopRow() const {
    // Step 1 starts at row 1; with 2 rows to a step, step 6 starts at row 11.
    return (vScroll_.value - 1) * RowsPerStep_ + 1;
}

int32_t OwnerGrid::GetFirstScrolledColumn() const {
    // The horizontal bar starts at the first column after the fixed ones, so with 2 fixed columns
    // and 1 column to a step, the value 3 shows column 3 first.
    return (hScroll_.value - hScroll_.min) * ColumnsPerStep_ + hScroll_.min;
}

int32_t OwnerGrid::GetFixedWidth() const {
    int32_t x = 0;
    // The rounding is done column by column, as in painting and hit testing, so that all of them
    // agree on where a column starts.
    for (int32_t c = 1; c <= FixedColumns_; ++c) x = Nearest(x + ColumnWidth(c));
    return x;
}

OwnerGrid::VisibleRange OwnerGrid::GetVisibleRange(bool AssumeHScroll) const {
    VisibleRange r;
    int32_t top = HeaderHeight_ + 1;
    int32_t bottom = hScroll_.visible || AssumeHScroll ? height_ - hScrollHeight_ : height_;
    int32_t right = width_ - vScrollWidth_;
    r.TopRow = GetTopRow();
    r.FirstColumn = GetFirstScrolledColumn();
    // Counts whole rows only: with the top at 19, the bottom at 200 and rows of 16 pixels, 181 /
    // 16 gives 11, so rows 1 to 11 fit when row 1 is on top.
    r.LastRow = (bottom - top) / RowHeight_ + r.TopRow - 1;
    // The first column counts as visible even when it is wider than the space.
    r.LastColumn = r.FirstColumn;
    int32_t x = GetFixedWidth();
    for (int32_t c = r.FirstColumn; c <= Columns_ && c <= kMaxColumns && x + ColumnWidth(c) <= right; ++c) {
        r.LastColumn = c;
        x = Nearest(x + ColumnWidth(c));
    }
    return r;
}

bool OwnerGrid::IsCellVisible(int32_t Row, int32_t Column) const {
    VisibleRange r = GetVisibleRange(false);
    // The extra row and column are those that may show in part at the bottom and right edges.
    return r.TopRow <= Row && Row <= r.LastRow + 1 && r.FirstColumn <= Column && Column <= r.LastColumn + 1;
}

void OwnerGrid::LayoutGrid() {
    int32_t fw = GetFixedWidth();
    int32_t avail = width_ - vScrollWidth_;
    int32_t lp = Columns_;
    // Walks left from the last column to find the first one from which all the rest fit beside the
    // fixed columns. With 384 pixels, five columns of 100 and none fixed, 284, 184 and 84 remain
    // after columns 5, 4 and 3, and column 2 no longer fits, so lp is 3.
    for (int32_t c = Columns_; c >= 1; --c) {
        avail = Nearest(avail - ColumnWidth(c));
        if (avail > fw)
            lp = c;
        else
            break;
    }
    hScroll_.min = FixedColumns_ + 1;
    if (lp > hScroll_.min && lp > 1) {
        hScroll_.max = (lp - hScroll_.min) / ColumnsPerStep_ + hScroll_.min;
        hScroll_.visible = true;
    } else {
        // With nothing to scroll the range shrinks to one value, and the clamp below returns the
        // grid to its first scrollable column.
        hScroll_.max = hScroll_.min;
        hScroll_.visible = false;
    }
    hScroll_.value = std::clamp(hScroll_.value, hScroll_.min, hScroll_.max);
    // Rows are counted as if the horizontal bar were shown, so the vertical range does not change
    // with that bar's visibility.
    VisibleRange r = GetVisibleRange(true);
    // With 100 single-row steps and rows 1 to 10 visible, the last step is 100 - 9 + 1 + 1 = 93,
    // which leaves some empty space under the last row.
    if (r.LastRow - r.TopRow > Rows_)
        vScroll_.max = 1;
    else
        vScroll_.max = (Rows_ - (r.LastRow - r.TopRow) + 1) / RowsPerStep_ + 1;
    vScroll_.value = std::clamp(vScroll_.value, vScroll_.min, vScroll_.max);

    const int32_t W = width_, H = height_, VW = vScrollWidth_, HH = hScrollHeight_;
    if (hScroll_.visible) {
        corner_ = {W - VW, H - HH, VW, HH};
        vScroll_.place = {W - VW, 1, VW, minmaxlib::Max(H - HH - 1, 0)};
    } else {
        // Without the horizontal bar the corner is moved just outside the window and the vertical
        // bar takes the full height.
        corner_ = {W, H, VW, HH};
        vScroll_.place = {W - VW, 1, VW, H - 1};
    }
    hScroll_.place = {1, H - HH, W - VW - 1, HH};
    // Cleared before the host is told, so the host finds the layout finished.
    LayoutPending_ = false;
    host_->ScrollBarsChanged();
}

// ---- painting ----

void OwnerGrid::RepaintGrid() {
    if (!device_) return;
    PaintBatch batch(device_);
    DrawHeaderRow();
    DrawDataRows();
}

void OwnerGrid::DrawHeaderRow() {
    if (!device_) return;
    VisibleRange range = GetVisibleRange(false);
    const int32_t HH = HeaderHeight_;
    const int32_t shadow = Sys(kButtonShadow);
    device_->FillRect({0, 0, width_, HH - 1}, Sys(FixedBackColor_));
    device_->FrameRect({0, 0, width_, HH - 1}, shadow);
    const int32_t sorted = static_cast<int32_t>(std::abs(static_cast<int64_t>(SortColumn_)));
    int32_t x = 0;
    // Draws one header cell at x and moves x to the next, so the calls must go from left to right
    // without a gap.
    auto column = [&](int32_t c) {
        const float w = ColumnWidth(c);
        const int32_t R = Nearest(x + w - 1);
        int32_t captionColor = Sys(ForeColor_);
        if (c == CurCol) {
            device_->FillRect({x, 1, R, HH - 2}, Sys(CurrentFixedBackColor_));
            captionColor = Sys(CurrentTextColor_);
        }
        device_->Line(R, 0, R, HH - 1, shadow);
        GridRect box{x + 1, 1, R - 1, HH - 2};
        // Ten pixels at the right are kept for the sort mark, and the caption is clipped before
        // them.
        if (c == sorted) box.right = minmaxlib::Max(box.right - 10, box.left);
        device_->Text(HeaderFont_, x + 2, 1, GridTextAlign::Left, box, ColumnCaption(c), captionColor);
        if (c == sorted) {
            const int32_t L = box.right, Rm = L + 8;
            // With a header of 18 pixels, 8.5 + 4 = 12.5 rounds to 12, so the mark runs from 4 to
            // 12 and is 8 pixels high and wide.
            const int32_t B = Nearest((1.0 + HH - 2) / 2 + 4), T = B - 8, mid = (L + Rm) / 2;
            const int32_t light = Sys(k3DHighlight);
            // A positive sort column gets a triangle pointing down, a negative one a triangle
            // pointing up.
            if (SortColumn_ > 0) {
                device_->Line(L, T, mid, B, shadow);
                device_->Line(mid, B, Rm, T, light);
                device_->Line(Rm, T, L, T, shadow);
            } else {
                device_->Line(L, B, mid, T, shadow);
                device_->Line(mid, T, Rm, B, shadow);
                device_->Line(Rm, B, L, B, light);
            }
        }
        x = Nearest(x + w);
    };
    for (int32_t c = 1; c <= FixedColumns_; ++c) column(c);
    // One column past the last whole one is drawn, since part of it may show at the right edge.
    for (int32_t c = range.FirstColumn; c <= Columns_ && c <= range.LastColumn + 1; ++c) column(c);
}

void OwnerGrid::DrawDataRows() {
    if (!device_) return;
    const int32_t HH = HeaderHeight_, W = width_, H = height_;
    const int32_t shadow = Sys(kButtonShadow);
    const int32_t fw = GetFixedWidth();
    if (FixedColumns_ > 0) {
        device_->FillRect({1, HH, fw, H}, Sys(FixedBackColor_));
        device_->Line(fw - 1, HH, fw - 1, H, shadow);
    }
    // The background is laid here for all cells at once, which is why PaintCell fills nothing for
    // state 0.
    device_->FillRect({fw, HH, W, H}, Sys(backColor_));
    if (FixedColumns_ >= 1 || Columns_ == 0) device_->Line(0, HH, 0, H, shadow);
    const int32_t first = GetFirstScrolledColumn();
    int32_t y = HH;
    // A row that starts inside the window is drawn even if its lower part falls outside.
    for (int32_t r = GetTopRow(); r <= Rows_ && y <= H; ++r) {
        int32_t x = 0;
        for (int32_t c = 1; c <= FixedColumns_; ++c) {
            // In the cursor's row all fixed cells are highlighted; among the scrollable cells only
            // the cursor's own is.
            PaintCell(r, c, r == CurRow ? 1 : 0, x, y, RowHeight_);
            x = Nearest(x + ColumnWidth(c));
        }
        for (int32_t c = first; c <= Columns_ && x <= W; ++c) {
            PaintCell(r, c, r == CurRow && c == CurCol ? 1 : 0, x, y, RowHeight_);
            x = Nearest(x + ColumnWidth(c));
        }
        y += RowHeight_;
    }
    if (!hScroll_.visible) device_->Line(0, H - 1, W, H - 1, shadow);
}

void OwnerGrid::PaintCell(int32_t Row, int32_t Column, int State, int32_t X, int32_t Y, int32_t Height) {
    // This also covers row 0, which PlaceCursor passes when there was no current row before.
    if (Row < 1 || Row > Rows_ || Column < 1 || Column > Columns_) return;
    // State 1 is the cursor's highlight, -1 removes that highlight, and 0 draws onto a background
    // already laid.
    int32_t tc = State == 1 ? CurrentTextColor_ : ForeColor_;
    std::u16string text;
    // The colour goes in as a suggestion that the owner may replace, and it may be a system
    // colour, since Sys resolves it only when the text is drawn.
    owner_->DataRequest(Row, Column, text, tc);
    const float w = ColumnWidth(Column);
    // For a cell at 0 that is 100 wide this is 98: the text box spans 1 to 98 and the frame
    // reaches 99.
    const int32_t x2 = Nearest(X + w - 2);
    const GridRect textBox{X + 1, Y + 1, x2, Y + Height - 2};
    const bool scrollable = Column > FixedColumns_;
    if (State != 0) {
        if (scrollable)
            device_->FrameRect({X, Y, x2 + 1, Y + Height - 1}, Sys(State == 1 ? kButtonShadow : backColor_));
        int32_t fill;
        if (State == 1)
            fill = scrollable ? CurrentCellBackColor_ : CurrentFixedBackColor_;
        else
            fill = scrollable ? backColor_ : FixedBackColor_;
        if (FixedColumns_ > 1 && Column == 1)
            device_->FillRect({X + 1, Y + 1, x2 + 2, Y + Height - 2}, Sys(fill));
        else if (scrollable && State == -1)
            device_->FillRect({X, Y, x2 + 1, Y + Height - 1}, Sys(fill));
        else
            device_->FillRect(textBox, Sys(fill));
    }
    // Tested after the fill, so an empty cell still gains or loses its highlight.
    if (text.empty()) return;
    int32_t anchor = X + 2;
    GridTextAlign align = GridTextAlign::Left;
    switch (ColumnAlignment(Column)) {
        case 1:
            anchor = x2 - 1;
            align = GridTextAlign::Right;
            break;
        case 2:
            anchor = Nearest((X + 1 + x2) / 2.0);
            align = GridTextAlign::Center;
            break;
        default:  // 0, and the values without a rule of their own
            break;
    }
    device_->Text(CellFont_, anchor, Y, align, textBox, text, Sys(tc));
}

void OwnerGrid::DrawCell(int32_t Row, int32_t Column, int State) {
    if (!device_ || Column < 1 || Column > Columns_) return;
    // The row's place follows from its distance to the top row, so DrawCell is right only for the
    // scroll position that is on screen now.
    const int32_t y = HeaderHeight_ + (Row - GetTopRow()) * RowHeight_;
    int32_t x = 0;
    if (Column <= FixedColumns_) {
        for (int32_t c = 1; c < Column; ++c) x = Nearest(x + ColumnWidth(c));
    } else {
        const int32_t first = GetFirstScrolledColumn();
        // A column scrolled off to the left has no place to be drawn.
        if (Column < first) return;
        x = GetFixedWidth();
        for (int32_t c = first; c < Column; ++c) x = Nearest(x + ColumnWidth(c));
    }
    PaintCell(Row, Column, State, x, y, RowHeight_);
}

// ---- cursor and scrolling ----

void OwnerGrid::PlaceCursor(int32_t NewRow, int32_t NewCol) {
    // A row outside the grid means no current row, while a column too far right becomes the last
    // one.
    int32_t r = NewRow < 1 || NewRow > Rows_ ? 0 : NewRow;
    int32_t c = NewCol > Columns_ ? Columns_ : NewCol;
    // The cursor does not stand in a fixed column: it goes to the first scrollable one, or to 0
    // when there is none.
    if (c <= FixedColumns_) c = FixedColumns_ < Columns_ ? FixedColumns_ + 1 : 0;
    const int32_t oldRow = CurRow, oldCol = CurCol;
    CurRow = r;
    CurCol = c;
    // The new position is stored before this call, because a scroll repaints the whole grid at
    // once and must show the cursor in its new place.
    const bool scrolled = ScrollCellIntoView(CurRow, CurCol);
    // Without a scroll only the old and new cells, the fixed cells of both rows and the header are
    // redrawn.
    if (!scrolled && device_) {
        PaintBatch batch(device_);
        if (IsCellVisible(oldRow, oldCol)) DrawCell(oldRow, oldCol, -1);
        for (int32_t i = 1; i <= FixedColumns_; ++i) DrawCell(oldRow, i, -1);
        DrawCell(CurRow, CurCol, 1);
        for (int32_t i = 1; i <= FixedColumns_; ++i) DrawCell(CurRow, i, 1);
        DrawHeaderRow();
    }
    // The events come after the drawing and only for a real change, so placing the cursor where it
    // already stands raises none.
    if (CurCol != oldCol && CurCol > FixedColumns_) owner_->EnterColumn(CurCol);
    if (CurRow != oldRow && CurRow >= 1) owner_->EnterRow(CurRow);
    if ((CurCol != oldCol || CurRow != oldRow) && CurCol > FixedColumns_ && CurRow >= 1)
        owner_->EnterCell(CurRow, CurCol);
}

void OwnerGrid::Mouse_Scroll(int32_t XSteps, int32_t YSteps, bool ScrollPage) {
    if (ScrollPage) {
        // A vertical amount takes precedence: when both are given, the horizontal one is dropped.
        if (YSteps != 0)
            ScrollBarBy(true, YSteps * vScroll_.largeChange);
        else
            ScrollBarBy(false, XSteps * hScroll_.largeChange);
    } else {
        if (YSteps != 0)
            ScrollBarBy(true, YSteps);
        else
            ScrollBarBy(false, XSteps);
    }
}

bool OwnerGrid::ScrollCellIntoView(int32_t Row, int32_t Column) {
    if (Column <= FixedColumns_ || Row == 0 || Column > Columns_ || Row > Rows_) return false;
    const int32_t vBefore = vScroll_.value, hBefore = hScroll_.value;
    VisibleRange range = GetVisibleRange(false);
    if (Row < range.TopRow) {
        ScrollToRow(Row);
    } else if (Row > range.LastRow) {
        // The top row that puts the wanted row last: with rows 1 to 10 visible, row 15 needs 15 -
        // 9 = 6 on top.
        const int32_t t = Row - (range.LastRow - range.TopRow);
        // Rounded up to a whole step, since rounding down would leave the row below the edge. With
        // 2 rows to a step a top row of 10 gives step 6, which starts at row 11.
        const int32_t k = Math::Ceiling(static_cast<double>(t - 1) / RowsPerStep_ + 1);
        ScrollToRow(k * RowsPerStep_);
    }
    if (Column < range.FirstColumn) {
        ScrollToColumn(Column);
    } else if (Column > range.LastColumn) {
        int32_t avail = Nearest(width_ - vScrollWidth_ - GetFixedWidth());
        // A column wider than the space stays its own candidate and is shown from its left edge.
        int32_t candidate = Column;
        int32_t c = Column;
        // The walk stops at the first scrollable column: further left there is nothing to show.
        for (; c >= hScroll_.min && c >= 1; --c) {
            if (ColumnWidth(c) > avail) break;
            avail = Nearest(avail - ColumnWidth(c));
            // Only a column that begins a step can come first. With 250 pixels free, columns of
            // 100 and single steps, a move to column 5 takes in 5 and 4, so column 4 is first.
            if ((c - hScroll_.min) % ColumnsPerStep_ <= 0) candidate = c;
        }
        ScrollToColumn(candidate);
    }
    return vScroll_.value != vBefore || hScroll_.value != hBefore;
}

void OwnerGrid::SetScrollValue(GridScrollBar& bar, int32_t value) {
    // A value beyond the bar's range is brought inside, as a real scroll bar does.
    value = std::clamp(value, bar.min, minmaxlib::Max(bar.min, bar.max));
    // An unchanged value ends here, which spares a repaint and a notice to the host.
    if (value == bar.value) return;
    bar.value = value;
    host_->ScrollBarsChanged();
    RepaintGrid();  // the bar's change notification
}

void OwnerGrid::ScrollToRow(int32_t Row) {
    const int32_t v = (Row - 1) / RowsPerStep_ + 1;
    if (vScroll_.value != v) SetScrollValue(vScroll_, v);
}

void OwnerGrid::ScrollToColumn(int32_t Column) {
    const int32_t v = (Column - hScroll_.min) / ColumnsPerStep_ + hScroll_.min;
    // Columns near the right end may lie beyond the last step; the bar then stops at its maximum,
    // which already shows them.
    if (v != hScroll_.value) SetScrollValue(hScroll_, v < hScroll_.max ? v : hScroll_.max);
}

void OwnerGrid::ScrollBarBy(bool vertical, int32_t Delta) {
    GridScrollBar& bar = vertical ? vScroll_ : hScroll_;
    if (Delta < 0) {
        if (bar.value <= bar.min) return;
        SetScrollValue(bar, bar.value + Delta < bar.min ? bar.min : bar.value + Delta);
    } else if (Delta >= 1) {
        if (bar.value >= bar.max) return;
        SetScrollValue(bar, bar.value + Delta > bar.max ? bar.max : bar.value + Delta);
    }
}

void OwnerGrid::ScrollBarMoved(bool horizontal, int32_t value) {
    GridScrollBar& bar = horizontal ? hScroll_ : vScroll_;
    // The change comes from the bar itself, so the host is not told again and only the grid is
    // redrawn.
    bar.value = std::clamp(value, bar.min, minmaxlib::Max(bar.min, bar.max));
    RepaintGrid();
}

void OwnerGrid::MoveCursorBy(int16_t dRow, int32_t dCol) {
    int32_t r = CurRow + dRow;
    int32_t c = CurCol;
    if (dCol < 0)
        c += dCol;
    else if (dCol >= 1 && c < Columns_)
        c += dCol;
    // With no rows this gives 0, which PlaceCursor takes as no current row.
    r = minmaxlib::Min(minmaxlib::Max(r, 1), Rows_);
    c = minmaxlib::Min(minmaxlib::Max(c, 1), Columns_);
    PlaceCursor(r, c);
}

// ---- input ----

void OwnerGrid::KeyDown(int16_t keyCode, int16_t shift) {
    // The owner sees the key first and may change the code or the shift state; setting the code to
    // 0 keeps the grid from acting on it.
    owner_->KeyDown(keyCode, shift);
    // In the shift state 1 is Shift, 2 is Ctrl and 4 is Alt.
    const bool ctrl = (shift & 2) != 0, alt = (shift & 4) != 0;
    switch (keyCode) {
        case 36:  // Home
            PlaceCursor(ctrl ? 1 : CurRow, FixedColumns_ + 1);
            break;
        case 35:  // End
            PlaceCursor(ctrl ? Rows_ : CurRow, Columns_);
            break;
        case 37:  // Left
            if (ctrl)
                PlaceCursor(CurRow, FixedColumns_ + 1);
            else
                MoveCursorBy(0, -1);
            break;
        case 39:  // Right
            if (ctrl)
                PlaceCursor(CurRow, Columns_);
            else
                MoveCursorBy(0, 1);
            break;
        case 38:  // Up
            if (ctrl)
                PlaceCursor(1, CurCol);
            else
                MoveCursorBy(-1, 0);
            break;
        case 40:  // Down
            if (ctrl)
                PlaceCursor(Rows_, CurCol);
            else
                MoveCursorBy(1, 0);
            break;
        case 33:  // Page Up
            // The page keys move by five rows with no modifier and by five columns with Alt; other
            // combinations do nothing.
            if (shift == 0)
                MoveCursorBy(-5, 0);
            else if (alt)
                MoveCursorBy(0, -5);
            break;
        case 34:  // Page Down
            if (shift == 0)
                MoveCursorBy(5, 0);
            else if (alt)
                MoveCursorBy(0, 5);
            break;
        case 93:  // the context-menu key
            // The key raises the owner's Popup event, but does not open the automatic information
            // box.
            if (!AutoPopup_) ShowCellPopup(CurCol, CurRow);
            break;
        case 107:  // keypad +
            // Pressing the key again on the column already sorted this way takes the sort off.
            if (Sortable_) RequestSort(SortColumn_ == CurCol ? 0 : CurCol);
            break;
        case 109:  // keypad -
            if (Sortable_) RequestSort(SortColumn_ == -CurCol ? 0 : -CurCol);
            break;
        default:
            break;
    }
}

void OwnerGrid::KeyPress(int16_t keyAscii) {
    owner_->KeyPress(keyAscii);
}

void OwnerGrid::KeyUp(int16_t keyCode, int16_t shift) {
    owner_->KeyUp(keyCode, shift);
}

OwnerGrid::CellHit OwnerGrid::CellFromPoint(int32_t X, int32_t Y) const {
    CellHit hit;
    if (Y <= HeaderHeight_) {
        // Row 0 is the header and -1 the space below the last row. Found speaks for the column
        // alone, so callers must look at the row as well.
        hit.Row = 0;
    } else {
        // With a header of 18, rows of 16 and row 1 on top, y = 40 gives 22 / 16 + 1 = row 2.
        hit.Row = Nearest(Y - HeaderHeight_) / RowHeight_ + GetTopRow();
        if (hit.Row > Rows_) hit.Row = -1;
    }
    if (X < 0) return hit;
    int32_t x = 0;
    auto test = [&](int32_t c) {
        const float w = ColumnWidth(c);
        // Both edges count, so a point on the border of two columns belongs to the left one, which
        // is tested first.
        if (x <= X && X <= x + w) {
            hit.Found = true;
            hit.Column = c;
            return true;
        }
        x = Nearest(x + w);
        return false;
    };
    // Fixed columns are tested first because the scrolled ones start from the x at which these
    // end.
    for (int32_t c = 1; c <= FixedColumns_ && c <= Columns_; ++c)
        if (test(c)) return hit;
    // Columns start right of the point once x passes it: the walk ends there.
    for (int32_t c = GetFirstScrolledColumn(); c <= Columns_ && x <= X; ++c)
        if (test(c)) return hit;
    return hit;
}

void OwnerGrid::HandleMouse(int32_t X, int32_t Y, int Action) {
    CellHit hit = CellFromPoint(X, Y);
    if (!hit.Found) return;
    if (hit.Row <= 0) {
        // Action is 0 for a press, 1 for a move with a button held and 2 for a release.
        if (Action == 1) {
            if (hit.Row == 0)
                MoveCursorBy(-1, 0);
            else
                MoveCursorBy(0, 0);
        } else if (Action == 0 && hit.Row == 0 && Sortable_) {
            CycleSortOnHeader(hit.Column);
        }
        return;
    }
    PlaceCursor(hit.Row, hit.Column);
}

void OwnerGrid::MouseDown(int16_t button, int32_t x, int32_t y) {
    // The middle button with Alt toggles the wheel hook only inside the development environment,
    // which never runs this program.
    if (button == 1 || button == 2) HandleMouse(x, y, 0);
}

void OwnerGrid::MouseMove(int16_t buttons, int32_t x, int32_t y) {
    // This is an exact match, so with both buttons held (3) the cursor does not follow the
    // pointer.
    if (buttons == 1 || buttons == 2) HandleMouse(x, y, 1);
    if (buttons != 0)
        host_->SetDefaultCursor();
    else
        UpdateMouseCursor(x, y);
}

void OwnerGrid::MouseUp(int16_t button, int32_t x, int32_t y) {
    if (button == 2) {
        HandleMouse(x, y, 2);
        CellHit hit = CellFromPoint(x, y);
        if (hit.Found && hit.Row > 0) ShowCellPopup(hit.Column, hit.Row);
    } else if (button == 1) {
        HandleMouse(x, y, 2);
    }
}

void OwnerGrid::DblClick() {
    // No position comes with the double click, so the event names the cursor's cell and is left
    // out when the cursor has no row or column.
    if (CurCol > FixedColumns_ && CurRow >= 1) owner_->DblClickCell(CurRow, CurCol);
}

void OwnerGrid::UpdateMouseCursor(int32_t X, int32_t Y) {
    // The hand marks a header cell that can be clicked to sort; the empty header space right of
    // the last column does not count.
    if (Sortable_ && Y <= HeaderHeight_ && CellFromPoint(X, Y).Found)
        host_->SetHandCursor();
    else
        host_->SetDefaultCursor();
}

// The column comes first here, while the owner's DataRequest and Popup take the row first.
void OwnerGrid::ShowCellPopup(int32_t Column, int32_t Row) {
    if (AutoPopup_) {
        // Only a data cell has a text to show.
        if (Row < 1 || Row > Rows_ || Column < 1 || Column > Columns_) return;
        std::u16string text;
        int32_t color = 0;
        owner_->DataRequest(Row, Column, text, color);
        // The text is asked for anew, since the grid keeps none; the colour is needed only for the
        // call.
        host_->ShowInformation(text);
    } else if (Row > 0) {
        owner_->Popup(Row, Column);
    }
}

// ---- sorting ----

void OwnerGrid::CycleSortOnHeader(int32_t Column) {
    // Column 1 goes through 1, -1 and 0 on repeated clicks, while another column, such as 3,
    // alternates between 3 and -3 once chosen.
    if (SortColumn_ == -1 && Column == 1)
        RequestSort(0);
    else if (std::abs(SortColumn_) != Column)
        RequestSort(Column);
    else
        RequestSort(-SortColumn_);
}

void OwnerGrid::RequestSort(int32_t n) {
    if (n == SortColumn_) return;
    // The owner sorts before the mark is set and may change n through the reference; the repaint
    // comes last, so it reads the rows in their new order.
    owner_->SortBy(n);
    // If the owner answers with a column outside the grid, the former sort column stays.
    SetSortColumn(n);
    RepaintGrid();
    int32_t x = 0, y = 0;
    if (host_->CursorPosInWindow(x, y)) UpdateMouseCursor(x, y);
}

}  // namespace codrovan
