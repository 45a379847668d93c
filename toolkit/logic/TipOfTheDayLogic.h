#pragma once
// What the tip-of-the-day window shows and stores, without the window: the next tip of the series
// or, on a few days of the year, a day note about the moon, the sun or the calendar. Settings live
// in the section "TipOfTheDay": "ShowAtStartup" (-1 or 0), "Last" (the last tip shown) and "Event"
// (the date serial of the last day note).
#include <cstdint>
#include <functional>
#include <string>

namespace codrovan {

class SettingsStore;

// Shows the help topic of a tip's "More info..." (its path in the help file, the online copy as
// the fallback); the program's host provides it, since the help window lies above this layer.
class TipHelp {
  public:
    virtual ~TipHelp() = default;
    virtual void ShowTopic(const std::u16string& topic, const std::u16string& fallbackURL) = 0;
};

class TipOfTheDayLogic {
  public:
    // now: the present local date-time as a serial; programFolder: where document files of the
    // tips are looked up.
    TipOfTheDayLogic(SettingsStore& store, std::function<double()> now, std::u16string programFolder);

    // The "ShowAtStartup" setting, read with the given default.
    static bool ShowAtStartup(SettingsStore& store, bool defaultValue);

    // The choice of Display before the window shows: false (nothing shown) when tips at start-up are
    // off and the display is not forced; else a day note or the next tip is prepared, the check box
    // takes the setting and the window counts as shown by Display.
    bool Prepare(bool forceDisplay);
    // "&Next tip".
    void ShowNextTip();
    // True when a day note was prepared.
    bool ShowDayNote();
    // The window closes: when Display showed it, the check box is stored as "ShowAtStartup".
    void Unload();

    // What "&More info..." opens: the document file, else the help topic (its path inside the help
    // file and the online copy), else the web link.
    struct MoreInfoTarget {
        enum class Kind { None, Document, HelpTopic, Link } kind = Kind::None;
        std::u16string target;
        std::u16string fallback;
    };
    MoreInfoTarget MoreInfo() const;

    const std::u16string& Caption() const { return caption_; }
    const std::u16string& TipText() const { return text_; }
    bool MoreInfoVisible() const { return moreInfoVisible_; }
    bool CheckBox() const { return checkBox_; }
    void SetCheckBox(bool checked) { checkBox_ = checked; }
    const std::u16string& HelpTopic() const { return helpTopic_; }
    const std::u16string& WebLink() const { return webLink_; }
    const std::u16string& DocumentFile() const { return documentFile_; }

    // The day notes' texts and the More info button's caption.
    static constexpr std::u16string_view kMoreInfoCaption = u"&More info...";

  private:
    void ShowTipText(std::u16string text);

    SettingsStore& store_;
    std::function<double()> now_;
    std::u16string programFolder_;
    std::u16string caption_ = u"Tip of the day";
    std::u16string text_;
    std::u16string helpTopic_, webLink_, documentFile_;
    bool moreInfoVisible_ = false;
    bool checkBox_ = false;
    bool shownByDisplay_ = false;
};

}  // namespace codrovan
