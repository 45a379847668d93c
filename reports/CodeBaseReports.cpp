/*
 * Writes four groups of reports about the analysed code base to StdOutModule: file sizes with
 * dates and ages, compiler directives, the sharing of files between projects, and dependencies
 * between files. Input comes from the global tables Files(), Projs() and Totals(), which are read
 * by file or project number starting at 1. A report opens with StartReport and closes with
 * EndReport, while the section writers in between, such as ReportFileAge, print into the report
 * that is already open. Dates travel as serial numbers, whole days plus a fraction for the time,
 * so ages are plain subtractions. The dependency walks also write to the tables: they mark files
 * through FileRecord::Visited, so a new walk needs a number that no earlier mark still holds.
 */
#include "reports/CodeBaseReports.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "devices/formats/StdOutModule.h"
#include "phase1/AnalysisObjects.h"
#include "phase1/compcond/CompCond.h"
#include "platform/InternalFault.h"
#include "platform/Utf.h"
#include "tables/FileModule.h"
#include "tables/ProjInfo.h"
#include "tables/Tables.h"
#include "tables/depgraph/clsDepGraph.h"
#include "tables/reporthelpers/ReportHelpers.h"
#include "vbruntime/DateFunc.h"
#include "vbruntime/DateRFC1123.h"
#include "vbruntime/English.h"
#include "vbruntime/Filename.h"
#include "vbruntime/FormatNum.h"
#include "vbruntime/ReportClock.h"
#include "vbruntime/Symbols.h"
#include "vbruntime/TextView.h"
#include "vbruntime/VarTable.h"

namespace codrovan::Report {
namespace {

// Colour values for StdOutModule::Color, with red in the lowest byte and green in the byte above
// it.
constexpr int32_t kDarkRed = 0x80;
constexpr int32_t kGreen = 0x8000;
constexpr int32_t kRed = 255;

using TextView::Number;

// The share with the pattern "0%": times 100, halves away from zero.
std::u16string Percent0(double share) {
    // A share of 0.125 becomes 12.5 and prints as "13%"; rounding to even, as FormatAge does,
    // would give 12.
    return Number(static_cast<int64_t>(std::round(share * 100))) + u"%";
}

// The file's date as a local date serial; nothing without a date.
std::optional<double> DateSerial(const FileDate& date) {
    if (!date) return std::nullopt;
    // The count is used as seconds since the epoch, so FileDate has to keep a resolution of whole
    // seconds; a finer clock would give dates far in the future.
    const std::time_t t = static_cast<std::time_t>(date->time_since_epoch().count());
    std::tm local{};
    if (!localtime_r(&t, &local)) return std::nullopt;
    // The tm fields count years from 1900 and months from 0, hence the two corrections.
    return DateFunc::DateToSerial(DateTimeParts{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                                local.tm_hour, local.tm_min, local.tm_sec});
}

std::u16string ShortDate(double serial) {
    return FormatNum::FormatShortDate(serial);
}

DateTimeParts Parts(double serial) {
    return DateFunc::SplitSerial(serial);
}

// The weekday of a serial, 1 Sunday to 7 Saturday (day 0, 30 December 1899, was a Saturday).
int32_t Weekday(double serial) {
    // Rounding down rather than towards zero keeps a time of day before day 0 on its own date:
    // -0.5 belongs to day -1.
    const auto day = static_cast<int64_t>(std::floor(serial));
    // The remainder of a negative day is negative in C++, and the added 7 lifts it back into
    // range. Day 0 gives 13 % 7 = 6, so 7 (Saturday); day 1 gives 14 % 7 = 0, so 1 (Sunday); day
    // -1 gives 12 % 7 = 5, so 6 (Friday).
    return static_cast<int32_t>(((day % 7) + 7 + 6) % 7) + 1;
}

// Today's date moved back by whole calendar years (29 February becomes 28 February); nothing
// before the first year a serial holds.
std::optional<double> YearsBefore(double today, int64_t years) {
    const DateTimeParts now = Parts(today);
    const int64_t year = now.Year - years;
    if (year < 100) return std::nullopt;
    // Going back one year from 29 February 2024 gives 29 February 2023, which is invalid, so the
    // day drops to 28. The loop stops at 28 because each month has that day.
    int32_t day = now.Day;
    while (day > 28 && !DateFunc::IsValidDate(static_cast<int32_t>(year), now.Month, day)) --day;
    // No time is passed on, so the result is the start of that day and compares cleanly with
    // serials that carry a time.
    return DateFunc::DateToSerial(DateTimeParts{static_cast<int32_t>(year), now.Month, day});
}

// The analysed source files that have a date: their date serials in file order.
std::vector<double> DatedSourceFiles() {
    std::vector<double> dates;
    for (int32_t f = 1; f <= Files().Count(); ++f) {
        const FileRecord& file = Files()[f];
        // Files without parsed code are left out even when they have a date, so the age sections
        // cover fewer files than the size and date tables.
        if (!file.CodeParsed) continue;
        if (const auto serial = DateSerial(file.Date)) dates.push_back(*serial);
    }
    return dates;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// File sizes, dates and age

std::u16string FormatAge(double days) {
    // The ranges overlap on purpose, so some ages are given in two units: days below 90, months
    // from 60 to 730.5, years from 730.5 on. 45 gives "45 days", 400 gives "13 months", 1000 gives
    // "2.7 years", and exactly 730.5 gives "24 months = 2.0 years". A negative age, from a date in
    // the future, falls into the days branch.
    std::u16string text;
    if (days < 90) text = English::CountNoun(static_cast<int64_t>(std::nearbyint(days)), u"day");
    // nearbyint rounds halves to even in the default rounding mode, so 75 days, which is 2.5 times
    // 30, reads as 2 months and not 3.
    if (days >= 60 && days <= 730.5) {
        if (!text.empty()) text += u" = ";
        text += English::CountNoun(static_cast<int64_t>(std::nearbyint(days / 30)), u"month");
    }
    if (days < 730.5) return text;
    // One decimal with "." whatever the locale says.
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, days / 365.25, std::chars_format::fixed, 1);
    const std::u16string years = FromUtf8(std::string(buffer, result.ptr)) + u" years";
    // Only at exactly 730.5 does the text still hold months at this point; above it the text is
    // empty and the years stand alone.
    return days == 730.5 ? text + u" = " + years : years;
}

// Collects one row per file and prints the same rows twice, sorted by size and then by date.
// ReportFileAge runs before EndReport, so its sections become part of this report.
void ReportFileSizesAndDates() {
    // Name, size, date serial (empty without a date), lines.
    VarRows rows;
    int64_t totalSize = 0, totalLines = 0;
    for (int32_t f = 1; f <= Files().Count(); ++f) {
        const FileRecord& file = Files()[f];
        const auto date = DateSerial(file.Date);
        // Size and line count are stored as int64_t because the size table reads them back with
        // std::get<int64_t>, which throws when the variant holds another type. An empty value in
        // column 2 stands for a missing date.
        VarTable::AddRow(rows, {FileModule::GetShortName(f), int64_t{file.Size},
                                date ? VarValue{*date} : VarValue{}, int64_t{file.LineCount}});
        totalSize += file.Size;
        totalLines += file.LineCount;
    }
    StdOutModule::StartReport(0, false);
    StdOutModule::Title(u"File sizes and dates");

    // Column 1 is the size. The rows are then printed from the last to the first, which turns the
    // sort order around without a second sort.
    VarTable::SortByValue(rows, 1);
    StdOutModule::MainHeading(u"Files by size");
    StdOutModule::SetColumnAlignment({0, 1, 1});
    StdOutModule::TableStartEx(3, 1, true, {58, 13, 9});
    StdOutModule::TablePrint(true, {u"File", u"Bytes", u"Lines"});
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        StdOutModule::TablePrint(
            false, {VarTable::Text((*row)[0]),
                    FormatNum::FormatThousands(static_cast<double>(std::get<int64_t>((*row)[1]))),
                    FormatNum::FormatThousands(static_cast<double>(std::get<int64_t>((*row)[3])))});
    StdOutModule::Bold(true);
    StdOutModule::TablePrint(false,
                             {Number(static_cast<int64_t>(rows.size())) + u" files, total bytes, total lines",
                              FormatNum::FormatThousands(static_cast<double>(totalSize)),
                              FormatNum::FormatThousands(static_cast<double>(totalLines))});
    StdOutModule::Bold(false);
    StdOutModule::TableEnd();
    StdOutModule::PrintLine(u"");
    StdOutModule::PrintLine(u"Line counts are physical lines in source files.");

    // Sorting again by column 2, the date, reorders the shared rows, so the size table has to be
    // finished before this point.
    VarTable::SortByValue(rows, 2);
    StdOutModule::MainHeading(u"Files by date");
    StdOutModule::SetColumnAlignment({0, 1, 1});
    StdOutModule::TableStartEx(3, 1, true, {58, 13, 9});
    StdOutModule::TablePrint(true, {u"File", u"Date", u"Months"});
    // The clock is read once, so each row is measured from the same moment even if midnight passes
    // while the table is printed.
    const DateTimeParts now = ReportClock::Now();
    for (const VarRow& row : rows) {
        if (const auto* date = std::get_if<double>(&row[2])) {
            const DateTimeParts parts = Parts(*date);
            // Counts calendar month borders, not 30-day spans: a file of 31 January seen on 1
            // February is 1 month old, one of 1 January seen on 31 January is 0. A date in a later
            // month gives a negative number.
            const int64_t months =
                (int64_t{now.Year} * 12 + now.Month) - (int64_t{parts.Year} * 12 + parts.Month);
            StdOutModule::TablePrint(false, {VarTable::Text(row[0]), ShortDate(*date), Number(months)});
        } else {
            StdOutModule::TablePrint(false, {VarTable::Text(row[0]), u"?", u"?"});
        }
    }
    StdOutModule::Bold(true);
    StdOutModule::TablePrint(false, {Number(static_cast<int64_t>(rows.size())) + u" files"});
    StdOutModule::Bold(false);
    StdOutModule::TableEnd();

    ReportFileAge();
    StdOutModule::EndReport(false);
}

// Prints rows into a table the caller has already opened with three columns, and leaves it open
// for further rows. With no dates it prints nothing, which also keeps the minimum and maximum
// below from being read out of an empty range.
void ReportFileLastModified(const std::vector<double>& dates) {
    if (dates.empty()) return;
    const auto [low, high] = std::minmax_element(dates.begin(), dates.end());
    const int32_t first = Parts(*low).Year, last = Parts(*high).Year;
    const std::u16string total = Number(static_cast<int64_t>(dates.size()));
    // With a single year a distribution would be one full bar, so the rows have two cells and the
    // bar column is left out.
    if (first == last) {
        StdOutModule::TablePrint(true, {u"Source file last modified", u"Files"});
        StdOutModule::TablePrint(false, {u"Total source files", total});
        StdOutModule::TablePrint(false, {u"Modified in " + Number(first), total});
        return;
    }
    StdOutModule::TablePrint(true, {u"Source file last modified", u"Files", u"Distribution"});
    std::map<int32_t, int64_t> perYear;
    for (double d : dates) ++perYear[Parts(d).Year];
    // There is at least one date here, so this ends up as 1 or more and the division for the bars
    // never divides by zero.
    int64_t largest = 0;
    for (const auto& [year, count] : perYear) largest = std::max(largest, count);
    // Runs over the calendar years and not over the map, so a year in which no file was changed
    // still gets a row with 0. With files from 2019 and 2021, 2020 appears as well.
    for (int32_t year = first; year <= last; ++year) {
        const int64_t count = perYear.contains(year) ? perYear[year] : 0;
        StdOutModule::TablePrint(false,
                                 {Number(year), Number(count),
                                  StarBar(static_cast<double>(count) / static_cast<double>(largest), 20)});
    }
    StdOutModule::TablePrint(false, {u"Total source files", total});
    StdOutModule::TablePrint(false, {u"", u"", u""});
}

// Needs a report that is already open. The counts and shares are taken over the dated source
// files, and the weekday section follows at the end; without a dated file both are skipped.
void ReportFileAge() {
    std::vector<double> series = DatedSourceFiles();
    if (series.empty()) return;
    const double now = ReportClock::NowSerial();
    // Two reference points are used: the day counts compare whole dates with `today`, while the
    // ages in the sentences below subtract from `now` and so include the time of day.
    const double today = DateFunc::DateOnly(now);
    int64_t modifiedToday = 0, future = 0, within7 = 0, within30 = 0, within365 = 0;
    double oldest = series.front(), newest = series.front();
    std::vector<double> days;  // series B: the date parts
    for (double d : series) {
        oldest = std::min(oldest, d);
        newest = std::max(newest, d);
        const double dayCount = today - DateFunc::DateOnly(d);
        // The branches exclude each other, so a file lands in at most one counter. A file saved at
        // 23:00 yesterday has a day count of 1 and goes to the 7-day counter even if only two
        // hours have passed. Files older than 365 days reach none of them.
        if (DateFunc::DateOnly(d) == today)
            ++modifiedToday;
        else if (dayCount < 0)
            ++future;
        else if (dayCount <= 7)
            ++within7;
        else if (dayCount <= 30)
            ++within30;
        else if (dayCount <= 365)
            ++within365;
        days.push_back(DateFunc::DateOnly(d));
    }
    // Turns the separate counters into running totals, which works only in this order, from the
    // shortest span to the longest. With 1 file today, 2 more within 7 days and 3 more within 30,
    // the rows show 1, 3 and 6.
    within7 += modifiedToday;
    within30 += within7;
    within365 += within30;
    // Never zero, since an empty series has returned above. Files dated in the future are part of
    // it, so they lower the other shares.
    const auto dated = static_cast<double>(series.size());

    StdOutModule::MainHeading(u"Source file age");
    StdOutModule::SetColumnAlignment({0, 1, 0});
    StdOutModule::TableStart({30, 10, 40});
    ReportFileLastModified(series);
    auto shareRow = [&](const std::u16string& label, int64_t count) {
        StdOutModule::TablePrint(false, {label, Number(count), Percent0(static_cast<double>(count) / dated)});
    };
    shareRow(u"Modified today", modifiedToday);
    shareRow(u"Modified in 7 days", within7);
    shareRow(u"Modified in 30 days", within30);
    shareRow(u"Modified in 365 days", within365);
    // Must stay in ascending order: the loop that prints the rows compares each threshold with the
    // next one to find where the count falls.
    static constexpr int64_t kYears[] = {1,  3,  5,  10, 15,  20,  25,  30,  40,  50,
                                         60, 70, 80, 90, 100, 150, 200, 250, 300, 500};
    std::vector<int64_t> older;
    for (int64_t years : kYears) {
        // A threshold that reaches back before the year 100 has no limit date, and its count stays
        // 0.
        const auto limit = YearsBefore(today, years);
        int64_t count = 0;
        if (limit)
            for (double d : series)
                if (d >= 0 && d < *limit) ++count;
        older.push_back(count);
    }
    // Gives the last threshold something to be compared with, so it is still printed when files
    // are older than it. The extra element has no partner in kYears, which is why the loop below
    // stops one short.
    older.push_back(0);  // the sentinel of 2147483647 years
    // Prints a threshold only where the count drops at the next one, so that of several rows with
    // the same count the highest age remains. Files 4 and 12 years old give counts 2, 2, 1, 1, 0
    // for 1, 3, 5, 10 and 15 years; the rows are "Older than 3 years" with 2 and "Older than 10
    // years" with 1.
    for (size_t i = 0; i + 1 < older.size(); ++i)
        if (older[i] > older[i + 1])
            shareRow(u"Older than " + English::CountNoun(kYears[i], u"year"), older[i]);
    if (future > 0) shareRow(u"Modified in the future (!)", future);
    StdOutModule::TableEnd();
    StdOutModule::PrintLine(u"");

    if (DateFunc::DateOnly(newest) == today)
        StdOutModule::PrintLine(u"Newest source file is from " + ShortDate(newest) + u" (today).");
    else
        StdOutModule::PrintLine(u"Newest source file is from " + ShortDate(newest) + u". It is " +
                                FormatAge(now - newest) + u" old.");
    StdOutModule::PrintLine(u"Oldest source file is from " + ShortDate(oldest) + u". It is " +
                            FormatAge(now - oldest) + u" old.");
    double sum = 0;
    for (double d : series) sum += d;
    // The mean of the ages equals now minus the mean of the dates, so one sum over the serials is
    // enough.
    StdOutModule::PrintLine(u"Average source file is " + FormatAge(now - sum / dated) + u" old.");
    std::vector<double> sorted = series;
    std::sort(sorted.begin(), sorted.end());
    const size_t n = sorted.size();
    // With an even number of files the median is the midpoint of the two middle dates, which need
    // not be the date of a real file. The series is not empty, so n / 2 - 1 cannot run below zero.
    const double median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    // When the median falls on the same day as the oldest file, the sentence would say no more
    // than the line about the oldest file, so it is skipped.
    if (DateFunc::DateOnly(median) > DateFunc::DateOnly(sorted.front()))
        StdOutModule::PrintLine(u"Half of source files are older than " + FormatAge(now - median) + u".");

    std::sort(days.begin(), days.end());
    // Needs at least two different dates; if the files all carry one date there is neither an
    // earlier change nor a most common day to tell.
    if (days.front() < days.back()) {
        const double newestDay = DateFunc::DateOnly(newest);
        const auto k = static_cast<size_t>(std::count_if(
            sorted.begin(), sorted.end(), [&](double d) { return d >= newestDay && d <= newest; }));
        // `sorted` ascends, so the k files of the newest day are its last k elements and sorted[p
        // - 1] is the latest file before that day. With files on days 3, 5 and 5, k is 2, p is 1
        // and the date shown is that of day 3.
        const size_t p = n - k;
        if (p >= 1) {
            StdOutModule::PrintLine(u"");
            StdOutModule::PrintLine(u"Before the latest changes of " + ShortDate(newest) +
                                    u", the code was changed on " + ShortDate(sorted[p - 1]) + u".");
        }
        // The most common save days.
        std::map<double, int64_t> perDay;
        // A double works as the key here because the time has been cut off, so files of one day
        // share exactly the same value. The map also keeps the days in date order, and the dates
        // in the sentence follow it.
        for (double d : days) ++perDay[d];
        int64_t most = 0;
        for (const auto& [day, count] : perDay) most = std::max(most, count);
        std::vector<double> modes;
        for (const auto& [day, count] : perDay)
            if (count == most) modes.push_back(day);
        // If no day has more than one file, each day would be equally common, so nothing is
        // printed.
        if (!modes.empty() && most > 1) {
            std::u16string text =
                modes.size() == 1 ? u"The most common save date was " : u"The most common save dates were ";
            for (size_t i = 0; i < modes.size(); ++i) {
                // Joins three dates as "a, b and c": the comma before the second, "and" before the
                // last.
                if (i > 0) text += i + 1 == modes.size() ? u" and " : u", ";
                text += ShortDate(modes[i]);
            }
            StdOutModule::PrintPart(text);
            StdOutModule::PrintPart(u", when " + English::CountNoun(most, u"source file") + u" " +
                                    (most == 1 ? u"was" : u"were") + u" saved.");
            StdOutModule::PrintPart();
        }
    }
    ReportFileWeekdayAndTime();
}

void ReportFileWeekdayAndTime() {
    // Indexed by the weekday number 1 to 7, with element 0 unused, while the blocks below use 0 to
    // 7 for eight spans of three hours.
    int64_t weekdays[8] = {};
    int64_t blocks[8] = {};
    for (double d : DatedSourceFiles()) {
        ++weekdays[Weekday(d)];
        const double time = DateRFC1123::TimeOnly(d);
        // A time of exactly midnight is not counted, as a date without a time looks the same. The
        // eight blocks may therefore add up to less than the seven weekdays.
        if (time > 0) {
            // Whole seconds, so that 02:59:59 stays in its block however the fraction rounds.
            const auto seconds = static_cast<int64_t>(std::llround(std::fabs(time) * 86400));
            // 02:59:59 is 10799 seconds, hour 2, block 0; 03:00:00 is 10800 seconds, hour 3, block
            // 1. A time just before midnight can round up to 86400 seconds, which would be block
            // 8, and the clamp keeps it in block 7.
            ++blocks[std::clamp<int64_t>(seconds / 3600 / 3, 0, 7)];
        }
    }
    StdOutModule::MainHeading(u"Source file weekday and time of day");
    StdOutModule::SetColumnAlignment({0, 1, 0});
    StdOutModule::TableStart({30, 10, 40});
    // One maximum serves both halves of the table, so a weekday bar and a time bar of the same
    // length mean the same number of files.
    int64_t scale = 0;
    for (int i = 1; i <= 7; ++i) scale = std::max(scale, weekdays[i]);
    for (int64_t b : blocks) scale = std::max(scale, b);
    auto bar = [&](int64_t count) {
        // The scale is 0 when there is no dated source file; the empty bar then avoids a division
        // by zero.
        return scale > 0 ? StarBar(static_cast<double>(count) / static_cast<double>(scale), 20)
                         : std::u16string();
    };
    StdOutModule::TablePrint(true, {u"Source file last modified", u"Files", u"Distribution"});
    // Monday comes first and Sunday, number 1, last.
    for (int day : {2, 3, 4, 5, 6, 7, 1})
        StdOutModule::TablePrint(
            false, {DateFunc::EnglishWeekdayName(day), Number(weekdays[day]), bar(weekdays[day])});
    StdOutModule::TablePrint(false, {u"", u""});
    for (int b = 0; b < 8; ++b) {
        char label[32];
        // Block 2 is labelled "06:00 - 08:59".
        std::snprintf(label, sizeof label, "%02d:00 - %02d:59", 3 * b, 3 * b + 2);
        StdOutModule::TablePrint(false, {FromUtf8(label), Number(blocks[b]), bar(blocks[b])});
    }
    StdOutModule::TableEnd();
}

// ---------------------------------------------------------------------------------------------
// Compiler directives

void ReportCompilerDirectives() {
    CompCond* compCond = CurrentCompCond();
    // Checked before StartReport, so the exception leaves no half-written report open.
    if (!compCond) throw InternalFault("Report.ReportCompilerDirectives", "no analysis services installed");
    StdOutModule::StartReport(0, false);
    StdOutModule::Title(u"Compiler directives report", u"");
    ReportDirectiveStatistics();
    compCond->Report(StdOutModule::Sink());
    StdOutModule::EndReport(false);
}

void ReportDirectiveStatistics() {
    const CompCond* compCond = CurrentCompCond();
    // Unlike ReportCompilerDirectives, this returns quietly without the analysis services, so it
    // can be called as an optional section of another report.
    if (!compCond) return;
    WriteDirectiveStatistics(compCond->Statistics(), Totals().TotalLines,
                             compCond->Count(CompilerConstantKind::ConstDirective));
}

// Takes its numbers as arguments and reads no tables. The line count is the divisor of the density
// and of the shares, so nothing is written when it is zero or negative.
void WriteDirectiveStatistics(const DirectiveStatistics& s, int64_t totalLines, int32_t constCount) {
    const int64_t total = totalLines;
    if (total <= 0) return;
    StdOutModule::MainHeading(u"Compiler directives");
    StdOutModule::SetColumnAlignment({0, 1, 0});
    StdOutModule::TableStart({30, 10, 40});
    StdOutModule::TablePrint(false, {u"Compiler directives (# lines)", Number(s.DirectiveLineCount)});
    StdOutModule::TablePrint(false, {u"#If", Number(s.IfDirectiveCount)});
    StdOutModule::TablePrint(false, {u"#ElseIf", Number(s.ElseIfDirectiveCount)});
    StdOutModule::TablePrint(false, {u"#Else", Number(s.ElseDirectiveCount)});
    StdOutModule::TablePrint(false, {u"#Const", Number(constCount)});
    StdOutModule::TablePrint(false, {u""});
    // Directive lines per 1000 source lines, rounded with halves to even: 30 in 4000 lines is 7.5
    // and prints 8, 26 in 4000 is 6.5 and prints 6.
    const auto density = static_cast<int64_t>(
        std::nearbyint(static_cast<double>(s.DirectiveLineCount) * 1000 / static_cast<double>(total)));
    StdOutModule::TablePrint(false,
                             {u"Compiler directive density", Number(density), u"directives per 1000 lines"});
    StdOutModule::TableEnd();

    StdOutModule::MainHeading(u"Conditional compilation");
    StdOutModule::SetColumnAlignment({0, 1, 0});
    StdOutModule::TableStart({30, 10, 40});
    auto row = [total](const char16_t* label, int64_t count) {
        StdOutModule::TablePrint(
            false, {label, Number(count), Percent0(static_cast<double>(count) / static_cast<double>(total))});
    };
    row(u"Lines excluded by #If..#End If", s.LinesExcludedByIf);
    // The included lines are not counted on their own but are what remains of the inside lines
    // after the excluded ones. Widening the first operand makes the subtraction run in 64 bits.
    row(u"Lines included by #If..#End If", int64_t{s.LinesInsideIf} - s.LinesExcludedByIf);
    row(u"Lines inside #If..#End If", s.LinesInsideIf);
    StdOutModule::TablePrint(false, {u""});
    row(u"Lines not in #If..#End If", total - s.LinesInsideIf);
    row(u"Total lines (LINES)", total);
    StdOutModule::TableEnd();
}

// ---------------------------------------------------------------------------------------------
// Files, projects, dependency levels and subsystems

namespace {

// Decides which files a requirement walk may enter; a file that fails here is neither counted nor
// followed further.
bool InGroup(const FileRecord& file) {
    return file.CodeParsed && !file.IsBinary;
}

// The walk of CountRequiredFiles; the files it marks go to `members` when given.
int32_t WalkRequiredFiles(int32_t fileNr, int16_t walk, std::vector<int32_t>* members) {
    // A return of 0 means the start file was not walked at all; a file that was walked counts
    // itself and gives at least 1.
    if (!Files().IsValid(fileNr) || !InGroup(Files()[fileNr]) || Files()[fileNr].Visited == walk) return 0;
    // A stack of its own: a chain of requirements may be as long as there are files.
    std::vector<int32_t> stack{fileNr};
    Files()[fileNr].Visited = walk;
    int32_t count = 0;
    while (!stack.empty()) {
        const int32_t f = stack.back();
        stack.pop_back();
        ++count;
        if (members) members->push_back(f);
        for (int32_t r : Files()[f].Requires) {
            if (!Files().IsValid(r)) continue;
            FileRecord& required = Files()[r];
            if (!InGroup(required) || required.Visited == walk) continue;
            // The mark is set when a file is pushed, not when it is popped, so a file goes on the
            // stack at most once per walk. If A requires B and C and both require D, the second
            // path finds D marked and the count is 4. Circular requirements end for the same
            // reason.
            required.Visited = walk;
            stack.push_back(r);
        }
    }
    return count;
}

std::u16string ProjLabel(int32_t projNr) {
    return ShortNumberLabel(projNr) + u") " + ProjInfo(projNr).UniqueName();
}

// Writes a row cell by cell and then ends it, so a row may have fewer cells than the table has
// columns.
void Cells(const std::vector<std::u16string>& cells, bool header) {
    for (const std::u16string& cell : cells) StdOutModule::TableCellPrint(cell, header);
    StdOutModule::TableRowEnd();
}

}  // namespace

bool IsRealDazavaz(int32_t projNr) {
    // The range check comes first, so an invalid project number gives false without touching the
    // table.
    return Projs().IsValid(projNr) && Projs()[projNr].Type != DazavazType::Folder;
}

std::vector<int32_t> CountDazavazsPerFile() {
    // One element more than there are files, so that file numbers starting at 1 index it directly.
    std::vector<int32_t> perFile(static_cast<size_t>(Files().Count()) + 1, 0);
    // Through each real project's members once, instead of asking every project about every file.
    for (int32_t j = 1; j <= Projs().Count(); ++j) {
        if (!IsRealDazavaz(j)) continue;
        // Folder projects were skipped above, so a file held by one folder and one real project
        // counts 1 and does not pass as shared. The range check guards the index against numbers
        // outside the file table.
        for (int32_t f : Projs()[j].FileSet)
            if (f >= 1 && f <= Files().Count()) ++perFile[static_cast<size_t>(f)];
    }
    return perFile;
}

bool IsDependencyGraphFile(int32_t fileNr) {
    // An invalid number gives false, so callers can pass entries of a Requires list unchecked.
    if (!Files().IsValid(fileNr)) return false;
    const FileRecord& file = Files()[fileNr];
    return file.IsTypeLibrary || file.ExportsRead || InGroup(file);
}

int32_t CountRequiredFiles(int32_t fileNr, int16_t walk) {
    // The walk starts from the marks as they are and clears none. A second call for the same file
    // with the same `walk` returns 0, so each count needs a new number or cleared marks.
    return WalkRequiredFiles(fileNr, walk, nullptr);
}

void ReportFilesAndDazavazs() {
    const std::vector<int32_t> perFile = CountDazavazsPerFile();
    const int32_t projCount = Projs().Count();
    StdOutModule::StartReport(0, false);
    StdOutModule::Title(u"Files and projects");
    // The hint does not end the report; the tables below are still printed for one project or
    // none.
    if (projCount <= 1) {
        StdOutModule::Color(kRed);
        StdOutModule::Italics(true);
        StdOutModule::PrintLine(u"This report is useful for multi-project analyses.");
        StdOutModule::PrintLine(u"Analyze at least 2 projects that share some files.");
        StdOutModule::PrintLine(u"Alternatively, analyze a directory.");
        StdOutModule::Italics(false);
        StdOutModule::Color();
    }

    StdOutModule::MainHeading(u"Projects");
    StdOutModule::SetColumnAlignment({0, 0, 1});
    StdOutModule::TableStartEx(3, 1, true, {40, 35, 5});
    Cells({u"Project", u"Filename", u"Files"}, true);
    for (int32_t j = 1; j <= projCount; ++j)
        Cells({ProjLabel(j),
               Filename::GetLastPart(Projs()[j].ProjFilename) +
                   (IsRealDazavaz(j) ? u"" : u"(not real project)"),
               Number(ProjInfo(j).FileCount())},
              false);
    StdOutModule::TableEnd();

    StdOutModule::MainHeading(u"File counts");
    StdOutModule::SetColumnAlignment({0, 1, 1, 1, 1});
    StdOutModule::TableStartEx(5, 1, true, {40, 13, 13, 6, 6});
    Cells({u"Project", u"Total files", u"Source files", u"Shared", u"Share%"}, true);
    for (int32_t j = 1; j <= projCount; ++j) {
        int32_t source = 0, shared = 0;
        for (int32_t f : Projs()[j].FileNrs) {
            // Only source kinds take part in the sharing figures, so this count can be lower than
            // the total file count in the same row.
            if (!Files().IsValid(f) || !FileModule::IsCodeKind(Files()[f].Kind)) continue;
            ++source;
            if (perFile[static_cast<size_t>(f)] > 1) ++shared;
        }
        std::vector<std::u16string> cells{ProjLabel(j), Number(ProjInfo(j).FileCount()), Number(source),
                                          Number(shared)};
        // A project without source files has no share.
        if (source > 0) cells.push_back(FormatNum::FormatPercent(static_cast<double>(shared) / source));
        Cells(cells, false);
    }
    StdOutModule::TableEnd();
    StdOutModule::PrintLine(u"");
    StdOutModule::Italics(true);
    StdOutModule::PrintLine(u"Shared: Number of source files that are included in 2 or more projects.");
    StdOutModule::Italics(false);

    StdOutModule::MainHeading(u"Files");
    std::vector<int32_t> widths{1, 60};
    // The label of the highest project number sets the width for all project columns, with 1 as
    // the minimum.
    const auto labelWidth = static_cast<int32_t>(std::max<size_t>(ShortNumberLabel(projCount).size(), 1));
    for (int32_t j = 1; j <= projCount; ++j) widths.push_back(labelWidth);
    StdOutModule::SetColumnAlignment(std::vector<int32_t>(widths.size(), 0));
    StdOutModule::TableStartEx(projCount + 2, 3, false, widths);
    std::vector<std::u16string> header{u"", u"File and project"};
    for (int32_t j = 1; j <= projCount; ++j) header.push_back(ShortNumberLabel(j));
    Cells(header, true);
    bool anyOutside = false;
    std::u16string previousFolder;
    bool first = true;
    // The path order keeps the files of a folder together, which the folder headings below depend
    // on: they appear whenever the folder differs from that of the previous file.
    for (int32_t f : FileModule::GetFilesSortedByPath().ToDataArray()) {
        const FileRecord& file = Files()[f];
        const std::u16string folder = Filename::GetDirectory(file.Path);
        // `first` is needed besides the comparison because a first file with an empty folder would
        // equal the initial previousFolder and get no heading.
        if (first || TextView::CompareNoCase(folder, previousFolder) != 0) {
            if (!first) {
                std::vector<std::u16string> spacer{std::u16string(1, u'\u00A0')};
                spacer.resize(static_cast<size_t>(projCount) + 2);
                Cells(spacer, false);
            }
            std::vector<std::u16string> folderRow{u"", folder};
            // Padding to the full column count keeps the heading row as wide as the file rows.
            folderRow.resize(static_cast<size_t>(projCount) + 2, u" ");
            Cells(folderRow, true);
            previousFolder = folder;
            first = false;
        }
        // A copy, since it may be changed to 1 below; perFile itself keeps the real count.
        int32_t n = perFile[static_cast<size_t>(f)];
        // Solution and group files belong to no project by nature.
        if (n == 0 && (file.Kind == FileKind::SolutionItem || file.Kind == FileKind::DazavazGroupFile ||
                       file.Kind == FileKind::SolutionFile || file.Kind == FileKind::SolutionUserOptionsFile))
            n = 1;
        if (n == 0) {
            anyOutside = true;
            StdOutModule::Color(kDarkRed);
        } else if (n > 1) {
            StdOutModule::Color(kGreen);
        }
        std::vector<std::u16string> row{n == 0  ? Symbols::Current().Dagger
                                        : n > 1 ? u"$"
                                                : u"",
                                        Filename::GetLastPart(file.Path)};
        // One cell per project, its label where the file belongs to it and "-" elsewhere, in the
        // same order as the header cells.
        for (int32_t j = 1; j <= projCount; ++j)
            row.push_back(FileModule::IsInDazavaz(f, j) ? ShortNumberLabel(j) : u"-");
        Cells(row, false);
        // The colour was changed exactly when n is not 1, so the reset uses the same test and
        // keeps it from running into the next row.
        if (n != 1) StdOutModule::Color();
    }
    StdOutModule::TableEnd();

    StdOutModule::MainHeading(u"Legend");
    StdOutModule::SetColumnAlignment({0, 0});
    StdOutModule::TableStart({9, 50});
    StdOutModule::TablePrint(false, {u"No symbol", u"Used in one project"});
    StdOutModule::Color(kGreen);
    StdOutModule::TablePrint(false, {u"$", u"Reused/Shared between projects"});
    StdOutModule::Color();
    // The dagger is explained only if a row above used it.
    if (anyOutside) {
        StdOutModule::Color(kDarkRed);
        StdOutModule::TablePrint(false, {Symbols::Current().Dagger, u"Not included in any project"});
        StdOutModule::Color();
    }
    StdOutModule::TableEnd();
    StdOutModule::EndReport(false);
}

void ReportFileDependencyLevels() {
    clsDepGraph graph;
    // A file may require one with a higher number, so the nodes are all added before the first
    // edge. File numbers as text are the keys that link the two loops; the display name is only
    // the caption.
    for (int32_t f = 1; f <= Files().Count(); ++f)
        if (IsDependencyGraphFile(f)) graph.AddNode(Number(f))->Caption = FileModule::GetDisplayName(f);
    for (int32_t f = 1; f <= Files().Count(); ++f) {
        if (!IsDependencyGraphFile(f)) continue;
        // An edge runs from a file to the one it requires. Requirements that are not graph files
        // are dropped, as they have no node.
        for (int32_t r : Files()[f].Requires)
            if (IsDependencyGraphFile(r)) graph.AddEdgeKey(Number(f), Number(r));
    }
    const int32_t levels = graph.CalculateDependencyLevels(false);
    StdOutModule::StartReport(0, false);
    StdOutModule::Title(u"File dependency levels");
    // The nodes of each level in file order, gathered in one pass.
    std::vector<std::vector<std::u16string>> byLevel(static_cast<size_t>(std::max(levels, 0)) + 1);
    // Cluster is used as the level number after CalculateDependencyLevels and indexes byLevel
    // directly, with element 0 unused. A node with a value outside 1 to `levels` is left out of
    // the lists.
    for (const NodeRef& node : graph.Nodes)
        if (node->Cluster >= 1 && node->Cluster <= levels)
            byLevel[static_cast<size_t>(node->Cluster)].push_back(node->Caption);
    for (int32_t level = 1; level <= levels; ++level) {
        StdOutModule::PrintLine(u"");
        StdOutModule::SubHeading(u"Level " + Number(level));
        if (level == 1) {
            StdOutModule::Italics(true);
            StdOutModule::PrintLine(u"Independent files");
            StdOutModule::Italics(false);
            StdOutModule::PrintLine(u"");
        }
        for (const std::u16string& caption : byLevel[static_cast<size_t>(level)])
            StdOutModule::PrintLine(caption);
    }
    StdOutModule::PrintLine(u"");
    StdOutModule::Italics(true);
    StdOutModule::PrintLine(u"On each level, the files are dependent on the files of the previous levels.");
    StdOutModule::Italics(false);
    StdOutModule::EndReport(false);
}

void ReportSubsystems() {
    StdOutModule::StartReport(0, false);
    StdOutModule::Title(u"Subsystem report");
    StdOutModule::PrintLine(u"This report lists file groups that form independent subsystems");
    StdOutModule::PrintLine(u"of this system. You can possibly extract and reuse these groups");
    StdOutModule::PrintLine(u"as a part of another program. Beneath each subsystem title you");
    StdOutModule::PrintLine(u"can see the files that are required for the title file to work.");
    // Groups of more than half the source files are not listed as subsystems. Halves round to
    // even, so 5 source files give a limit of 2 and 7 give 4.
    const auto limit = static_cast<int32_t>(std::nearbyint(Totals().SourceFileCount / 2.0));
    const int32_t count = Files().Count();
    // Each walk marks its visits with its own number instead of clearing every file's mark before
    // it, which made the report quadratic in the files.
    for (int32_t f = 1; f <= count; ++f) Files()[f].Visited = 0;
    std::vector<int32_t> size(static_cast<size_t>(count) + 1, 0);
    std::vector<int32_t> members;
    for (int32_t j = 1; j <= count; ++j) {
        members.clear();
        // File numbers stay below 32768, so every walk has a mark of its own.
        size[static_cast<size_t>(j)] = WalkRequiredFiles(j, static_cast<int16_t>(j), &members);
        const int32_t groupSize = size[static_cast<size_t>(j)];
        // Skipped groups still have their size stored above, since the last section needs the
        // files whose size is 1. A group over the limit shows up in neither list.
        if (!InGroup(Files()[j]) || groupSize < 2 || groupSize > limit) continue;
        StdOutModule::MainHeading(FileModule::GetDisplayName(j) + u" subsystem");
        // The walk returns files in the order it popped them; sorting puts them in file number
        // order.
        std::sort(members.begin(), members.end());
        for (int32_t k : members)
            if (k != j) StdOutModule::PrintLine(FileModule::GetDisplayName(k));
    }
    // Leaves the marks cleared, so a later walk with a small number does not meet the ones set
    // here.
    for (int32_t f = 1; f <= count; ++f) Files()[f].Visited = 0;
    StdOutModule::MainHeading(u"Self-contained, independent files");
    // Reuses the stored sizes instead of walking again. A size of 1 means the walk entered no
    // other file, which also holds for a file that requires nothing but files InGroup rejects.
    for (int32_t j = 1; j <= count; ++j)
        if (InGroup(Files()[j]) && size[static_cast<size_t>(j)] == 1)
            StdOutModule::PrintLine(FileModule::GetDisplayName(j));
    StdOutModule::EndReport(false);
}

}  // namespace codrovan::Report
