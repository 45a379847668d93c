#pragma once
// The module info panel without its widgets: the physical and logical module shown, the seven
// tabs with their columns, rows and tags, the sort, what choosing an item, the popup and the keys
// do, and the jumps of the host. The panel (ui/ModuleInfo.h) shows the rows and hands user
// actions here; the four events go to the host.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace codrovan {

class ModuleInfoLogic {
  public:
    enum Tab : int { kInfo = 0, kProcs, kVars, kConsts, kTypes, kEnums, kControls, kTabCount };
    static const std::vector<std::u16string>& TabCaptions();

    struct Column {
        std::u16string Caption;
        int32_t Twips = 0;   // width; for a free column the default
        bool Free = false;   // takes the room right of the others when that exceeds 1000 twips
        bool Right = false;  // right-aligned
    };
    struct Row {
        std::vector<std::u16string> Cells;
        std::u16string Tag;  // the table number as decimal text; empty on "Info" and for messages
        int32_t Icon = 0;    // icon slot, 0 none
        int32_t TagNr() const;
    };

    // The popup of one item, as ShowPopup prepares it.
    struct Popup {
        enum class Default { None, Declaration, Report };
        bool Opens = false;
        int32_t Tag = 0;
        bool Declaration = false, Report = false, References = false, ReferencesEnabled = false;
        std::u16string ReportCaption;
        Default DefaultItem = Default::None;
        bool CtrlClass = false;
        std::u16string CtrlClassCaption;
        struct Event {
            std::u16string Caption;
            int32_t ProcNr = 0;
        };
        std::vector<Event> Events;  // the event handlers of a control
    };

    struct Events {
        std::function<void(int32_t procNr)> ProcSelected;
        std::function<void(int32_t identNr)> IdentSelected;
        std::function<void(int32_t logModuleNr)> LogModuleSelected;
        std::function<void(int32_t structNr)> StructSelected;
    };
    Events events;
    // Writes the report of a record of the Struct table as a report of its own.
    std::function<void(int32_t structNr)> ReportStruct;

    int32_t ModuleNr() const { return moduleNr_; }
    int32_t LogModuleNr() const { return logModuleNr_; }
    // Store the number and its partner; a changed number rebuilds the current tab.
    void ModuleNr(int32_t moduleNr);
    void LogModuleNr(int32_t logModuleNr);

    int CurrentTab() const { return tab_; }
    // Selects the tab (counted from 0) and rebuilds it when it changed.
    void SelectTab(int index);
    // Rebuilds the columns and rows of the current tab.
    void ShowCurrentTab();
    int BuildCount() const { return builds_; }
    bool ShowsNestedTypes() const { return showsNestedTypes_; }

    const std::vector<Column>& Columns() const { return columns_; }
    // The rows in the order the list shows them.
    const std::vector<Row>& Rows() const { return rows_; }
    // Whether the list is sorted (all tabs but "Info"), by which column and order.
    bool Sorted() const { return sorted_; }
    int SortColumn() const { return sortColumn_; }
    bool SortDescending() const { return descending_; }
    // A header click: another column sorts ascending, the same column reverses.
    void ColumnClick(int column);

    // The item's tag as a number, 0 for none or no row.
    int32_t TagOf(int row) const;
    // Double click, Enter and "&Declaration" (with the popup's tag).
    void ChooseItem(int32_t tagNr);
    // Ctrl+X and "R&eferences": the references window of the selected row.
    void ShowReferences(int row) const;
    // Ctrl+R: the record's report on "Types" and "Enums"; false when the key is left alone.
    bool ReportKey(int row) const;
    // Enter is swallowed: it chooses the row on tabs with choices.
    void EnterKey(int row);

    // What the popup of the row shows (nothing opens without a row).
    Popup BuildPopup(int row) const;
    // "&Report" of the popup.
    void PopupReport(const Popup& popup) const;
    // An event item and "C&ontrol class" of the popup of "Controls".
    void PopupEvent(int32_t procNr) const;
    void PopupCtrlClass(const Popup& popup) const;

    // Show the entry on its tab; the row to select, -1 when none has it.
    int JumpStruct(int32_t structNr);
    int JumpIdent(int32_t identNr);
    int JumpCtrl(int32_t ctrlNr);
    int FindTag(int32_t nr) const;

    // The "Lines" cell of a procedure: two blanks per digit fewer than 4, a blank when unparsed.
    static std::u16string LinesCell(bool parsed, int32_t lines);
    // The Dead cell: "Wait..." before the analysis is complete, else the state's text.
    static std::u16string DeadCell(int32_t state);

  private:
    void SetColumns();
    void ShowModuleInfo();
    void ShowProcs();
    void ShowIdents(bool consts);
    void ShowStructs(bool enums);
    void ShowNestedModules();
    void ShowControls();
    void Message(std::u16string text);
    void Sort();
    std::vector<Popup::Event> ControlEvents(int32_t ctrlNr) const;

    int32_t moduleNr_ = 0, logModuleNr_ = 0;
    int tab_ = kInfo;
    int builds_ = 0;
    bool showsNestedTypes_ = false;
    std::vector<Column> columns_;
    std::vector<Row> rows_;
    bool sorted_ = false;
    int sortColumn_ = 0;
    bool descending_ = false;
};

}  // namespace codrovan
