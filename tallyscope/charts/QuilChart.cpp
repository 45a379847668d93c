/*
 * Runs one drawing from start to end and holds the state, axis arithmetic and output calls that
 * the chart types share. Callers first store series, labels, colours and reference lines. Draw
 * then makes a new surface, sets a scale and the canvas, and runs title, footer, chart, reference
 * lines and legend as separate guarded steps. The steps hand results on through members: the
 * chart's step leaves the plot area and scale that ValueToY and DrawYLines read. Coordinates
 * become finite Singles before they reach the surface. The output calls use the surface of the
 * last Draw and throw when there is none.
 */
#include "tallyscope/charts/QuilChart.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>

#include "platform/InternalError.h"
#include "platform/VBError.h"
#include "toolkit/drawing/Bitmap.h"
#include "vbruntime/FormatNum.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan {

namespace {

// Red sits in the low byte and blue in the third, so Rgb(1, 2, 3) is 0x030201. Each part must lie
// in 0 to 255, since nothing masks it.
constexpr int32_t Rgb(int32_t r, int32_t g, int32_t b) {
    return r | g << 8 | b << 16;
}

// The system colour of window text, resolved by the surface when it makes the pen.
constexpr int32_t kWindowText = static_cast<int32_t>(0x80000008u);

// Indexed by series number, so element 0 belongs to no series; series 9 and 10 start black.
constexpr std::array<int32_t, 11> kDefaultSeriesColors = {0,
                                                          Rgb(84, 104, 159),
                                                          Rgb(138, 72, 72),
                                                          Rgb(204, 116, 29),
                                                          Rgb(87, 121, 26),
                                                          Rgb(244, 31, 121),
                                                          Rgb(255, 219, 0),
                                                          Rgb(153, 164, 201),
                                                          Rgb(185, 148, 148),
                                                          0,
                                                          0};

// Errors carry the VB run-time numbers, such as 6 for overflow, 9 for a subscript and 91 for an
// unset object, together with the name of the failing operation.
[[noreturn]] void Fail(int number, const char* operation, const char* description) {
    throw VBError(number, std::string("QuilChart.") + operation, description);
}

// A coordinate as the surface takes it: a Single, which an infinite or undefined value never is.
float ToSingle(double value) {
    // The range test comes before the cast, because converting a double beyond the range of a
    // Single is undefined in C++. A value of 1e39 ends here with error 6.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
        Fail(6, "Draw", "Overflow");
    }
    return static_cast<float>(value);
}

float DefaultRandom() {
    // One generator for the whole program, never reseeded, as the platform's Rnd.
    static std::mt19937 generator;
    static std::uniform_real_distribution<float> uniform(0.0f, 1.0f);
    float r = uniform(generator);
    // Rounding in the float distribution can yield exactly 1, which becomes 0 to keep the result
    // below 1.
    return r < 1.0f ? r : 0.0f;
}

}  // namespace

Fixed4 Fixed4::FromDouble(double value) {
    const double ticks = std::nearbyint(value * kScale);
    // The test is negated so that NaN, which fails both comparisons, is refused too. The limits
    // lie just inside int64_t and allow amounts up to about 9.2e14.
    if (!(ticks > -9.2e18 && ticks < 9.2e18)) Fail(6, "Fixed4", "Overflow");
    return Fixed4{static_cast<int64_t>(ticks)};
}

QuilChart::QuilChart(QuilChartEnvironment environment) : environment_(std::move(environment)) {
    seriesColor_ = kDefaultSeriesColors;
    // The data colours start as a copy of the series colours, with 10 as the highest index; a
    // later SetSeriesColor does not reach them.
    DataColors.assign(seriesColor_.begin(), seriesColor_.end());
    // Element 0 stays unused, so that AddYLine can number the lines from 1.
    YLines.resize(1);
}

QuilChart::~QuilChart() = default;

template <class Step>
void QuilChart::Guarded(Step&& step) {
    // Exceptions of every type are caught. What the step drew or stored before it failed stays,
    // and the next steps work with the members as they then are.
    try {
        step();
    } catch (...) {
        // The step is left out and the drawing goes on with the next one.
        InternalError::PassOverInHandler("QuilChart.Guarded");
    }
}

// Range and null are both checked here, so a missing series becomes an error that ends the calling
// step instead of a bad read.
const CStats& QuilChart::SeriesAt(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= Series.size()) Fail(9, "Series", "Subscript out of range");
    if (!Series[static_cast<size_t>(index)])
        Fail(91, "Series", "Object variable or With block variable not set");
    return *Series[static_cast<size_t>(index)];
}

DrawingSurface& QuilChart::Surface() {
    if (!surface_) Fail(91, "Draw", "Object variable or With block variable not set");
    return *surface_;
}

// For the output methods, which run outside Guarded: a call before the first Draw throws error 91
// to the caller under that method's own name.
DrawingSurface& QuilChart::DrawnSurface(const char* member) {
    if (!surface_) Fail(91, member, "Object variable or With block variable not set");
    return *surface_;
}

float QuilChart::Random() {
    return environment_.Random ? environment_.Random() : DefaultRandom();
}

// ---- Drawing through the surface ----

void QuilChart::SetFontSize(double size) {
    DrawingSurface& s = Surface();
    s.Font().Size = size;
    s.ApplyFont(false);
}

void QuilChart::Line(double x1, double y1, double x2, double y2, std::optional<int32_t> color,
                     std::optional<double> width) {
    // The coordinates are converted before the surface is touched, so a bad one leaves nothing
    // half drawn. Box, Triangle, Text and TextRect keep the same order.
    const float a = ToSingle(x1), b = ToSingle(y1), c = ToSingle(x2), d = ToSingle(y2);
    Surface().DrawLine(a, b, c, d, color, width);
}

void QuilChart::Box(double x1, double y1, double x2, double y2, std::optional<int32_t> fillColor,
                    bool border) {
    const float a = ToSingle(x1), b = ToSingle(y1), c = ToSingle(x2), d = ToSingle(y2);
    Surface().DrawBox(a, b, c, d, fillColor, border);
}

void QuilChart::Triangle(double x1, double y1, double x2, double y2, double x3, double y3, int32_t color,
                         bool border) {
    const float a = ToSingle(x1), b = ToSingle(y1), c = ToSingle(x2), d = ToSingle(y2), e = ToSingle(x3),
                f = ToSingle(y3);
    Surface().DrawTriangle(a, b, c, d, e, f, color, border);
}

void QuilChart::Text(const std::u16string& text, double x, double y) {
    const float a = ToSingle(x), b = ToSingle(y);
    Surface().PrintText(text, a, b);
}

void QuilChart::TextRect(const std::u16string& text, double x1, double y1, double x2, double y2) {
    const float a = ToSingle(x1), b = ToSingle(y1), c = ToSingle(x2), d = ToSingle(y2);
    Surface().PrintTextRect(text, a, b, c, d, 0, 0);
}

double QuilChart::TextWidth(const std::u16string& text) {
    return Surface().TextWidth(text);
}

double QuilChart::TextHeight(const std::u16string& text) {
    return Surface().TextHeight(text);
}

// ---- Public members ----

void QuilChart::Draw(bool Monochrome) {
    // The previous surface is destroyed here, so a pointer taken earlier from GetMetafile is no
    // longer valid.
    surface_.reset();
    surface_ = environment_.NewSurface ? environment_.NewSurface() : std::make_unique<MetafileSurface>();
    // The starting scale covers the value count of series 1 and the values of all series. The bar
    // chart uses it as it stands, while both histograms set their own later.
    Guarded([&] { SetScale(SeriesAt(1).Count(), SeriesMaximum(1), 1, SeriesMinimum(1)); });
    ForeColor = Monochrome ? 0 : kWindowText;
    AxisColor = Monochrome ? 0 : Rgb(64, 0, 128);
    // The pie needs a colour for each value of series 1, so the palette must be long enough before
    // the chart and the legend read it.
    if (ChartType() == 9) Guarded([&] { ExtendDataColors(SeriesAt(1).Count()); });
    // The order matters: the canvas area needs CanvasHeight, the legend area needs canvas_, and
    // Create needs the height.
    Guarded([&] { SetCanvasSize(); });
    Guarded([&] { SetCanvasArea(); });
    if (HasLegend) Guarded([&] { SetLegendArea(); });
    Guarded([&] {
        Surface().Create(150, CanvasHeight, Monochrome, environment_.ApplicationTitle, Title, 2, nullptr);
    });
    // This is the standard pen. Lines drawn without a colour of their own depend on it, so helpers
    // that change the pen set it back to these values.
    Guarded([&] { Surface().SetLineProperties(2, ForeColor, 256); });
    Guarded([&] {
        MetafileFont& font = Surface().Font();
        font.Size = 80;
        font.Weight = 400;
        font.Italic = false;
        font.Underline = false;
        font.Strikethrough = false;
        font.Name = u"Verdana";
        Surface().ApplyFont(false);
    });
    Guarded([&] { DrawTitle(); });
    Guarded([&] { DrawFooter(); });
    // Reference lines follow the chart because they need the plot area and scale that its step
    // leaves behind. Types 3, 8 and 9 get none.
    switch (ChartType()) {
        case 0:
            Guarded([&] { DrawBarChart(Series, DataLabels, HasDataLabels, false); });
            Guarded([&] { DrawYLines(); });
            break;
        case 1:
            // This changes the caller's option: the legend stays off in later draws until
            // HasLegend is set again, for example by SetLegendData.
            HasLegend = false;
            Guarded([&] { DrawQuantileHistogram(); });
            Guarded([&] { DrawYLines(); });
            break;
        case 2:
            Guarded([&] { DrawFrequencyHistogram(); });
            Guarded([&] { DrawYLines(); });
            break;
        case 3:
            Guarded([&] { DrawDistributionPie(); });
            break;
        case 4:
        case 5:
            Guarded([&] { DrawTimeSeries(ChartType() == 5); });
            Guarded([&] { DrawYLines(); });
            break;
        case 6:
        case 7:
            Guarded([&] { DrawScatter(ChartType() == 6); });
            Guarded([&] { DrawYLines(); });
            break;
        case 8:
            Guarded([&] { DrawKiviat(); });
            break;
        case 9:
            Guarded([&] { DrawPieChart(Series); });
            break;
        default:
            // Other types draw nothing but the frame.
            break;
    }
    Guarded([&] { DrawLegendForType(); });
    Guarded([&] { Surface().Ready(); });
}

void QuilChart::Display(DeviceContext& hDC, float x1, float y1, float x2, float y2) {
    DrawnSurface("Display").Play(hDC, x1, y1, x2, y2, false);
}

void QuilChart::DemoStats() {
    SeriesCount = 3;
    SeriesArray demo(4);
    std::vector<std::u16string> names(4);
    for (int32_t s = 1; s <= 3; ++s) {
        auto stats = std::make_shared<CStats>();
        stats->Init(10, false);
        // The spread grows with the index: value i lies from -50 * i to just under 50 * i. A
        // random 0.75 at i = 10 gives 750 - 500 = 250.
        for (int32_t i = 1; i <= 10; ++i) {
            // Single arithmetic, as the demonstration values were always computed.
            const float value = Random() * 100.0f * static_cast<float>(i) - 50.0f * static_cast<float>(i);
            stats->AddValue(value);
        }
        stats->CalcStats();
        demo[static_cast<size_t>(s)] = std::move(stats);
        names[static_cast<size_t>(s)] = u"Series" + VBBuiltins::NumberText(s);
    }
    std::vector<std::u16string> labels(11);
    for (int32_t i = 1; i <= 10; ++i) {
        std::u16string label;
        for (int letter = 0; letter < 2; ++letter) {
            // A number from 65 to just under 90 is rounded to a whole character code, which gives
            // the capitals A to Z; A and Z come up half as often as the others.
            label += static_cast<char16_t>(VBBuiltins::CLng(static_cast<double>(Random() * 25.0f + 65.0f)));
        }
        labels[static_cast<size_t>(i)] = label + VBBuiltins::NumberText(i);
    }
    SetDataKiviat(3, demo, labels, false);
    SetLegendData(names);
    SetDataLabels(labels);
    FooterText = u"Demo chart by " + environment_.ApplicationTitle;
}

bool QuilChart::SaveBMP(const std::u16string& Filename, int32_t Mode, int32_t WidthPixel) {
    return DrawnSurface("SaveBMP").SaveBMP(Filename, WidthPixel, 0, Mode, true);
}

std::unique_ptr<Bitmap> QuilChart::GetBitmap(int32_t Mode, int32_t WidthPixel) {
    return DrawnSurface("GetBitmap").MakeBitmap(WidthPixel, 0, Mode, true);
}

void QuilChart::SetNumberFormat(int32_t newYFormat, int32_t newXFormat) {
    YFormat = newYFormat;
    XFormat = newXFormat;
}

void QuilChart::SetData(int16_t NewSeries, const SeriesArray& pStats) {
    SeriesCount = NewSeries;
    Series = pStats;
}

void QuilChart::SetDataKiviat(int16_t NewSeries, const SeriesArray& pStats,
                              const std::vector<std::u16string>& Label, bool IsPercentage) {
    // Series must be stored first, because SeriesAt reads the member in the loop below. A missing
    // series throws there, with the new Series and SeriesCount already in place.
    Series = pStats;
    SeriesCount = NewSeries;
    int32_t largest = 0;
    for (int32_t i = 1; i <= NewSeries; ++i) largest = std::max(largest, SeriesAt(i).Count());
    KiviatLabelCount = VBBuiltins::CInt(largest);
    KiviatLabels = Label;
    // One label per spoke plus the unused element 0: missing labels become empty and surplus ones
    // are dropped. Series of 5 and 8 values give 9 elements.
    KiviatLabels.resize(static_cast<size_t>(KiviatLabelCount) + 1);
    YFormat = IsPercentage ? 1 : 0;
}

int32_t QuilChart::SeriesColor(int16_t series) const {
    return series >= 1 && series <= 10 ? seriesColor_[static_cast<size_t>(series)] : 0;
}

void QuilChart::SetSeriesColor(int16_t series, int32_t vNewValue) {
    if (series >= 1 && series <= 10) seriesColor_[static_cast<size_t>(series)] = vNewValue;
}

bool QuilChart::PrintOut(PrintContext* hDC) {
    return DrawnSurface("PrintOut").PrintOut(hDC);
}

void QuilChart::SetLegendData(const std::vector<std::u16string>& pSeriesName) {
    // A negative count would turn into a huge size in the resize below.
    if (SeriesCount < 0) Fail(9, "SetLegendData", "Subscript out of range");
    HasLegend = true;
    HasSeriesNames = true;
    SeriesNames = pSeriesName;
    // The names are cut or padded to the current SeriesCount, so the series must be set before the
    // legend names. With a count of 0 only the unused element 0 is left.
    SeriesNames.resize(static_cast<size_t>(SeriesCount) + 1);
}

void QuilChart::SetDataLabels(const std::vector<std::u16string>& pDataLabel) {
    DataLabels = pDataLabel;
    HasDataLabels = true;
}

void QuilChart::SetDataColors(const std::vector<int32_t>& pDataColor) {
    DataColors = pDataColor;
    HasDataColors = true;
}

bool QuilChart::SaveWMF(const std::u16string& Filename, float Scaled) {
    // The test is written so that NaN also ends as 1.
    return DrawnSurface("SaveWMF").SavePlaceableWMF(Filename, Scaled > 0 ? Scaled : 1.0f, nullptr);
}

void QuilChart::CopyToClipboard() {
    DrawnSurface("CopyToClipboard").CopyToClipboard(nullptr, 0, 0);
}

void QuilChart::AddYLine(double YValue, const std::u16string& Caption, int32_t Color) {
    ++YLineCount;
    YLines.resize(static_cast<size_t>(YLineCount) + 1);
    YLines[static_cast<size_t>(YLineCount)] = YLine{YValue, Caption, Color};
}

// ---- Canvas, legend, footer and colours ----

void QuilChart::SetCanvasSize() {
    Aspect = ChartType() == 3 || ChartType() == 9 ? 1.0f : 4.0f / 3.0f;
    // 150 / (4 / 3) comes to about 112.5, and CLng rounds halves to even as in VB, which gives
    // 112; an aspect of 1 gives 150.
    CanvasHeight = VBBuiltins::CLng(150.0f / Aspect);
}

void QuilChart::SetCanvasArea() {
    // CanvasHeight is in millimetres and the edges are in tenths: a height of 112 puts the bottom
    // at -1119, and 150 puts it at -1499.
    canvas_ = {0, -5, 1494, -10 * CanvasHeight + 1};
}

void QuilChart::SetLegendArea() {
    // A strip 50 units high that begins 80 units above the canvas bottom. With the bottom at -1119
    // it runs from -989 down to -1039.
    legend_ = {canvas_.left + 100, canvas_.bottom + 130, canvas_.right - 40, canvas_.bottom + 80};
}

void QuilChart::DrawFooter() {
    if (FooterText.empty()) return;
    // The size must be set before the text is measured. The footer is right-aligned and ends 40
    // units inside the canvas, in line with the legend area.
    SetFontSize(30);
    const double w = TextWidth(FooterText);
    const double h = TextHeight(FooterText);
    Text(FooterText, canvas_.right - 40 - w, canvas_.bottom + 1.5 * h);
}

void QuilChart::DrawLegendForType() {
    switch (ChartType()) {
        case 3:
            // Element 0 is no label, so the count is the size less one; an empty array would make
            // it -1.
            if (DataLabels.empty()) Fail(9, "DrawLegendForType", "Subscript out of range");
            DrawLegend(static_cast<int32_t>(DataLabels.size()) - 1, DataLabels, DataColors, 1);
            break;
        case 4:
        case 5:
        case 6:
            // Series 1 holds the dates or horizontal values in these types, so captions and
            // colours start at series 2 and the count is one less.
            DrawLegend(SeriesCount - 1, SeriesNames, seriesColor_, 2);
            break;
        case 9:
            if (HasDataLabels) DrawLegend(SeriesAt(1).Count(), DataLabels, DataColors, 1);
            break;
        default:
            DrawLegend(SeriesCount, SeriesNames, seriesColor_, 1);
            break;
    }
}

void QuilChart::ExtendDataColors(int32_t Count) {
    // Signed and 64 bits wide, so that an empty palette gives -1 and filling starts at index 0.
    const int64_t upper = static_cast<int64_t>(DataColors.size()) - 1;
    if (Count <= upper) return;
    DataColors.resize(static_cast<size_t>(Count) + 1);
    for (int64_t i = upper + 1; i <= Count; ++i) {
        // Brightness rises with the index to 255 at Count, and the remainder by 7 picks the hue.
        // With 11 entries present and Count 20, entry 11 gets 110 + 55 = 165 and hue 4, which is
        // Rgb(0, 165, 165), and entry 20 becomes white.
        const int32_t l = VBBuiltins::CLng(static_cast<double>(i) * 200 / Count + 55);
        int32_t color = 0;
        switch (i % 7) {
            case 0:
                color = Rgb(l, 0, 0);
                break;
            case 1:
                color = Rgb(0, 0, l);
                break;
            case 2:
                color = Rgb(0, l, 0);
                break;
            case 3:
                color = Rgb(l, 0, l);
                break;
            case 4:
                color = Rgb(0, l, l);
                break;
            case 5:
                color = Rgb(l, l, 0);
                break;
            default:
                color = Rgb(l, l, l);
                break;
        }
        DataColors[static_cast<size_t>(i)] = color;
    }
}

double QuilChart::SeriesMaximum(int32_t FromSeries) const {
    // A start above 1 leaves out the series before it. The first series is read ahead of the loop,
    // so it must exist; if it does not, error 9 or 91 ends the step.
    double result = SeriesAt(FromSeries).Max();
    for (int32_t i = FromSeries + 1; i <= SeriesCount; ++i) {
        if (SeriesAt(i).Max() > result) result = SeriesAt(i).Max();
    }
    return result;
}

double QuilChart::SeriesMinimum(int32_t FromSeries) const {
    double result = SeriesAt(FromSeries).Min();
    for (int32_t i = FromSeries + 1; i <= SeriesCount; ++i) {
        if (SeriesAt(i).Min() < result) result = SeriesAt(i).Min();
    }
    return result;
}

// ---- Axes ----

float QuilChart::ValueToY(double Value) const {
    if (YMax == YMin) Fail(11, "ValueToY", "Division by zero");
    // YMin maps to the bottom of the plot and YMax to its top. With a scale of 0 to 200 and a plot
    // from -900 to -100, the value 50 gives 0.25 * 800 - 900 = -700. Values outside the scale are
    // not clipped and land outside the plot.
    return ToSingle((Value - YMin) / (YMax - YMin) * (double(plot_.top) - plot_.bottom) + plot_.bottom);
}

void QuilChart::DrawXAxisLine() {
    // The axis lies at AxisValue, which need not be the bottom of the plot, and runs on to the
    // canvas edge, where its arrow head sits.
    const float y = ValueToY(AxisValue);
    Line(plot_.left, y, canvas_.right, y, AxisColor);
    DrawAxisArrowHead(static_cast<float>(plot_.left), y, static_cast<float>(canvas_.right), y, AxisColor);
}

void QuilChart::DrawYAxisLine() {
    Line(plot_.left, plot_.bottom, plot_.left, canvas_.top, AxisColor);
    DrawAxisArrowHead(static_cast<float>(plot_.left), static_cast<float>(plot_.bottom),
                      static_cast<float>(plot_.left), static_cast<float>(canvas_.top), AxisColor);
}

void QuilChart::DrawAxisArrowHead(float X1, float Y1, float X2, float Y2, int32_t Color) {
    // The angle leads from the tip back along the axis: pi for the axis to the right, and pi / 2
    // for the one upwards, as the sine is subtracted from y. The two corners lie 40 units away at
    // 15 degrees to either side, about 39 units behind the tip and 10 off the line.
    const float a = LineAngle(X2 - X1, Y2 - Y1);
    constexpr float k = std::numbers::pi_v<float> / 12;
    Surface().SetLineProperties(2, Color, 0);
    const double p1x = X2 + 40 * std::cos(a + k), p1y = Y2 - 40 * std::sin(a + k);
    const double p2x = X2 + 40 * std::cos(a - k), p2y = Y2 - 40 * std::sin(a - k);
    Triangle(X2, Y2, p1x, p1y, p2x, p2y, Color, true);
    Surface().SetLineProperties(2, ForeColor, 256);
}

float QuilChart::LineAngle(float Dx, float Dy) {
    constexpr float pi = std::numbers::pi_v<float>;
    // A vertical line has no finite slope, so the sign of Dy decides: pi / 2 upwards, -pi / 2
    // downwards and 0 for a line of no length.
    if (Dx == 0) return static_cast<float>((Dy > 0) - (Dy < 0)) * pi / 2;
    float a = std::atan(Dy / Dx);
    if (Dx > 0) a += pi;
    return a;
}

double QuilChart::NiceStep(int32_t Steps, double MinValue, double MaxValue, int16_t& Decimals) {
    // An empty range gives a step of 0, which the caller must handle; DrawFrequencyHistogram turns
    // it into a bin width of 1.
    if (MaxValue == MinValue) {
        Decimals = 0;
        return 0;
    }
    const double raw = (MaxValue - MinValue) / Steps;
    // A reversed or undefined range has no logarithm.
    if (!(raw > 0) || !std::isfinite(raw)) Fail(5, "NiceStep", "Invalid procedure call or argument");
    // e places the leading digit m of the raw step. For 0 to 100 in 7 steps raw is 14.29, e is 2
    // and m is 1, so the step is 10 without decimals. For 0 to 2.5 raw is 0.357, e is 0 and m is
    // 4, so the step is 0.5 with one decimal.
    const int32_t e = static_cast<int32_t>(std::floor(std::log(raw) / std::log(10.0))) + 1;
    Decimals = static_cast<int16_t>(1 - e >= 0 ? 1 - e : 0);
    const double m = std::nearbyint(raw * std::pow(10.0, 1 - e));
    const double unit = std::pow(10.0, e - 1);
    double step;
    if (m == 1)
        step = unit;
    else if (m == 2)
        step = 2 * unit;
    else if (m >= 3 && m <= 5)
        step = 5 * unit;
    else
        step = 10 * unit;
    // A unit too small for a double becomes 0; the raw step is used then.
    return step == 0 ? raw : step;
}

double QuilChart::NiceDateStep(int32_t Steps, double MinDate, double MaxDate) {
    if (MaxDate == MinDate) return 0;
    // The step is in days and is fitted to parts of a year of 365.25 days. A span of 400 days in 4
    // steps gives 100, which becomes a quarter of 91.3125; a raw step of 60 becomes two months,
    // 60.875.
    const double raw = (MaxDate - MinDate) / Steps;
    double step;
    if (raw > 365)
        step = std::nearbyint(raw / 365.25) * 365.25;
    else if (raw >= 180)
        step = 182.625;
    else if (raw >= 90)
        step = 91.3125;
    else if (raw >= 30)
        step = std::nearbyint(raw / 30.4375) * 30.4375;
    else if (raw >= 14)
        step = 14;
    else if (raw >= 7)
        step = 7;
    else
        step = std::nearbyint(raw);
    // A raw step of half a day or less rounds to 0 and becomes one day.
    return step == 0 ? 1 : step;
}

double QuilChart::TruncateDateToStep(double Date, double Step) {
    int32_t mode = -1;
    if (Step >= 365)
        mode = 0;
    else if (Step >= 90)
        mode = 1;
    else if (Step >= 30)
        mode = 2;
    // Steps under 30 days leave the date as it is. Half-year steps share mode 1 with quarters.
    if (mode < 0) return Date;
    const std::optional<double> start = FormatNum::TruncateDate(Date, mode);
    if (!start) Fail(13, "TruncateDateToStep", "Type mismatch");
    return *start;
}

void QuilChart::DrawYLines() {
    for (int32_t k = 1; k <= YLineCount; ++k) {
        const YLine& line = YLines.at(static_cast<size_t>(k));
        // A value outside the scale still gets its line, above or below the plot. Without a value
        // range ValueToY throws, and no reference line is drawn.
        const float y = ValueToY(line.Value);
        Line(plot_.left, y, plot_.right, y, line.Color);
        const double h = TextHeight(line.Caption);
        // Text is placed by its top edge, so half its height above the line centres the caption on
        // it. The leading space keeps it off the plot.
        Text(u" " + line.Caption, plot_.right, y + h / 2);
    }
}

}  // namespace codrovan
