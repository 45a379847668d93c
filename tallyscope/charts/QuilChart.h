#pragma once
// The viewer's chart object. A caller hands it statistics series with names, labels, colours and
// options, picks a chart type (0 to 9), calls Draw and takes the picture out: played into a device
// context, as a bitmap, as BMP or placeable WMF file, on the clipboard, on a printer, or as the
// drawing surface itself.
//
// Every chart is a vector drawing on a canvas 150 mm wide and 112 mm high (150 mm for the pies),
// in tenths of a millimetre with y growing upwards: the top edge lies near y = 0 and lower points
// have more negative y. A font size is the character height in those units.
//
// Draw never fails: each of its steps runs on its own, and a step that fails (no series, a value
// range of no width, an index outside an array) is left out while the next one runs, so a chart
// with bad data still gets its title, footer and legend. A coordinate that is not a finite number
// fails its step instead of reaching the surface, as the division it came from would have.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "tables/metricdata/CStats.h"
#include "toolkit/drawing/DrawingSurface.h"

namespace codrovan {

class Bitmap;
class DeviceContext;
class PrintContext;

// A horizontal reference line across the plot, its caption right of the plot.
struct YLine {
    double Value = 0;
    std::u16string Caption;
    int32_t Color = 0;
};

// A fixed-point amount with four decimals (bin widths and bounds, whose repeated sums must stay
// exact), held as ten-thousandths.
struct Fixed4 {
    static constexpr int64_t kScale = 10000;
    int64_t Ticks = 0;
    // The nearest amount, halves to even.
    static Fixed4 FromDouble(double value);
    double ToDouble() const { return static_cast<double>(Ticks) / kScale; }
};

// What a chart takes from its surroundings.
struct QuilChartEnvironment {
    // A new drawing surface for each Draw; none: the metafile surface.
    std::function<std::unique_ptr<DrawingSurface>()> NewSurface;
    // Uniform random numbers from 0 up to 1 (the demonstration data); none: the program's one
    // generator, never reseeded.
    std::function<float()> Random;
    // The application named in each picture's description and in the demonstration footer.
    std::u16string ApplicationTitle = u"Tallyscope";
};

class QuilChart {
  public:
    // Arrays are used from index 1; element 0 of an array given to the chart is not read.
    using SeriesArray = std::vector<std::shared_ptr<CStats>>;

    explicit QuilChart(QuilChartEnvironment environment = {});
    ~QuilChart();
    QuilChart(const QuilChart&) = delete;
    QuilChart& operator=(const QuilChart&) = delete;

    std::u16string Title;
    std::u16string FooterText;
    int32_t GridLineColor = 0xEEEEEE;
    bool HasLegend = false;
    bool HasSeriesNames = false;
    bool HasDataLabels = false;
    // The data point that the bar chart marks with an arrow under the plot; 0 or less: none.
    int32_t HighlightArrowDataPoint = 0;

    void Draw(bool Monochrome);
    // The picture in the rectangle, shrunk to its proportions and anchored at (x1, y1).
    void Display(DeviceContext& hDC, float x1, float y1, float x2, float y2);
    // Three series of ten random values with names, labels and a footer; the chart type stays.
    void DemoStats();
    // Mode is the colour mode (0: by the number of colours used); the height follows the width.
    bool SaveBMP(const std::u16string& Filename, int32_t Mode, int32_t WidthPixel);
    // Null when no bitmap can be made.
    std::unique_ptr<Bitmap> GetBitmap(int32_t Mode, int32_t WidthPixel);
    // Formats of the value axis and of the horizontal axis: 0 number, 1 percentage, 2 date.
    void SetNumberFormat(int32_t YFormat, int32_t XFormat);
    int32_t ChartType() const { return chartType_; }
    void SetChartType(int32_t vNewValue) { chartType_ = vNewValue; }
    // The series objects stay shared with the caller.
    void SetData(int16_t NewSeries, const SeriesArray& pStats);
    void SetDataKiviat(int16_t NewSeries, const SeriesArray& pStats, const std::vector<std::u16string>& Label,
                       bool IsPercentage);
    // Chart type 8: one spoke per value, one closed polygon per series.
    void DrawKiviat();
    // Colours of series 1 to 10; other indexes read 0 and are not stored.
    int32_t SeriesColor(int16_t Series) const;
    void SetSeriesColor(int16_t Series, int32_t vNewValue);
    bool PrintOut(PrintContext* hDC);
    // Turns the legend on.
    void SetLegendData(const std::vector<std::u16string>& pSeriesName);
    void SetDataLabels(const std::vector<std::u16string>& pDataLabel);
    void SetDataColors(const std::vector<int32_t>& pDataColor);
    // Scaled 0 or less counts as 1.
    bool SaveWMF(const std::u16string& Filename, float Scaled);
    void CopyToClipboard();
    // The surface of the last Draw, shared; null before the first.
    DrawingSurface* GetMetafile() const { return surface_.get(); }
    // Reference lines stay for every later Draw.
    void AddYLine(double YValue, const std::u16string& Caption, int32_t Color);

  private:
    friend struct QuilChartInside;

    struct Rect {
        int32_t left = 0, top = 0, right = 0, bottom = 0;
    };

    // Steps and helpers of Draw.
    template <class Step>
    static void Guarded(Step&& step);
    const CStats& SeriesAt(int32_t index) const;
    DrawingSurface& Surface();
    DrawingSurface& DrawnSurface(const char* member);
    float Random();

    // Drawing through the surface; a coordinate that is not a finite Single fails the step.
    void SetFontSize(double size);
    void Line(double x1, double y1, double x2, double y2, std::optional<int32_t> color = std::nullopt,
              std::optional<double> width = std::nullopt);
    void Box(double x1, double y1, double x2, double y2, std::optional<int32_t> fillColor, bool border);
    void Triangle(double x1, double y1, double x2, double y2, double x3, double y3, int32_t color,
                  bool border);
    void Text(const std::u16string& text, double x, double y);
    void TextRect(const std::u16string& text, double x1, double y1, double x2, double y2);
    double TextWidth(const std::u16string& text);
    double TextHeight(const std::u16string& text);

    // Canvas, legend, footer and colours.
    void SetCanvasSize();
    void SetCanvasArea();
    void SetLegendArea();
    void DrawFooter();
    void DrawLegendForType();
    void ExtendDataColors(int32_t Count);
    double SeriesMaximum(int32_t FromSeries) const;
    double SeriesMinimum(int32_t FromSeries) const;

    // Axes and scales.
    float ValueToY(double Value) const;
    void DrawXAxisLine();
    void DrawYAxisLine();
    void DrawAxisArrowHead(float X1, float Y1, float X2, float Y2, int32_t Color);
    static float LineAngle(float Dx, float Dy);
    static double NiceStep(int32_t Steps, double MinValue, double MaxValue, int16_t& Decimals);
    static double NiceDateStep(int32_t Steps, double MinDate, double MaxDate);
    static double TruncateDateToStep(double Date, double Step);
    void DrawYLines();
    void SetScale(double xMaximum, double yMaximum, double xMinimum, double yMinimum);

    // Title, legend and labels.
    void DrawTitle();
    void DrawLegend(int32_t Count, std::span<const std::u16string> Captions, std::span<const int32_t> Colors,
                    int16_t First);
    std::u16string FormatRangeLabel(Fixed4 low, const std::u16string& separator, Fixed4 high) const;
    std::u16string FormatAxisValue(double Value, bool IsX, bool NoPercentSign) const;

    // Plot area, grid lines and scale labels.
    void CalcPlotArea(bool ShowValueLabels);
    void DrawYScale(bool LiftFirstLabel);
    void DrawXScale();
    void DrawTimeAxis();

    // Chart types 0 to 2. Labels and the series are used from index 1; valueSeries, when given,
    // holds the numbers printed on the bars instead of their own values.
    void DrawBarChart(const SeriesArray& series, std::span<const std::u16string> Labels, bool ShowLabels,
                      bool ShowValues, const SeriesArray* ValueSeries = nullptr);
    void DrawQuantileHistogram();
    void DrawFrequencyHistogram();
    // Chart types 9 and 3: the pie of element 1 of the series, and the pie of the shares of the
    // values of series 1 in whole-number bins.
    void DrawPieChart(const SeriesArray& series);
    void DrawDistributionPie();
    // Chart types 4 (Steps false) and 5: series 2 onwards over the dates of series 1.
    void DrawTimeSeries(bool Steps);
    // Chart types 6 (XYMode: series 2 onwards against series 1, with regression lines) and 7 (the
    // values of series 2 onwards in strips of random positions, which replace series 1).
    void DrawScatter(bool XYMode);
    // The box and whisker plot of a series over the value range of another ± 0.1, and the
    // distribution of a series' values along the plot's left edge.
    void DrawBoxPlot(int32_t HorizontalSeries, int32_t SummarisedSeries);
    void DrawFrequencyProfile(int32_t ProfiledSeries);
    // A dot of the scatter in one colour, border and fill.
    void ColouredDot(int32_t x, int32_t y, int32_t color);
    CStats& SeriesForUpdate(int32_t index);

    QuilChartEnvironment environment_;

    int32_t chartType_ = 0;
    Rect canvas_;
    Rect plot_;
    Rect legend_;
    double XMin = 0, YMax = 0, XMax = 0, YMin = 0, AxisValue = 0, YStep = 0;
    int16_t YTickCount = 0;
    double XStep = 0;
    int16_t YDecimals = 0, XDecimals = 0;
    int32_t YFormat = 0, XFormat = 0;
    std::array<int32_t, 11> seriesColor_{};
    int32_t ForeColor = 0, AxisColor = 0;
    std::unique_ptr<DrawingSurface> surface_;
    SeriesArray Series;
    std::vector<std::u16string> SeriesNames;
    int32_t SeriesCount = 0;
    std::vector<std::u16string> DataLabels;
    std::vector<int32_t> DataColors;
    bool HasDataColors = false;
    std::vector<std::u16string> KiviatLabels;
    int16_t KiviatLabelCount = 0;
    int32_t CanvasHeight = 0;
    float Aspect = 0;
    int32_t YLineCount = 0;
    std::vector<YLine> YLines;
};

}  // namespace codrovan
