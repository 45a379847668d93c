/*
 * Turns the file, module or procedure asked for into the text, links, rows and scroll ranges that
 * the code view paints. A request runs from SetCurrentView through ShowView and GeneralUpdate,
 * which decides whether anything must be built, to BuildView, which picks the content by the
 * file's kind and analysis state. For parsed code BuildView runs the Phase2 pass, which reports
 * words and links back to this object while it works. The results share text_ and links_, a plain
 * pointer into whichever object owns the current links. Painting then reads rows through GetRows,
 * whose marks are offsets into text_ and hold only until the text changes.
 */
#include "windows/codeview/CodeViewModel.h"

#include <algorithm>
#include <ctime>

#include "driver/AnalysisSetup.h"
#include "phase1/AnalysisState.h"
#include "platform/InternalError.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "tables/FileModule.h"
#include "tables/ProcModule.h"
#include "tables/Tables.h"
#include "tables/XRefModule.h"
#include "tables/XRefTable.h"
#include "tables/modPhysModule.h"
#include "toolkit/logic/OptionsModule.h"
#include "vbruntime/Colors.h"
#include "vbruntime/Filename.h"
#include "vbruntime/FormatNum.h"
#include "vbruntime/Text.h"
#include "vbruntime/TextView.h"
#include "windows/codeview/HexBuilder.h"
#include "windows/codeview/Lib2Hypertext.h"

namespace codrovan {

namespace {

// rowMarks_ keeps the start offset of rows 1, 17, 33 and so on. A larger step saves memory but
// makes each read walk over more rows.
constexpr int32_t kRowsPerMark = 16;
constexpr int32_t kMaxIndent = 99;

int32_t LinesOf(std::u16string_view text) {
    return Text::CountLines(text);
}

// BuildView asks this after its tests for missing files and parsed code, so a library that was not
// found shows its path in a message instead of generated text.
bool IsLibrary(const FileRecord& f) {
    return f.IsTypeLibrary || f.IsAssembly || f.Kind == FileKind::LibraryDeclared ||
           f.Kind == FileKind::LibraryReferenced || f.Kind == FileKind::LibraryControls;
}

bool IsIniLike(const FileRecord& f) {
    if (f.Kind == FileKind::DazavazWorkspace || f.Kind == FileKind::DazavazGroupFile) return true;
    const std::u16string ext = TextView::Lower(Filename::GetExtension(f.Path));
    return ext == u"ini" || ext == u"pdm";
}

// A .NET resource file is XML, unlike the binary resource files of classic projects that share
// its kind.
bool IsTextResources(const FileRecord& f) {
    return f.Kind == FileKind::ResourceFile && !f.Missing && !f.IsBinary &&
           TextView::Lower(Filename::GetExtension(f.Path)) == u"resx";
}

// Compares only the first and last characters that are not blanks or line breaks: " <a/>\r\n"
// gives '<' and '>' and passes. Blank text leaves both at 0 and fails, and so does a lone "<",
// which is first and last at once.
bool LooksTagged(std::u16string_view text) {
    if (text.size() >= 128000) return false;
    char16_t first = 0, last = 0;
    for (const char16_t c : text) {
        if (c == u'\r' || c == u'\n' || c == u' ' || c == u'\t') continue;
        if (first == 0) first = c;
        last = c;
    }
    return first == u'<' && last == u'>';
}

}  // namespace

std::u16string_view CodeViewKindName(CodeViewKind kind) {
    switch (kind) {
        case CodeViewKind::Hypertext:
            return u"hypertext";
        case CodeViewKind::Pseudo:
            return u"pseudo";
        case CodeViewKind::Hex:
            return u"hex";
        case CodeViewKind::Message:
            return u"message";
        case CodeViewKind::Ini:
            return u"ini";
        case CodeViewKind::Sln:
            return u"sln";
        case CodeViewKind::Tagged:
            return u"tagged";
        case CodeViewKind::None:
            break;
    }
    return u"none";
}

HypertextLinkFormat LinkFormatOf(const HypertextSettings& settings) {
    HypertextLinkFormat format;
    // Both bounds are needed: the colour array of the format and the colour table of the settings
    // have limits of their own, and the loop stops at the lower one. The mask keeps the low 24
    // bits, so nothing in the top byte gets into a stored colour.
    for (int32_t i = 0; i < HypertextLinkFormat::kColorCount && i <= HypertextSettings::kLastColor; ++i)
        // System colours (plain code is the window text colour) resolve to what they show now.
        format.Colors[static_cast<size_t>(i)] =
            static_cast<uint32_t>(Colors::SysColorToRGB(settings.Color(i))) & 0xFFFFFFu;
    format.UnderlinedLinks = settings.UnderlinedLinks;
    format.StrikeOutDead = settings.StrikeOutDead;
    return format;
}

CodeViewModel::CodeViewModel(const HypertextLinkFormat& format, Host host)
    : format_(format), host_(std::move(host)) {
    // links_ is used without a null test throughout, so it must point to a store before the first
    // view is built.
    NewLinks();
}

CodeViewModel::~CodeViewModel() = default;

// links_ points into exactly one of ownLinks_, hex_ and lib_. Whoever replaces or frees one of
// these must set links_ again before anything reads it; here the other two owners go and a new,
// empty store takes over.
void CodeViewModel::NewLinks() {
    hex_.reset();
    lib_.reset();
    ownLinks_ = std::make_unique<HypertextFX>(format_);
    links_ = ownLinks_.get();
}

// Leaves rowMarks_ alone, though the marks are offsets into the text replaced here. BuildView
// empties them before it sets new text, and a caller from elsewhere would have to do the same.
void CodeViewModel::SetText(std::u16string text, bool isCode) {
    text_ = std::move(text);
    textIsCode_ = isCode;
}

// The meaning of value follows viewType: 1 a file number, 2 a module number, 3 a procedure number.
// While busy_ is set the request is dropped, not queued, so a handler of the selection events
// cannot switch the view in the middle of a build.
void CodeViewModel::SetCurrentView(int32_t value, int32_t viewType, std::u16string_view highlight,
                                   int32_t lineNr, int32_t numLinesToSelect, bool highlightMargin) {
    if (busy_) return;
    viewType_ = viewType;
    if (viewType == 1) {
        // Zero tells BuildLibraryText that no module was chosen. The file number is not checked
        // here, because BuildView turns one outside the table into an empty view.
        viewModuleNr_ = 0;
        ShowView(value, 0, highlight, lineNr, numLinesToSelect, highlightMargin);
    } else if (viewType == 2) {
        if (value < 1 || value > VBModules().Count()) return;
        viewModuleNr_ = value;
        ShowView(VBModules()[value].File, 0, highlight, lineNr, numLinesToSelect, highlightMargin);
    } else if (viewType == 3) {
        if (value < 1 || value > Procs().Count()) return;
        ShowView(Procs()[value].FileNr, value, highlight, lineNr, numLinesToSelect, highlightMargin);
    }
}

// Opens the narrowest view that holds the reference: its procedure, else its module, else the
// file. The highlight must be set first, since GeneralUpdate reads highlightOn_ to decide on a
// rebuild, even when the same view is already shown. A relative line of 12 becomes row 11.
void CodeViewModel::GotoXRef(int32_t xrefNr) {
    if (xrefNr < 1 || xrefNr > XRefs().Count()) return;
    const XRefRecord& entry = XRefs()[xrefNr];
    SetHighlight(entry.TargetKind, entry.TargetNr, u"");
    // The line counted within the view: rows are 0-based.
    const int32_t row = std::max(0, XRefModule::XRefRelativeLine(xrefNr) - 1);
    if (entry.ProcNr > 0 && Procs().IsValid(entry.ProcNr))
        SetCurrentView(entry.ProcNr, 3, u"", row, 1, true);
    else if (entry.VBModuleNr > 0 && VBModules().IsValid(entry.VBModuleNr))
        SetCurrentView(entry.VBModuleNr, 2, u"", row, 1, true);
    else
        SetCurrentView(entry.FileNr, 1, u"", row, 1, true);
}

void CodeViewModel::ShowView(int32_t fileNr, int32_t procNr, std::u16string_view highlight, int32_t lineNr,
                             int32_t numLinesToSelect, bool highlightMargin) {
    busy_ = true;
    viewFileNr_ = fileNr;
    viewProcNr_ = procNr;
    highlightIdent_ = highlight;
    busy_ = false;
    // Must be set before GeneralUpdate: BuildHypertext takes the row and sets this back to 0, so a
    // value still at 1 or more afterwards means that no hypertext build has used it.
    requestedRow_ = lineNr;
    GeneralUpdate(false, 0);
    // The view shown already is not built again, and only a build scrolls to the row asked for:
    // the Find window's Show, from one hit to the next in the same module, left the code where
    // it was. The row is brought into sight as a build would.
    if (requestedRow_ >= 1) {
        pendingScroll_ = ScrollPosForRow(requestedRow_, viewProcNr_ > 0);
        pendingScrollSet_ = true;
        requestedRow_ = 0;
    }
    // GeneralUpdate resets highlightRow_ and the selected rows, so the marking and the selection
    // have to come after it.
    if (lineNr != 0 || highlightMargin || numLinesToSelect != 0) {
        if (highlightMargin) SetHighLightLine(lineNr);
        // Only the size of the count matters here: -3 and 3 both select three rows from lineNr on.
        const int32_t rows = numLinesToSelect < 0 ? -numLinesToSelect : numLinesToSelect;
        if (rows > 0) {
            selFirstRow_ = lineNr;
            selRows_ = rows;
        }
    }
}

// Builds only when the view, the highlighted identifier or a pending word highlight calls for it,
// or when forced; otherwise the content stays. y is the top row to start from, and a negative y
// leaves the vertical position as it is.
void CodeViewModel::GeneralUpdate(bool forceUpdate, int32_t y) {
    if (updating_) return;
    highlightRow_ = -1;
    if (Files().Count() == 0) return;
    updating_ = busy_ = true;
    selFirstRow_ = selRows_ = 0;
    const int32_t itemNr = viewType_ == 1 ? viewFileNr_ : viewType_ == 2 ? viewModuleNr_ : viewProcNr_;
    // Files, modules and procedures are numbered separately, so file 5 and procedure 5 differ only
    // in the view type; both parts must be compared.
    const bool changed = viewType_ != shownViewType_ || itemNr != shownViewNr_;
    if (highlightIdent_ != shownHighlightIdent_ || changed || forceUpdate || highlightOn_) {
        contentBuilt_ = false;
        // BuildHypertext empties highlightIdent_ after use while this copy keeps it. After a build
        // with "Foo", a request without a highlight therefore compares "" with "Foo" and builds
        // again, which removes the old marking, while a second request for "Foo" does not.
        shownHighlightIdent_ = highlightIdent_;
        if (viewType_ >= 1 && viewType_ <= 3) {
            if (changed) {
                const auto& event = viewType_ == 1   ? host_.FileSelected
                                    : viewType_ == 2 ? host_.ModuleSelected
                                                     : host_.ProcedureSelected;
                if (event) event(itemNr);
            }
            shownViewNr_ = itemNr;
        }
        shownViewType_ = viewType_;
    }
    if (!contentBuilt_) {
        try {
            BuildView(y);
        } catch (...) {
            // A view that fails half-way keeps what was built.
            InternalError::PassOverInHandler("CodeViewModel.GeneralUpdate");
        }
        // Set after a failure too, so a view that cannot be built is not tried again until the
        // view or its highlight changes or an update is forced.
        contentBuilt_ = true;
    }
    busy_ = updating_ = false;
}

// Holds for one hypertext build, which switches it off at its end. An empty word accepts any
// spelling of the reference.
void CodeViewModel::SetHighlight(int32_t refType, int32_t refNr, std::u16string_view word) {
    highlightRefType_ = refType;
    highlightRefNr_ = refNr;
    highlightWord_ = word;
    highlightOn_ = true;
}

void CodeViewModel::ClearView() {
    viewProcNr_ = viewFileNr_ = viewModuleNr_ = 0;
    highlightRow_ = -1;
    kind_ = CodeViewKind::None;
    text_.clear();
    rowMarks_.clear();
    NewLinks();
}

// On false nothing in the view has changed, so the message set by the caller stays on show. On
// success the dump brings its own links: hex_ takes ownership first, and only then is links_
// pointed into it.
bool CodeViewModel::TryHexDump() {
    const FileRecord& f = Files()[viewFileNr_];
    if (f.Missing) return false;
    auto hex = std::make_unique<HexBuilder>();
    if (!hex->Process(viewFileNr_)) return false;
    // The dump stays in the view: the File record's contents remain the file's text, which the
    // hypertext pass and the string analysis read as code.
    SetText(hex->Text().Value(), true);
    ownLinks_.reset();
    lib_.reset();
    hex_ = std::move(hex);
    links_ = &hex_->Builder().HypertextFX();
    showsText_ = lineNumbersApply_ = isHexView_ = true;
    kind_ = CodeViewKind::Hex;
    return true;
}

// Has three sources: a new generator for a single procedure, the generator kept with a module (or
// a new one if it has none), or one generator filled from the file's modules that already have
// theirs. An empty result tells BuildView to fall back to the hex dump.
std::u16string CodeViewModel::BuildLibraryText() {
    const FileRecord& f = Files()[viewFileNr_];
    std::shared_ptr<Lib2Hypertext> generator;
    bool any = false;
    if (viewProcNr_ > 0) {
        generator = std::make_shared<Lib2Hypertext>();
        generator->ProcessProc(viewProcNr_);
        any = true;
    } else {
        if (viewModuleNr_ == 0 && f.IsAssembly)
            viewModuleNr_ = modPhysModule::FindVBModuleOfFile(viewFileNr_);
        if (viewModuleNr_ > 0 && viewModuleNr_ <= VBModules().Count()) {
            // The module record and the view share ownership, so the generator stays alive for the
            // view even if the record lets go of it.
            generator = VBModules()[viewModuleNr_].LibHypertext;
            if (generator) {
                any = true;
            } else {
                generator = std::make_shared<Lib2Hypertext>();
                any = generator->Process(viewModuleNr_, false);
            }
        } else {
            generator = std::make_shared<Lib2Hypertext>();
            // The order of the operands matters: Process stands first so that it runs for every
            // matching module. With any in front, the first success would cut off the modules
            // after it.
            for (int32_t m = 1; m <= VBModules().Count(); ++m)
                if (VBModules()[m].File == viewFileNr_ && VBModules()[m].LibHypertext != nullptr)
                    any = generator->Process(m, false) || any;
        }
    }
    // Returns before any owner is released, so links_ still points to the store made by NewLinks.
    if (!generator || !any || generator->Text().Value().empty()) return {};
    ownLinks_.reset();
    hex_.reset();
    lib_ = generator;
    links_ = const_cast<HypertextFX*>(&lib_->HypertextFX());
    return lib_->Text().Value();
}

// The order of the cases decides what is shown. A code file before phase 1 gets the analysis
// message even if it is missing or binary, and parsed code comes before the test for a missing
// file. built tells the end of the method whether a hypertext pass or a hex dump supplied the
// content.
void CodeViewModel::BuildView(int32_t y) {
    ++builds_;
    NewLinks();
    // An empty list is the sign for GetRows to make the marks again; old ones would point into the
    // previous text.
    rowMarks_.clear();
    isHexView_ = false;
    selFirstRow_ = selRows_ = 0;
    kind_ = CodeViewKind::Message;
    bool built = false;
    if (viewFileNr_ < 1 || viewFileNr_ > Files().Count()) {
        viewFileNr_ = 0;
        SetText(u"", false);
        showsText_ = lineNumbersApply_ = false;
        kind_ = CodeViewKind::None;
    } else {
        FileRecord& f = Files()[viewFileNr_];
        const bool codeKind = FileModule::IsCodeKind(f.Kind);
        const int32_t phase = AnalysisState().AnalysisPhase;
        if (codeKind && phase <= 0) {
            SetText(Filename::GetName(f.Path) + (AnalysisState().AnalysisRunning
                                                     ? u": Analysis phase 1/2 not complete yet"
                                                     : u": Analysis phase 1/2 not completed"),
                    false);
            showsText_ = true;
            lineNumbersApply_ = false;
        } else if (codeKind && f.IsBinary) {
            SetText(FileModule::GetDisplayName(viewFileNr_) + u" saved in binary mode", false);
            showsText_ = true;
            lineNumbersApply_ = false;
            built = TryHexDump();
        } else if (codeKind && f.CodeParsed) {
            SetText(std::u16string(f.Contents.View()), true);
            // text_ is the whole file even when a module or procedure is shown. With showsText_
            // false, the row and range methods cut the view out of it by the positions in the
            // records; with true, the entire text is the view.
            showsText_ = false;
            lineNumbersApply_ = true;
            kind_ = CodeViewKind::Hypertext;
            if (phase > 0) {
                BuildHypertext();
                built = true;
            }
        } else if (f.Missing) {
            SetText(u"File not found - " + f.Path, false);
            showsText_ = true;
        } else if (IsLibrary(f)) {
            std::u16string text = BuildLibraryText();
            if (!text.empty()) {
                SetText(std::move(text), true);
                showsText_ = lineNumbersApply_ = true;
                kind_ = CodeViewKind::Pseudo;
            } else {
                SetText(FileModule::GetFileTypeName(viewFileNr_, false, false), false);
                lineNumbersApply_ = false;
                built = TryHexDump();
            }
        } else if (f.Kind == FileKind::BinaryPropertyFile) {
            SetText(FileModule::GetFileTypeName(viewFileNr_, false, false) +
                        u" (double-click the file to view its contents)",
                    false);
            showsText_ = true;
            lineNumbersApply_ = false;
        } else if (FileModule::IsPictureFile(viewFileNr_)) {
            SetText(FileModule::GetFileTypeName(viewFileNr_, false, false) +
                        u" (double-click the file to view the picture)",
                    false);
            showsText_ = true;
            lineNumbersApply_ = false;
        } else if (FileModule::IsViewableAsText(viewFileNr_) || IsTextResources(f)) {
            // A file that cannot be read shows empty, as the view of a file that has gone does.
            (void)FileModule::LoadFileContents(viewFileNr_);
            SetText(std::u16string(Files()[viewFileNr_].Contents.View()), true);
            showsText_ = false;
            lineNumbersApply_ = true;
            kind_ = CodeViewKind::Hypertext;
            if (IsIniLike(f))
                FormatText(CodeViewKind::Ini);
            else if (f.Kind == FileKind::SolutionFile)
                FormatText(CodeViewKind::Sln);
            else if (LooksTagged(text_))
                FormatText(CodeViewKind::Tagged);
        } else if (viewProcNr_ == 0 || !f.IsBinary) {
            SetText(FileModule::GetFileTypeName(viewFileNr_, false, false), false);
            showsText_ = true;
            lineNumbersApply_ = false;
            built = TryHexDump();
        } else {
            // Reached only for a procedure of a binary file, where the declaration line is all
            // there is to show.
            SetText(ProcModule::GetDeclarationLine(viewProcNr_), true);
            showsText_ = true;
        }
    }
    if (!built) {
        links_->InitSize(0);
        // Both ranges are 32-bit, so every row of a large text can be reached.
        vScrollMax_ = std::max(0, LinesOf(text_) - 1);
        hScrollValue_ = 0;
    } else {
        // The scroll value is the 0-based row at the top, so 100 rows give a maximum of 99 and the
        // last row can be brought to the top.
        vScrollMax_ = std::max(0, CountLinesToShow() - 1);
    }
    hScrollMax_ = LongestRow();
    // BuildHypertext sets the horizontal position before the longest row is known, so it is cut
    // here: an indent of 40 with a longest row of 25 becomes 25. The vertical position likewise
    // needs the new vScrollMax_ and comes last.
    hScrollValue_ = std::min(hScrollValue_, hScrollMax_);
    if (y >= 0) SetVScrollValue(y);
}

void CodeViewModel::BuildHypertext() {
    const FileRecord& f = Files()[viewFileNr_];
    int32_t rows = f.LineCount;
    if (viewType_ == 2 && viewModuleNr_ > 0)
        rows = VBModules()[viewModuleNr_].LastLine - VBModules()[viewModuleNr_].FirstLine + 1;
    else if (viewType_ == 3 && viewProcNr_ > 0)
        rows = Procs()[viewProcNr_].LastLine - Procs()[viewProcNr_].FirstLine + 1;
    links_->InitSize(std::max(0, rows));
    // Set before the pass so that a pass that fails still leaves a defined position, the top. The
    // position is only noted, because vScrollMax_ still belongs to the previous view at this
    // point.
    pendingScroll_ = 0;
    pendingScrollSet_ = true;
    highlightFirstRow_ = 0;
    int32_t indent = 0;
    try {
        Phase2 pass(CurrentPhase2Services(), this);
        pass.UseHypertextWords(CurrentHypertextWords());
        pass.Initialize(viewFileNr_);
        int32_t endRow = 0, lineInFile = 0;
        pass.Initialize_Hypertext(viewType_, viewModuleNr_, viewProcNr_, endRow, lineInFile);
        int32_t highlightRow = -1;
        indent =
            pass.Analyze_Hypertext(lineInFile, endRow, highlightIdent_, highlightRow, nullptr, false, false);
        int32_t row = 0;
        // A row asked for wins over the row of the highlighted identifier, and that over the first
        // highlighted word. A negative highlightRow means the identifier was not found.
        if (requestedRow_ >= 1) {
            row = requestedRow_;
            requestedRow_ = 0;
        } else {
            row = highlightRow;
            if (row < 0 && highlightOn_ && highlightFirstRow_ > 0) row = highlightFirstRow_;
        }
        if (row > 0) pendingScroll_ = ScrollPosForRow(row, viewProcNr_ > 0);
    } catch (const VBError& e) {
        // Caught here and not left to GeneralUpdate, so that the horizontal position and the
        // highlight reset below still happen. Links stored before the error stay in the view.
        if (host_.ShowError)
            host_.ShowError(u"Error #" + FromUtf8(std::to_string(e.Number())) + u": " +
                            FromUtf8(e.Description()));
    }
    hScrollValue_ = std::clamp(indent, 0, kMaxIndent);
    highlightIdent_.clear();
    highlightOn_ = false;
}

void CodeViewModel::FormatText(CodeViewKind kind) {
    kind_ = kind;
    // Allows Format one early paint per formatting run.
    formatPainted_ = false;
    Formatter formatter(*this);
    if (kind == CodeViewKind::Ini)
        formatter.AnalyzeINI(text_);
    else if (kind == CodeViewKind::Sln)
        formatter.AnalyzeSLN(text_);
    else
        formatter.AnalyzeTagged(text_);
}

void CodeViewModel::OnAddHyperlink(std::u16string_view text, int32_t x, int32_t y, LinkType linkType,
                                   int32_t refType, int32_t refNr, int32_t destType, int32_t destNr,
                                   bool strikeOut) {
    links_->AddHyperlink2(text, x, y, linkType, refType, refNr, destType, destNr, strikeOut);
    if (linkType == LinkType::AttributeLine) links_->SetLineItalic(y);
}

void CodeViewModel::OnBlockStart(int32_t lineNr) {
    links_->SetLineRuler(lineNr);
}

void CodeViewModel::OnWordLink(LinkType linkType, int32_t refType, int32_t refNr, int32_t destType,
                               int32_t destNr, bool isDead, std::u16string_view word, int32_t lineNr,
                               int32_t curX) {
    // Tested before plain words are dropped, so a matching word is stored as a highlight even if
    // it would otherwise have no link. highlightFirstRow_ keeps the first match, with 0 meaning
    // none yet.
    if (highlightOn_ && refType == highlightRefType_ && refNr == highlightRefNr_ &&
        (highlightWord_.empty() || word == highlightWord_)) {
        linkType = LinkType::Highlight;
        if (highlightFirstRow_ == 0) highlightFirstRow_ = lineNr;
    }
    // Plain words are painted as text and never stored.
    if (linkType == LinkType::Normal) return;
    const bool strike = isDead && AnalysisState().AnalysisPhase > 1 && format_.StrikeOutDead;
    links_->AddHyperlink2(word, curX, lineNr, linkType, refType, refNr, destType, destNr, strike);
}

// Stores a coloured run as a link without reference or destination; the run class serves directly
// as the link type.
void CodeViewModel::Format(std::u16string_view text, int32_t column, int32_t lineNr, int32_t runClass) {
    links_->AddHyperlink2(text, column, lineNr, static_cast<LinkType>(runClass), 0, 0, 0, 0, false);
    if (!formatPainted_ && lineNr >= 100) {
        formatPainted_ = true;
        if (host_.PaintFirstScreen) host_.PaintFirstScreen();
    }
}

int32_t CodeViewModel::CountLinesToShow() const {
    if (showsText_) return LinesOf(text_);
    switch (viewType_) {
        case 1: {
            if (viewFileNr_ == 0) return 0;
            const int32_t stored = Files()[viewFileNr_].LineCount;
            if (stored != 0) return stored;
            // Without a stored line count the breaks are counted: "a\r\nb\r\n" has two and gives
            // three rows, the last one empty, which agrees with the count of BuildRowMarks.
            int32_t pairs = 0;
            for (size_t at = 0; (at = text_.find(u"\r\n", at)) != std::u16string::npos; at += 2) ++pairs;
            return pairs + 1;
        }
        case 2:
            return viewModuleNr_ > 0
                       ? VBModules()[viewModuleNr_].LastLine - VBModules()[viewModuleNr_].FirstLine + 1
                       : 0;
        case 3:
            return viewProcNr_ > 0 ? Procs()[viewProcNr_].LastLine - Procs()[viewProcNr_].FirstLine + 1 : 0;
        default:
            return 0;
    }
}

// Returns the top row that puts row in sight with some context above it. With 40 visible rows, row
// 100 gives 81 when centred and 97 otherwise; rows near the start stop at 0. Windows of one or two
// rows keep no context.
int32_t CodeViewModel::ScrollPosForRow(int32_t row, bool centre) const {
    const int32_t rows = host_.VisibleRows ? host_.VisibleRows() : 1;
    int32_t keep = 0;
    if (centre)
        keep = std::max(0, (rows - 1) / 2);
    else
        keep = rows >= 3 ? 3 : std::max(0, (rows - 1) / 2);
    return std::max(0, row - keep);
}

// Positions are 1-based and include the last character, while EndPos of a record lies one past it,
// hence the -1. A module with EndPos 0 runs to the end of the text; a procedure gives 0, which
// BuildRowMarks reads the same way.
CodeViewRange CodeViewModel::GetViewRange() const {
    const int32_t length = static_cast<int32_t>(text_.size());
    if (showsText_) return {1, length, 1, LinesOf(text_)};
    switch (viewType_) {
        case 1: {
            const int32_t start = viewFileNr_ > 0 ? Files()[viewFileNr_].CodeStartPos : 0;
            return {start == 0 ? 1 : start, length, 1, LinesOf(text_)};
        }
        case 2: {
            const VBModuleRecord& m = VBModules()[viewModuleNr_];
            return {m.StartPos, m.EndPos == 0 ? length : m.EndPos - 1, m.FirstLine, m.LastLine};
        }
        case 3: {
            const ProcRecord& p = Procs()[viewProcNr_];
            return {p.StartPos, p.EndPos == 0 ? 0 : p.EndPos - 1, p.FirstLine, p.LastLine};
        }
        default:
            return {};
    }
}

int32_t CodeViewModel::GetFirstLineNr() const {
    switch (viewType_) {
        case 1:
            return 1;
        case 2:
            return viewModuleNr_ > 0 ? VBModules()[viewModuleNr_].FirstLine : 0;
        case 3:
            return viewProcNr_ > 0 ? Procs()[viewProcNr_].FirstLine : 0;
        default:
            return 0;
    }
}

int32_t CodeViewModel::LineNrAtY(int32_t y, int32_t lineHeight) const {
    if (lineHeight <= 0) return 0;
    const int32_t row = y / lineHeight + vScrollValue_;
    switch (viewType_) {
        case 1:
            return row + 1;
        case 2:
        case 3:
            return row + GetFirstLineNr();
        default:
            return 0;
    }
}

int32_t CodeViewModel::ProcedureAtRow(int32_t row) const {
    if (showsText_ || row <= 0 || !Files().IsValid(viewFileNr_)) return 0;
    const int32_t line = row + GetFirstLineNr() - 1;
    for (int32_t nr = 1; nr <= Procs().Count(); ++nr) {
        const ProcRecord& p = Procs()[nr];
        if (p.FileNr == viewFileNr_ && !p.IsDeclarations && p.FirstLine <= line && line <= p.LastLine)
            return nr;
    }
    return 0;
}

void CodeViewModel::GetVisibleLineRange(int32_t rowsHigh, int32_t& topLine, int32_t& lastLine) const {
    topLine = GetFirstLineNr() + vScrollValue_;
    int32_t viewLast = 0;
    if (viewType_ == 1) {
        viewLast = viewFileNr_ > 0 ? Files()[viewFileNr_].LineCount : 0;
        if (viewLast == 0) viewLast = LinesOf(text_);
    } else {
        viewLast = GetViewRange().LastLine;
    }
    lastLine = std::min(viewLast, topLine + std::max(rowsHigh, 1) - 1);
}

void CodeViewModel::BuildRowMarks() {
    // One pass over the view's range when a row is first read: later reads start at most 15 rows
    // before the row they want.
    const CodeViewRange range = GetViewRange();
    // Turns 1-based positions with an inclusive end into offsets with an exclusive end: 11 to 20
    // becomes 10 to 20. The end is limited to the text and the start to the end, so the range can
    // be empty but never reversed.
    rangeStart_ = static_cast<size_t>(std::max(range.StartPos, 1) - 1);
    rangeEnd_ = range.EndPos > 0 ? std::min(text_.size(), static_cast<size_t>(range.EndPos)) : text_.size();
    rangeStart_ = std::min(rangeStart_, rangeEnd_);
    rowMarks_.assign(1, rangeStart_);
    const std::u16string_view all(text_);
    int32_t row = 1;
    for (size_t pos = rangeStart_;;) {
        const size_t brk = all.find(u"\r\n", pos);
        // A line break that reaches past the range belongs to what follows the view and must not
        // add a row.
        if (brk == std::u16string_view::npos || brk + 2 > rangeEnd_) break;
        pos = brk + 2;
        if (++row % kRowsPerMark == 1) rowMarks_.push_back(pos);
    }
    rowCount_ = row;
}

// Rows are 1-based. Reading row 20 starts at the mark of row 17 and walks over three rows. Fewer
// rows than asked for come back at the end of the view. The results point into text_ and must not
// be kept beyond the next change of the text.
int32_t CodeViewModel::GetRows(int32_t firstRow, int32_t count, std::vector<std::u16string_view>& rows) {
    rows.clear();
    if (firstRow < 1 || count <= 0) return 0;
    if (rowMarks_.empty()) BuildRowMarks();
    if (firstRow > rowCount_) return 0;
    const size_t mark = static_cast<size_t>((firstRow - 1) / kRowsPerMark);
    size_t pos = rowMarks_[mark];
    int32_t at = static_cast<int32_t>(mark) * kRowsPerMark + 1;
    const std::u16string_view all(text_);
    while (at <= rowCount_ && at < firstRow + count) {
        const size_t brk = all.find(u"\r\n", pos);
        const size_t lineEnd = std::min(brk == std::u16string_view::npos ? rangeEnd_ : brk, rangeEnd_);
        ++rowsRead_;
        if (at >= firstRow) rows.push_back(all.substr(pos, lineEnd - pos));
        pos = std::min(lineEnd + 2, rangeEnd_);
        ++at;
    }
    return static_cast<int32_t>(rows.size());
}

// An empty row gives true with empty text; false means that the view has no such row.
bool CodeViewModel::GetRowText(int32_t row, std::u16string_view& text) {
    std::vector<std::u16string_view> rows;
    text = {};
    if (GetRows(row, 1, rows) == 0) return false;
    text = rows.front();
    return true;
}

// Binary search that relies on the links being sorted by row. With links on rows 2, 2, 5 and 7,
// row 5 gives index 2, but so does row 3, and row 9 gives 4, one past the end. The caller must
// check both the index and the row of the link found.
int32_t CodeViewModel::FirstLinkOfRow(int32_t row) const {
    int32_t lo = 0, hi = links_->Hyperlinks;
    while (lo < hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        if (links_->HyperlinkRow(mid) < row)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// Measures the whole of text_ in characters, not just the module or procedure shown, so the
// horizontal range can be wider than the visible rows need.
int32_t CodeViewModel::LongestRow() const {
    size_t longest = 0, pos = 0;
    const std::u16string_view all(text_);
    while (pos <= all.size()) {
        const size_t brk = all.find(u"\r\n", pos);
        const size_t lineEnd = brk == std::u16string_view::npos ? all.size() : brk;
        longest = std::max(longest, lineEnd - pos);
        if (brk == std::u16string_view::npos) break;
        pos = brk + 2;
    }
    return static_cast<int32_t>(std::min<size_t>(longest, INT32_MAX));
}

void CodeViewModel::SetVScrollValue(int32_t value) {
    // std::clamp requires an upper bound not below the lower one, which is why BuildView never
    // lets vScrollMax_ fall below 0.
    vScrollValue_ = std::clamp(value, 0, vScrollMax_);
}

void CodeViewModel::SetHScrollValue(int32_t value) {
    hScrollValue_ = std::clamp(value, 0, hScrollMax_);
}

// Applies the row noted during a build once the new scroll range is known, and returns the value
// after clamping, which can be smaller than the one noted.
int32_t CodeViewModel::TakePendingScroll() {
    pendingScrollSet_ = false;
    SetVScrollValue(pendingScroll_);
    return vScrollValue_;
}

HypertextSettings& CodeViewModel::Options() {
    return OptionsModule::Options().Hypertext;
}

HypertextLinkFormat CodeViewModel::OptionsLinkFormat() {
    return LinkFormatOf(Options());
}

bool CodeViewModel::LineNumbers() {
    return Options().LineNums;
}

bool CodeViewModel::CopyLineNumbers() {
    return Options().CopyLineNums;
}

uint32_t CodeViewModel::BackgroundColor() {
    // Index -1 holds the background colour; the loop in LinkFormatOf starts at 0 and does not pass
    // it on.
    return static_cast<uint32_t>(Colors::SysColorToRGB(Options().Color(-1))) & 0xFFFFFFu;
}

bool CodeViewModel::ViewFileIsParsedCode() const {
    const FileRecord& file = Files()[viewFileNr_];
    return file.CodeParsed && !file.IsBinary;
}

std::u16string CodeViewModel::ViewFileName() const {
    return Filename::GetFilenameParts(Files()[viewFileNr_].Path).Name;
}

std::u16string CodeViewModel::ViewFileDateText() const {
    const FileRecord& file = Files()[viewFileNr_];
    if (!file.Date) return {};
    // The count is used as a time_t, so Date must hold seconds since 1970. A date that cannot be
    // converted gives empty text, as a missing one does.
    const auto t = static_cast<std::time_t>(file.Date->time_since_epoch().count());
    std::tm local{};
    if (!localtime_r(&t, &local)) return {};
    return u"(" +
           FormatNum::FormatShortDate(
               DateTimeParts{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, 0, 0, 0}) +
           u")";
}

}  // namespace codrovan
