#pragma once
// The table of controls and menu items of forms and other designers (Ctrl). The controls of one
// file are consecutive, in declaration order; the first is the form or designer itself.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tables/Tables.h"

namespace codrovan::CtrlMod {

// Appends a control with Visible and Enabled True and makes it the file's last control (and its
// first when the file has none yet). Returns its number.
int32_t AddCtrl(int32_t fileNr, std::u16string_view className, std::u16string_view name,
                std::u16string_view typeAsWritten);
// Stores the absolute rectangles of all controls and flags control arrays with several members.
void InitCtrlLayout();

// Names.
// The name, followed by "(" index ")" for a control-array member.
std::u16string GetDisplayName(int32_t ctrlNr);
// The name, for a control-array member followed by "(" lowest ".." highest ")" over the members
// of its file, or "(" index ")" when all members share one index.
std::u16string GetArrayName(int32_t ctrlNr);
// The upper-case access key of a caption: the character after the last single "&"; empty when
// there is none.
std::u16string GetHotkey(std::u16string_view caption);
// The caption of the file's first control.
std::u16string GetFormCaption(int32_t fileNr);
// The class in lower case without its library part ("VB.Label" gives "label"); empty for a number
// that is no control.
std::u16string GetShortClass(int32_t ctrlNr);

// Look-ups.
int32_t GetFileNr(int32_t ctrlNr);
// The control of that name (letter case ignored) in the file of the physical module; 0 none.
int32_t FindCtrl(int32_t vbModuleNr, std::u16string_view name);
// The nearest preceding control one nesting level up; 0 none.
int32_t GetContainer(int32_t ctrlNr);
bool IsInside(int32_t ctrlNr, int32_t containerNr);
// True when the next control record is one nesting level deeper.
bool HasChildren(int32_t ctrlNr);
// True when a deeper record that follows has a TabIndex and a class other than label, frame,
// shape, line and image.
bool HasFocusableChild(int32_t ctrlNr);
// True when a container has children but none that carries its own access key.
bool HasNoCaptionedChildren(int32_t ctrlNr);
// A control that is no control-array member, or the first control of its file with its name.
bool IsFirstOfArray(int32_t ctrlNr);

// Tests by class, properties and code.
bool CanGetFocus(int32_t ctrlNr);
bool IsVisibleAtRuntime(int32_t ctrlNr);
bool IsNeverVisible(int32_t ctrlNr);
bool IsNeverEnabled(int32_t ctrlNr);
// 0 no top-level menu item, 1 top-level items all invisible, 2 one of them visible.
int32_t GetMenuState(int32_t fileNr);
bool IsDefaultButtonUsable(int32_t fileNr);
bool IsCancelButtonUsable(int32_t fileNr);

// Tab order and neighbours.
// The file's controls after the top object that have a TabIndex, sorted by TabIndex (children of
// tab containers left out); empty when the file holds a tab strip.
std::vector<int32_t> GetTabOrder(int32_t fileNr);
// The position (0-based) of the next focusable entry after position, wrapping; -1 when the search
// comes back to the start.
int32_t NextInTabOrder(const std::vector<int32_t>& list, int32_t position);
int32_t FindRightNeighbour(const std::vector<int32_t>& list, int32_t ctrlNr);
int32_t FindLeftNeighbour(const std::vector<int32_t>& list, int32_t ctrlNr);
int32_t FindLowerNeighbour(const std::vector<int32_t>& list, int32_t ctrlNr);

// The physical module that represents the control's file, and its logical module.
int32_t GetVBModuleNr(int32_t ctrlNr);
int32_t GetLogModuleNr(int32_t ctrlNr);

// The procedure that handles the control's event (named after the control, or its array, and the
// event) in the logical module of its file; 0 when there is none.
int32_t FindEventHandler(int32_t ctrlNr, std::u16string_view eventName);
bool HasEventHandler(int32_t ctrlNr, std::u16string_view eventName);

// A nested control that lies wholly outside the inner area of its container (a form's or user
// control's client size, a frame's or picture box's size, all in twips as the control's place):
// text receives "Too far left", "Too far right", "Too far up" or "Too far down". A control that
// code moves (Left or Top set in code), the top object and controls in other containers are not
// judged.
bool IsOutsideContainer(int32_t ctrlNr, std::u16string& text);

// This comes with the event-handler detection: GetFirstCtrl.

}  // namespace codrovan::CtrlMod
