// The program-wide printer object over the scripted printer system: the default printer answers
// while nothing is chosen, a choice by name or by dialog holds, and failures of the dialogs give
// their message and the empty state.
#include <gtest/gtest.h>

#include "platform/InternalFault.h"
#include "testsupport/FakePrinterSystem.h"
#include "testsupport/ScopedPrinting.h"
#include "testsupport/ScriptedPrompts.h"
#include "toolkit/printing/Preview.h"
#include "toolkit/printing/PrintDialog.h"
#include "vbruntime/WinVersion.h"

namespace codrovan {
namespace {

// What GetPrinterName returns when there is no printer to name. It is text for display, not an
// empty string, so a caller cannot detect the missing printer by testing for emptiness.
constexpr char16_t kNoPrinter[] =
    u"Problem getting printer information from the system. Make sure the printer is set up correctly.";

// In these tests the printer system is declared before the dialog, so it is destroyed after it and
// outlives the contexts the dialog still owns.
TEST(PrintDialogTest, EmptyObjectAnswersWithTheDefaultPrinter) {
    FakePrinterSystem system;
    PrintDialog dialog;
    EXPECT_EQ(dialog.GetPrinterName(), u"Office Laser");
    EXPECT_EQ(dialog.Port(), u"LPT1:");
    EXPECT_EQ(dialog.Orientation(), 1);
    PrinterContext* context = dialog.GetPrinterDC();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->Printer().Device, u"Office Laser");
    // The default printer's context is kept: asked again, the same one.
    EXPECT_EQ(dialog.GetPrinterDC(), context);
}

TEST(PrintDialogTest, SetPrinterFindsAnyLetterCaseAndForgetsOnAMiss) {
    FakePrinterSystem system;
    PrintDialog dialog;
    // The rows run on one dialog and depend on their order: the second makes Draft the program's
    // default, and the two misses after it are answered from that default.
    struct Case {
        std::u16string name;
        bool found;
        std::u16string current;
        std::u16string port;
    };
    const Case cases[] = {
        {u"office LASER", true, u"Office Laser", u"LPT1:"},
        {u"DRAFT", true, u"Draft", u"USB001"},
        // A miss also forgets the choice: the program's default (Draft, made so above) answers.
        {u"Nope", false, u"Draft", u"USB001"},
        {u"", false, u"Draft", u"USB001"},
    };
    for (const Case& c : cases) {
        // The name is narrowed character by character, which is enough for the ASCII names used
        // here.
        SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
        EXPECT_EQ(dialog.SetPrinter(c.name), c.found);
        EXPECT_EQ(dialog.GetPrinterName(), c.current);
        EXPECT_EQ(dialog.Port(), c.port);
    }
    // A miss drops the dialog's choice but leaves the program's default as the last successful
    // SetPrinter set it.
    EXPECT_EQ(system.ProgramDefault(), u"Draft");
}

// The forgotten choice and the default are the same printer here, so the name does not change on
// the miss. The orientation question then has to find its settings again, starting from an empty
// object.
TEST(PrintDialogTest, SetPrinterMissOnTheDesktopDefaultAnswersWithIt) {
    FakePrinterSystem system;
    PrintDialog dialog;
    ASSERT_TRUE(dialog.SetPrinter(u"office LASER"));
    EXPECT_EQ(dialog.GetPrinterName(), u"Office Laser");
    EXPECT_FALSE(dialog.SetPrinter(u"Nope"));
    EXPECT_EQ(dialog.GetPrinterName(), u"Office Laser");
    EXPECT_EQ(dialog.Orientation(), 1);
}

TEST(PrintDialogTest, OrientationTakesOnlyPortraitAndLandscape) {
    FakePrinterSystem system;
    PrintDialog dialog;
    PrinterContext* before = dialog.GetPrinterDC();
    // Counted after the first GetPrinterDC, so the default printer's context is already included
    // and the loop below must add nothing.
    const int madeBefore = system.ContextsMade();
    for (int ignored : {0, 3, -1}) {
        dialog.Orientation(ignored);
        EXPECT_EQ(dialog.Orientation(), 1) << ignored;
        EXPECT_EQ(dialog.GetPrinterDC(), before) << ignored;
    }
    EXPECT_EQ(system.ContextsMade(), madeBefore);

    // An accepted value builds exactly one context. The three calls that follow, two of them
    // GetPrinterDC and Orientation, reuse it, so the total ends at madeBefore + 1.
    dialog.Orientation(2);
    EXPECT_EQ(dialog.Orientation(), 2);
    PrinterContext* landscape = dialog.GetPrinterDC();
    ASSERT_NE(landscape, nullptr);
    EXPECT_NE(landscape, before);
    EXPECT_EQ(landscape->Mode().Orientation, 2);
    // The device record has to be turned together with the setting: a landscape page is wider than
    // it is high. Code that lays out pages from the capabilities would otherwise still see a
    // portrait sheet.
    EXPECT_GT(landscape->Caps().PhysicalWidth, landscape->Caps().PhysicalHeight);
    EXPECT_EQ(system.ContextsMade(), madeBefore + 1);
}

TEST(PrintDialogTest, SpecialContextLeavesTheStoredOneAlone) {
    FakePrinterSystem system;
    PrintDialog dialog;
    // Setting portrait on an empty object builds and stores a context, so there is a stored one
    // for the special context to be compared with.
    dialog.Orientation(1);
    PrinterContext* stored = dialog.GetPrinterDC();
    std::unique_ptr<PrinterContext> special = dialog.GetSpecialPrinterDC(2, 1);
    ASSERT_NE(special, nullptr);
    EXPECT_NE(special.get(), stored);
    // The fields are orientation, paper and colour: the call changes the first to landscape and
    // the last to monochrome, while paper 9 (A4) comes from the printer's current settings.
    EXPECT_EQ(special->Mode(), (PrinterMode{2, 9, 1}));
    EXPECT_EQ(special->Caps().BitsPerPixel, 1);
    // The special context belongs to the caller. The dialog must still return its own pointer,
    // with portrait and colour unchanged, or a one-off landscape print would alter later ones.
    EXPECT_EQ(dialog.GetPrinterDC(), stored);
    EXPECT_EQ(dialog.Orientation(), 1);
    EXPECT_EQ(stored->Mode(), (PrinterMode{1, 9, 2}));
    // 0 keeps the printer's own values.
    EXPECT_EQ(dialog.GetSpecialPrinterDC(0, 0)->Mode(), (PrinterMode{1, 9, 2}));
}

TEST(PrintDialogTest, ChosenPrinterBuildsItsOwnContext) {
    FakePrinterSystem system;
    PrintDialog dialog;
    // A choice by name stores only the names, so the GetPrinterDC below has to build the context,
    // and for the chosen printer.
    ASSERT_TRUE(dialog.SetPrinter(u"draft"));
    PrinterContext* context = dialog.GetPrinterDC();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->Printer().Device, u"Draft");
    EXPECT_EQ(context->GetDeviceCaps(DeviceCapsIndex::LogPixelsX), 300);
    // Changing the orientation replaces the context, and the replacement must be for the same
    // printer with the names kept.
    dialog.Orientation(2);
    EXPECT_EQ(dialog.GetPrinterDC()->Printer().Device, u"Draft");
    EXPECT_EQ(dialog.GetPrinterName(), u"Draft");
}

// A range is offered only when both bounds are at least 1, so 1-0 and 0-12 offer none and come
// back unchanged. The minimum only takes part in that decision: for 4-9 the request still runs
// from 1 to 9, with all of it chosen at the start.
TEST(PrintDialogTest, PrintDialogOffersARangeOnlyForPagesOfOneOrMore) {
    FakePrinterSystem system;
    PrintDialog dialog;
    struct Case {
        int32_t minPage, maxPage;
        bool range;
        int32_t from, to;  // chosen in the dialog (0: none)
        int32_t minAfter, maxAfter;
    };
    const Case cases[] = {
        {0, 0, false, 0, 0, 0, 0}, {1, 0, false, 0, 0, 1, 0},  {0, 12, false, 0, 0, 0, 12},
        {1, 12, true, 3, 5, 3, 5}, {1, 12, true, 0, 0, 1, 12},  // all pages printed: the range stays
        {4, 9, true, 2, 2, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.minPage) + "-" + std::to_string(c.maxPage));
        // The answer is queued before the dialog is shown. The empty first argument names no
        // printer, and 0 for both pages means that the user chose no range.
        system.AnswerConfirm({}, c.from, c.to);
        int32_t minPage = c.minPage, maxPage = c.maxPage;
        EXPECT_TRUE(dialog.ShowPrintDialog(minPage, maxPage));
        const PrinterDialogRequest& request = system.Requests().back();
        EXPECT_EQ(request.Kind, PrinterDialogKind::Print);
        EXPECT_EQ(request.PageRange, c.range);
        if (c.range) {
            EXPECT_EQ(request.MinPage, 1);
            EXPECT_EQ(request.MaxPage, c.maxPage);
            EXPECT_EQ(request.FromPage, 1);
            EXPECT_EQ(request.ToPage, c.maxPage);
        }
        // The arguments serve as input and output: 1-12 becomes 3-5 when the user picks those
        // pages, and stays 1-12 when all pages are printed.
        EXPECT_EQ(minPage, c.minAfter);
        EXPECT_EQ(maxPage, c.maxAfter);
    }
}

TEST(PrintDialogTest, ConfirmedDialogStoresTheChoiceAndCancelKeepsIt) {
    FakePrinterSystem system;
    PrintDialog dialog;
    // A confirmed Print dialog delivers names, settings and context together, so the questions
    // below are answered from what it stored.
    system.AnswerConfirm(u"Draft");
    int32_t minPage = 0, maxPage = 0;
    ASSERT_TRUE(dialog.ShowPrintDialog(minPage, maxPage));
    PrinterContext* chosen = dialog.GetPrinterDC();
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->Printer().Device, u"Draft");
    EXPECT_EQ(dialog.GetPrinterName(), u"Draft");
    // The next dialog starts on the choice.
    system.AnswerCancel();
    EXPECT_FALSE(dialog.ShowPrintSetupDialog());
    const PrinterDialogRequest& request = system.Requests().back();
    EXPECT_EQ(request.Kind, PrinterDialogKind::PrintSetup);
    EXPECT_FALSE(request.PageRange);
    ASSERT_TRUE(request.Printer.has_value());
    EXPECT_EQ(request.Printer->Device, u"Draft");
    // The same pointer, not just the same printer: a cancelled dialog must not rebuild the
    // context, since callers may still hold the one they were given.
    EXPECT_EQ(dialog.GetPrinterDC(), chosen);
    EXPECT_EQ(dialog.GetPrinterName(), u"Draft");

    system.AnswerCancel();
    EXPECT_FALSE(dialog.ShowPageSetupDialog());
    EXPECT_EQ(dialog.GetPrinterDC(), chosen);
    EXPECT_EQ(dialog.GetPrinterName(), u"Draft");
}

// An answer to Page Setup carries a printer and settings but no context, unlike one to Print or
// Print Setup, so the dialog object has to build the context for the new choice itself.
TEST(PrintDialogTest, ConfirmedPageSetupMakesItsOwnContext) {
    FakePrinterSystem system;
    PrintDialog dialog;
    PrinterContext* before = dialog.GetPrinterDC();
    system.AnswerConfirm(u"Draft");
    ASSERT_TRUE(dialog.ShowPageSetupDialog());
    EXPECT_EQ(system.Requests().back().Kind, PrinterDialogKind::PageSetup);
    PrinterContext* after = dialog.GetPrinterDC();
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    EXPECT_EQ(after->Printer().Device, u"Draft");
    // The paper follows the chosen printer as well: Draft gives Letter, where the default printer
    // gives A4.
    EXPECT_EQ(dialog.PaperSizeName(), u"Letter");
}

TEST(PrintDialogTest, DialogErrorShowsItsReasonAndForgetsTheChoice) {
    FakePrinterSystem system;
    PrintDialog dialog;
    struct Case {
        int32_t code;
        const char16_t* reason;
    };
    const Case cases[] = {
        {1, u"Internal error - invalid struct size."},
        {4103,
         u"No printer is set up on this computer: CUPS lists none. Add one in the system's printer "
         u"settings."},
        {4108, u"The default printer was changed in the system's printer settings."},
        {9999, u"Unknown error."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PrintDialog::CommonDialogErrorReason(c.code), c.reason);
        ScriptedPrompts prompts;
        // Three answers, one for the message box of each of the three failing dialogs below.
        prompts.Answer(MsgBoxResult::vbOK).Answer(MsgBoxResult::vbOK).Answer(MsgBoxResult::vbOK);
        // Each round starts from a choice that differs from the empty state, Draft in landscape,
        // so that the portrait answer after the failure proves the stored settings were dropped.
        ASSERT_TRUE(dialog.SetPrinter(u"Draft"));
        dialog.Orientation(2);
        system.AnswerError(c.code).AnswerError(c.code).AnswerError(c.code);
        int32_t minPage = 1, maxPage = 4;
        EXPECT_FALSE(dialog.ShowPrintDialog(minPage, maxPage));
        // A failed dialog leaves the caller's page range as it was.
        EXPECT_EQ(minPage, 1);
        EXPECT_EQ(maxPage, 4);
        // The empty state: the program's default printer (Draft, chosen by name) answers with its
        // own settings.
        EXPECT_EQ(dialog.Orientation(), 1);
        EXPECT_FALSE(dialog.ShowPrintSetupDialog());
        EXPECT_FALSE(dialog.ShowPageSetupDialog());
        const std::string digits = std::to_string(c.code);
        // A missing printer says what to do, without a code.
        const std::u16string code =
            c.code == 4103 ? u""
                           : u"\r\nExtended error code #" + std::u16string(digits.begin(), digits.end());
        // For code 1 the Print message reads "Error with the Print dialog box:", then "Internal
        // error - invalid struct size.", then "Extended error code #1", each on its own line.
        const std::u16string tail = std::u16string(u" dialog box:\r\n") + c.reason + code;
        prompts.ExpectPrompts({
            Prompt::Message(u"", u"Error with the Print" + tail, MsgBoxIcon::vbExclamation,
                            MsgBoxButtons::vbOKOnly),
            Prompt::Message(u"", u"Error with the Print Setup" + tail, MsgBoxIcon::vbExclamation,
                            MsgBoxButtons::vbOKOnly),
            Prompt::Message(u"", u"Error with the Page Setup" + tail, MsgBoxIcon::vbExclamation,
                            MsgBoxButtons::vbOKOnly),
        });
    }
    // Code 0 has no reason and shows nothing.
    ScriptedPrompts quiet;
    EXPECT_EQ(PrintDialog::CommonDialogErrorReason(0), u"");
    PrintDialog::ShowCommonDialogError(u"Print", 0);
    // No answers were scripted, and the empty list checks that no message box appeared.
    quiet.ExpectPrompts({});
}

TEST(PrintDialogTest, PaperSizeNameFromThePrintersOwnNames) {
    FakePrinterSystem system;
    PrintDialog dialog;
    EXPECT_EQ(dialog.PaperSizeName(), u"A4");
    // The first question built and kept the settings of the current printer.
    EXPECT_NE(dialog.GetPrinterDC(), nullptr);

    // Exactly kPaperNameLength characters, the longest name that passes uncut; with XYZ added it
    // is 67 long and loses the last three.
    const std::u16string full(64, u'W');
    // A reference into the fake's own printer, so each row changes what that printer offers while
    // the dialog keeps its settings. The names must therefore be read anew for each question.
    auto& papers = system.Find(u"Office Laser").Papers;
    struct Case {
        std::vector<PaperName> papers;
        std::u16string name;
    };
    const Case cases[] = {
        // A name that fills the driver's buffer is returned whole, a longer one cut there.
        {{{9, full}}, full},
        {{{9, full + u"XYZ"}}, full},
        // A whole name fills no buffer: a later complete name of the same id wins.
        {{{9, full}, {9, u"A4 Plain"}}, u"A4 Plain"},
        {{{9, u"A4 Plain"}, {9, u"A4 Other"}}, u"A4 Plain"},
        {{{1, u"Letter"}}, u""},
        {{}, u""},
    };
    // The current paper stays id 9 throughout. A list with only id 1 has no match and gives an
    // empty name, just as an empty list does, and of two names that both fit the first is taken.
    for (const Case& c : cases) {
        papers = c.papers;
        EXPECT_EQ(dialog.PaperSizeName(), c.name);
    }
}

TEST(PrintDialogTest, WithoutPrintersEveryQuestionFailsQuietlyAndDialogsSayNoPrinterIsSetUp) {
    FakePrinterSystem system;
    system.Installed().clear();
    PrintDialog dialog;
    EXPECT_EQ(dialog.GetPrinterName(), kNoPrinter);
    // Window titles say it in a Linux user's words.
    EXPECT_EQ(dialog.PrinterTitle(), u"no printer set up in CUPS");
    EXPECT_EQ(dialog.Port(), u"");
    EXPECT_EQ(dialog.Orientation(), 0);
    EXPECT_EQ(dialog.GetPrinterDC(), nullptr);
    EXPECT_EQ(dialog.GetSpecialPrinterDC(2, 1), nullptr);
    EXPECT_EQ(dialog.PaperSizeName(), u"");
    // Without a printer no context can be built, so the valid value 2 is not kept either and the
    // orientation remains 0.
    dialog.Orientation(2);
    EXPECT_EQ(dialog.Orientation(), 0);
    EXPECT_FALSE(dialog.SetPrinter(u"Office Laser"));

    // Scripted only now: the questions above must fail without a message box, and only the dialog
    // reports the missing printer.
    ScriptedPrompts prompts;
    prompts.Answer(MsgBoxResult::vbOK);
    int32_t minPage = 1, maxPage = 3;
    EXPECT_FALSE(dialog.ShowPrintDialog(minPage, maxPage));
    prompts.ExpectPrompts({Prompt::Message(u"",
                                           u"Error with the Print dialog box:\r\nNo printer is set up on "
                                           u"this computer: CUPS lists none. Add one "
                                           u"in the system's printer settings.",
                                           MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
    // The failed dialog leaves the object usable, with the same answers as before.
    EXPECT_EQ(dialog.GetPrinterName(), kNoPrinter);
    EXPECT_EQ(dialog.GetPrinterDC(), nullptr);
}

TEST(PrintDialogTest, NoPrinterSystemHasNothing) {
    NoPrinterSystem none;
    // Installs the system for this scope. It is declared after the system it refers to, so it is
    // removed first.
    ScopedPrinterSystem installed(none);
    PrintDialog dialog;
    EXPECT_EQ(dialog.GetPrinterName(), kNoPrinter);
    EXPECT_EQ(dialog.GetPrinterDC(), nullptr);
    ScriptedPrompts prompts;
    prompts.Answer(MsgBoxResult::vbOK);
    EXPECT_FALSE(dialog.ShowPageSetupDialog());
    ASSERT_EQ(prompts.Prompts().size(), 1u);
    // The message gives the advice for code 4103, the one NoPrinterSystem returns for each dialog,
    // and leaves out the code line that other errors carry.
    EXPECT_NE(prompts.Prompts()[0].text.find(u"CUPS lists none"), std::u16string::npos);
    EXPECT_EQ(prompts.Prompts()[0].text.find(u"Extended error code"), std::u16string::npos);
    prompts.ExpectPrompts(prompts.Prompts());
}

TEST(PrintDialogTest, UnsetSystemIsAnInternalError) {
    // Precondition: no printer system is installed at this point, so one left behind by another
    // test would fail here rather than hide the error.
    ASSERT_EQ(TestHost::Instance().printers_, nullptr);
    PrintDialog dialog;
    try {
        // Constructing the dialog needs no system; the first question looks for one and throws.
        dialog.GetPrinterName();
        FAIL() << "no error";
    } catch (const InternalFault& error) {
        EXPECT_FALSE(error.Source().empty());
    }
}

TEST(PrintDialogTest, OneInstanceForgetsAChoiceOfAReplacedSystem) {
    {
        // The shared object outlives this system. When the scope ends it has to drop the stored
        // name, or it would go on answering Draft for a system that no longer exists.
        FakePrinterSystem system;
        ASSERT_TRUE(PrintDialog::Instance().SetPrinter(u"Draft"));
        EXPECT_EQ(&PrintDialog::Instance(), &PrintDialog::Instance());
    }
    FakePrinterSystem other;
    EXPECT_EQ(PrintDialog::Instance().GetPrinterName(), u"Office Laser");
}

TEST(PrintDialogTest, StretchModeFollowsTheColoursOfTheDevice) {
    FakePrinterSystem system;
    PrintDialog dialog;
    struct Case {
        int32_t color;
        int windowsVersion;
        StretchMode mode;
    };
    // Halftone needs both a colour device and a recent enough version: colour gives BlackOnWhite
    // at version 5 and Halftone from 6, while monochrome gives BlackOnWhite even on the latest.
    const Case cases[] = {
        {2, WinVersion::kLater, StretchMode::Halftone},
        {1, WinVersion::kLater, StretchMode::BlackOnWhite},
        {2, 5, StretchMode::BlackOnWhite},
        {2, 6, StretchMode::Halftone},
    };
    for (const Case& c : cases) {
        WinVersion::SetWindowsVersion(c.windowsVersion);
        auto context = dialog.GetSpecialPrinterDC(0, c.color);
        ASSERT_NE(context, nullptr);
        // A new context starts with Halftone, so the BlackOnWhite rows show that the call really
        // sets the mode.
        Preview::SetStretchMode(*context);
        EXPECT_EQ(context->GetStretchMode(), c.mode) << c.color << " " << c.windowsVersion;
    }
    // The version outlasts the test, so it is cleared here; otherwise the 6 of the last row would
    // still apply to later tests.
    WinVersion::SetWindowsVersion(std::nullopt);
}

}  // namespace
}  // namespace codrovan
