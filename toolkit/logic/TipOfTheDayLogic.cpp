/*
 * Chooses and prepares what the tip window shows, and keeps its progress in the settings store.
 * Prepare is the entry point: it tries a day note first and falls back to the next tip. Both paths
 * fill the three "More info" targets and then pass their text to ShowTipText, which settles
 * whether the button is visible. MoreInfo later picks one target from the same fields, and Unload
 * writes the check box back.
 */
#include "toolkit/logic/TipOfTheDayLogic.h"

#include <cmath>
#include <string>
#include <utility>

#include "toolkit/logic/DateAstronomic.h"
#include "toolkit/logic/TipResources.h"
#include "vbruntime/DateFunc.h"
#include "vbruntime/Filename.h"
#include "vbruntime/FormatNum.h"
#include "vbruntime/PROFILE32.h"
#include "vbruntime/ProgramInfo.h"
#include "vbruntime/ProgramVersions.h"

namespace codrovan {
namespace {

constexpr std::u16string_view kSection = u"TipOfTheDay";

// Encyclopedia articles on the subjects of the day notes.
constexpr std::u16string_view kBlueMoonLink = u"https://en.wikipedia.org/wiki/Blue_moon";
constexpr std::u16string_view kPerihelionLink = u"https://en.wikipedia.org/wiki/Apsis";
constexpr std::u16string_view kFullMoonLink = u"https://en.wikipedia.org/wiki/Full_moon";
constexpr std::u16string_view kSolsticeLink = u"https://en.wikipedia.org/wiki/Solstice";
constexpr std::u16string_view kEquinoxLink = u"https://en.wikipedia.org/wiki/Equinox";
constexpr std::u16string_view kFriday13Link = u"https://en.wikipedia.org/wiki/Friday_the_13th";

// A missing resource becomes an empty string, which the rest of the class reads as "no such
// target".
std::u16string Resource(int32_t id) {
    return TipResources::LoadResString(id).value_or(std::u16string());
}

std::u16string Number(int64_t value) {
    std::u16string text;
    for (const char c : std::to_string(value)) text.push_back(char16_t(c));
    return text;
}

// 1 Sunday to 7 Saturday; serial 0 (30 December 1899) was a Saturday.
int Weekday(double serial) {
    const int64_t day = static_cast<int64_t>(std::floor(serial));
    // The second modulo keeps serials before 1899-12-30 in range. Serial 0 gives 6 + 1 = 7,
    // Saturday, and serial -1 gives 6, Friday.
    return static_cast<int>(((day + 6) % 7 + 7) % 7) + 1;
}

}  // namespace

TipOfTheDayLogic::TipOfTheDayLogic(SettingsStore& store, std::function<double()> now,
                                   std::u16string programFolder)
    : store_(store), now_(std::move(now)), programFolder_(std::move(programFolder)) {}

bool TipOfTheDayLogic::ShowAtStartup(SettingsStore& store, bool defaultValue) {
    return PROFILE32::ReadSetting(store, kSection, u"ShowAtStartup", defaultValue);
}

bool TipOfTheDayLogic::Prepare(bool forceDisplay) {
    const bool atStartup = ShowAtStartup(store_, true);
    if (!atStartup && !forceDisplay) return false;
    if (!ShowDayNote()) ShowNextTip();
    checkBox_ = atStartup;
    // Set nowhere else, so Unload stores the check box only after a successful Prepare.
    shownByDisplay_ = true;
    return true;
}

void TipOfTheDayLogic::ShowNextTip() {
    int32_t n = PROFILE32::ReadSetting(store_, kSection, u"Last", int32_t(0));
    if (n < 0) n = 0;
    // The bound keeps a damaged setting from overflowing; any value above 1000 restarts at 1.
    n = n <= 1000 ? n + 1 : 1;
    // The series has no count here: a number without a text means the end was passed, and tip 1
    // follows.
    std::optional<std::u16string> text = TipResources::LoadResString(TipResources::TextId(n));
    if (!text) {
        n = 1;
        text = TipResources::LoadResString(TipResources::TextId(n));
    }
    if (!text) {
        moreInfoVisible_ = false;
        return;
    }
    // The ids after the text's hold the help topic, the link and the document, in that order.
    helpTopic_ = Resource(TipResources::TextId(n) + 1);
    webLink_ = Resource(TipResources::TextId(n) + 2);
    documentFile_ = Resource(TipResources::TextId(n) + 3);
    ShowTipText(std::move(*text));
    caption_ = u"Tip of the day #" + Number(n);
    // Stores the number really shown, so after a wrap the series goes on from 1.
    PROFILE32::StoreSetting(store_, kSection, u"Last", n);
}

bool TipOfTheDayLogic::ShowDayNote() {
    // No tip has been shown yet, so the very first display is a tip and not a day note.
    if (PROFILE32::ReadSetting(store_, kSection, u"Last", int32_t(-1)) <= 0) return false;
    // Cleared even when the method later returns false; Prepare then calls ShowNextTip, which
    // fills them again.
    helpTopic_.clear();
    webLink_.clear();
    documentFile_.clear();
    const double now = now_();
    const double today = DateFunc::DateOnly(now);
    int32_t year = 0, month = 0, day = 0;
    DateFunc::DayToDate(static_cast<int64_t>(today), year, month, day);

    std::u16string note;
    std::u16string_view link;
    // The first match wins, so the rarer blue moon must be tested before the plain full moon,
    // which would otherwise hide it.
    if (DateAstronomic::IsBlueMoon(now)) {
        note = u"It's blue moon today, the second full moon this month.";
        link = kBlueMoonLink;
    } else if (DateAstronomic::IsPerihelionDay(today)) {
        note = u"Today the Earth is nearest to the sun in the whole of " + Number(year) + u".";
        link = kPerihelionLink;
    } else if (DateAstronomic::IsFullMoonDay(now)) {
        note = u"It's full moon today. Look up in the sky.";
        link = kFullMoonLink;
    } else if (const uint8_t season = DateAstronomic::SeasonEvent(today); season != 0) {
        if (season == 2 || season == 4) {
            note = u"It's a special day with the sun: solstice happens today.";
            link = kSolsticeLink;
        } else {
            note = u"It's equinox today. Day and night are equally long.";
            link = kEquinoxLink;
        }
    } else if (day == 13 && Weekday(today) == 6) {
        // Weekday counts from Sunday as 1, so 6 is Friday.
        note = u"It's Friday 13th, your lucky day.";
        link = kFriday13Link;
    } else if (month == 2 && day == 29) {
        // The link stays empty, so this note gets no "More info" sentence and no button.
        note = u"Hey it's February 29. A rare date.";
    } else {
        return false;
    }

    const double lastEvent =
        PROFILE32::ReadSetting(store_, kSection, u"Event", *DateFunc::DateToSerial({1980, 1, 1}));
    // One note a day: a second display on the same date gets the next tip. The 1980 default lets
    // the first note through.
    if (lastEvent == today) return false;

    webLink_ = std::u16string(link);
    if (!webLink_.empty()) {
        std::u16string caption(kMoreInfoCaption);
        // Drops the access key mark, so the note reads "More info..." as the button shows it.
        std::erase(caption, u'&');
        note += u"\r\nFor more information press \"" + caption + u"\" ";
    }
    const std::u16string title = DazavazMainModule::ProgramTitle();
    note += u"\r\n\r\nWhy did " + title +
            u" tell you this? To keep you amused. Click \"Next tip\" to proceed with tips about " + title +
            u".";
    // The link must be set before this call, which derives the button's visibility from it.
    ShowTipText(std::move(note));
    caption_ = u"Tip of the day " + FormatNum::FormatShortDate(today);
    PROFILE32::StoreSetting(store_, kSection, u"Event", today);
    return true;
}

void TipOfTheDayLogic::ShowTipText(std::u16string text) {
    if (!documentFile_.empty()) {
        documentFile_ = Filename::GetAbsolutePath(programFolder_, documentFile_);
        // A file that does not exist is dropped before visibility is decided, so the button never
        // appears for it alone.
        if (!Filename::FileExists(documentFile_)) documentFile_.clear();
    }
    moreInfoVisible_ = !helpTopic_.empty() || !webLink_.empty() || !documentFile_.empty();
    // The tips carry the contact address with blanks around its at sign.
    const std::u16string_view address = ProgramInfo::kEmailAddress;
    const size_t at = address.find(u'@');
    if (at != std::u16string_view::npos) {
        const std::u16string spaced =
            std::u16string(address.substr(0, at)) + u" @ " + std::u16string(address.substr(at + 1));
        // The search resumes after the inserted address, which is two characters shorter than the
        // spaced form it replaces.
        for (size_t p = text.find(spaced); p != std::u16string::npos;
             p = text.find(spaced, p + address.size()))
            text.replace(p, spaced.size(), address);
    }
    text_ = std::move(text);
}

TipOfTheDayLogic::MoreInfoTarget TipOfTheDayLogic::MoreInfo() const {
    if (!documentFile_.empty()) return {MoreInfoTarget::Kind::Document, documentFile_, {}};
    // For the topic "analyze.html" the target is "www/analyze.html", and the fallback is the same
    // page in the online help.
    if (!helpTopic_.empty())
        return {MoreInfoTarget::Kind::HelpTopic, Resource(TipResources::kHelpPrefix) + helpTopic_,
                Resource(TipResources::kOnlineHelp) + helpTopic_};
    if (!webLink_.empty()) return {MoreInfoTarget::Kind::Link, webLink_, {}};
    return {};
}

void TipOfTheDayLogic::Unload() {
    // Without Prepare the check box still has its initial false, and storing that would switch off
    // the tips at start-up.
    if (shownByDisplay_)
        PROFILE32::StoreSetting(store_, kSection, u"ShowAtStartup", int32_t(checkBox_ ? -1 : 0));
}

}  // namespace codrovan
