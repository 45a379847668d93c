/*
 * Parses an INI file into blocks of lines, answers lookups from that copy and writes it back as
 * text. Load keeps each line as read beside its trimmed key and value, and maps with folded names
 * lead to the first section and the first key of a name. Functions that take a file name load it
 * anew on every call; those that write then use Set and Save on the same document. Copying from an
 * INI file into the settings store goes on past a key that fails and tells so in the result.
 */
#include "vbruntime/Profile32INI.h"

#include <algorithm>
#include <cerrno>
#include <exception>

#include "platform/CodePage.h"
#include "platform/FileSave.h"
#include "platform/InternalError.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "vbruntime/ExtFileread.h"
#include "vbruntime/Text.h"
#include "vbruntime/TextView.h"

namespace codrovan::Profile32INI {
namespace {

// Names and values of INI files are typed by hand and may hold tabs.
std::u16string_view TrimBlanks(std::u16string_view text) {
    return TextView::Trim(text, TextView::Blanks::SpaceTab);
}

// A value in double quotes loses them, as the profile functions read it.
std::u16string Unquoted(std::u16string_view value) {
    // Only one outer pair goes, and the size test keeps a lone quote from counting as both ends.
    // Load trims before calling this, so blanks inside the quotes stay: " a " in quotes keeps both
    // of its blanks.
    if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"')
        value = value.substr(1, value.size() - 2);
    return std::u16string(value);
}

// The key of a name in the lookups, which ignore letter case.
std::u16string Fold(std::u16string_view text) {
    return TextView::Lower(text);
}

// An empty result means that the encoding has no mark, and Save relies on that to tell a file
// whose encoding is kept from one whose code page it must still choose.
std::string ByteOrderMark(int encoding) {
    switch (encoding) {
        case CodePage::kUtf8:
            return "\xEF\xBB\xBF";
        case CodePage::kUtf16LE:
            return "\xFF\xFE";
        case CodePage::kUtf16BE:
            return "\xFE\xFF";
        default:
            return {};
    }
}

// The description names the failure only: callers put the file into their own messages.
[[noreturn]] void ThrowWriteError(int err, std::u16string_view) {
    // A missing folder is "path not found" to a writer, not "file not found".
    if (err == ENOENT) throw VBError(76, "Profile32INI.Write", "Path not found");
    throw VBError::FromErrno(err, "Profile32INI.Write", {});
}

// Written whole to a name of its own beside the file, then renamed over it: a failure leaves the
// file as it was and never half-written.
void WriteBytes(std::u16string_view file, const std::string& bytes) {
    if (const int err = SaveFileAtomically(ToUtf8(file), bytes); err != 0) ThrowWriteError(err, file);
}

}  // namespace

IniDocument IniDocument::Load(std::u16string_view file) {
    IniDocument doc;
    // Block 0 has no name and takes the lines before the first header, so blocks_.back() below is
    // valid even when the file starts with a comment or a key.
    doc.blocks_.push_back(Block{});
    const std::string bytes = ExtFileread::ReadFileByteString(file);
    if (bytes.empty()) return doc;
    int encoding = 0;
    const std::u16string text = ExtFileread::DecodeText(bytes, 0, encoding);
    doc.encoding_ = encoding;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(u'\n', start);
        if (end == std::u16string::npos) end = text.size();
        std::u16string_view raw = std::u16string_view(text).substr(start, end - start);
        if (!raw.empty() && raw.back() == u'\r') raw.remove_suffix(1);
        start = end + 1;

        std::u16string_view line = TrimBlanks(raw);
        if (!line.empty() && line.front() == u'[') {
            // For "[ Main ] x" close is 7, the six characters from index 1 are " Main ", and the
            // name becomes "Main". Without a "]" the rest of the line is the name. In both cases
            // the raw text is what Save writes.
            size_t close = line.find(u']');
            Block block;
            block.name = std::u16string(
                TrimBlanks(line.substr(1, close == std::u16string_view::npos ? line.size() - 1 : close - 1)));
            block.isSection = true;
            block.lines.push_back({std::u16string(raw), {}, {}, false});
            // The index is taken before the push, so it is the place the block is about to get.
            // try_emplace leaves an existing entry alone: a second "[main]" keeps its own block
            // and lines, but lookups still go to the first.
            doc.sections_.try_emplace(Fold(block.name), doc.blocks_.size());
            doc.blocks_.push_back(std::move(block));
            continue;
        }
        Line entry{std::u16string(raw), {}, {}, false};
        if (!line.empty() && line.front() != u';') {
            // A line without "=" gives npos, and substr(0, npos) then takes all of it as a key
            // with an empty value. Only the first "=" splits: "a=b=c" gives key "a" and value
            // "b=c".
            size_t equals = line.find(u'=');
            entry.isEntry = true;
            entry.key = std::u16string(TrimBlanks(line.substr(0, equals)));
            if (equals != std::u16string_view::npos)
                entry.value = Unquoted(TrimBlanks(line.substr(equals + 1)));
        }
        Block& block = doc.blocks_.back();
        if (entry.isEntry) block.keys.try_emplace(Fold(entry.key), block.lines.size());
        block.lines.push_back(std::move(entry));
    }
    return doc;
}

std::vector<std::u16string> IniDocument::SectionNames() const {
    std::vector<std::u16string> names;
    for (size_t i = 0; i < blocks_.size(); ++i) {
        if (!blocks_[i].isSection) continue;
        // Only the first block of a name is the section the profile functions read.
        const auto first = sections_.find(Fold(blocks_[i].name));
        if (first != sections_.end() && first->second == i) names.push_back(blocks_[i].name);
    }
    return names;
}

// The pointer leads into blocks_ and may dangle once a block is added, which is why Set fetches it
// again after its own push.
const IniDocument::Block* IniDocument::FindBlock(std::u16string_view section) const {
    auto found = sections_.find(Fold(TrimBlanks(section)));
    return found == sections_.end() ? nullptr : &blocks_[found->second];
}

IniDocument::Block* IniDocument::FindBlock(std::u16string_view section) {
    return const_cast<Block*>(std::as_const(*this).FindBlock(section));
}

// A key without a value gives a pointer to an empty string, not nullptr; IntegerFromValue makes 0
// of the first and the default of the second. The string belongs to the document, so it must be
// used before the document changes or goes.
const std::u16string* IniDocument::Find(std::u16string_view section, std::u16string_view key) const {
    const Block* block = FindBlock(section);
    if (!block) return nullptr;
    auto found = block->keys.find(Fold(TrimBlanks(key)));
    return found == block->keys.end() ? nullptr : &block->lines[found->second].value;
}

KeyValues IniDocument::Section(std::u16string_view section) const {
    KeyValues pairs;
    if (const Block* block = FindBlock(section))
        for (const Line& line : block->lines)
            if (line.isEntry) pairs.emplace_back(line.key, line.value);
    return pairs;
}

void IniDocument::Set(std::u16string_view section, std::u16string_view key, std::u16string_view value) {
    const std::u16string_view name = TrimBlanks(section);
    const std::u16string_view keyName = TrimBlanks(key);
    Block* block = FindBlock(name);
    if (!block) {
        Block added;
        added.name = std::u16string(name);
        added.isSection = true;
        added.lines.push_back({u"[" + added.name + u"]", {}, {}, false});
        sections_.try_emplace(Fold(name), blocks_.size());
        blocks_.push_back(std::move(added));
        block = &blocks_.back();
    }
    Line line{std::u16string(keyName) + u"=" + std::u16string(value), std::u16string(keyName),
              std::u16string(TrimBlanks(value)), true};
    auto [found, added] = block->keys.try_emplace(Fold(keyName), 0);
    if (!added) {
        // The key keeps its spelling in the file; only the value changes.
        Line& existing = block->lines[found->second];
        line.text = existing.key + u"=" + std::u16string(value);
        line.key = existing.key;
        existing = std::move(line);
        return;
    }
    // After the last entry of the section, so blank lines that end the section stay at its end.
    size_t at = block->lines.size();
    while (at > 1 && !block->lines[at - 1].isEntry) --at;
    if (at < block->lines.size())
        for (auto& [folded, index] : block->keys)
            if (index >= at) ++index;
    // With a header, "a=1" and a blank line, at goes from 3 to 2, so the new key lands between
    // "a=1" and the blank line. at never falls below 1, which keeps the header first.
    block->lines.insert(block->lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
    found->second = at;
}

void IniDocument::Save(std::u16string_view file) const {
    std::u16string text;
    for (const Block& block : blocks_)
        for (const Line& line : block.lines) {
            text += line.text;
            text += u"\r\n";
        }
    // A file read with a byte-order mark keeps its encoding; an ANSI file stays ANSI while every
    // character fits the code page, else it becomes UTF-8 with a byte-order mark so nothing is lost.
    int encoding = encoding_;
    if (ByteOrderMark(encoding).empty()) {
        const int ansi = encoding == 0 ? CodePage::SystemAnsiCodePage() : encoding;
        encoding = CodePage::CanEncode(text, ansi) ? ansi : CodePage::kUtf8;
    }
    WriteBytes(file, ByteOrderMark(encoding) + CodePage::Encode(text, encoding));
}

// Anything but "0" and "false" in a value that isn't empty is True, so "no" and "00" count as True
// as well.
bool FlagFromValue(const std::u16string* value, bool defaultValue) {
    if (!value || value->empty()) return defaultValue;
    return !(*value == u"0" || TextView::EqualsNoCase(*value, u"false"));
}

int16_t IntegerFromValue(const std::u16string* value, int16_t defaultValue) {
    if (!value) return defaultValue;
    std::u16string_view text = *value;
    bool negative = false;
    if (!text.empty() && (text.front() == u'-' || text.front() == u'+')) {
        negative = text.front() == u'-';
        text.remove_prefix(1);
    }
    int64_t number = 0;
    for (char16_t c : text) {
        // "12abc" gives 12, and an empty value or a lone sign gives 0.
        if (c < u'0' || c > u'9') break;
        number = number * 10 + (c - u'0');
        // Stops as soon as the range is left, so a long row of digits can't overflow number. 32768
        // itself has to pass, because with a minus sign it is the lowest valid value: "-32768" is
        // read, "32768" throws below.
        if (number > 32768) break;
    }
    if (negative) number = -number;
    if (number < -32768 || number > 32767) throw VBError(6, "Profile32INI.ReadINIValue", "Overflow");
    return static_cast<int16_t>(number);
}

bool ReadINIValue(std::u16string_view section, std::u16string_view key, bool defaultValue,
                  std::u16string_view file) {
    const IniDocument doc = IniDocument::Load(file);
    return FlagFromValue(doc.Find(section, key), defaultValue);
}

int16_t ReadINIValue(std::u16string_view section, std::u16string_view key, int16_t defaultValue,
                     std::u16string_view file) {
    const IniDocument doc = IniDocument::Load(file);
    return IntegerFromValue(doc.Find(section, key), defaultValue);
}

std::u16string ReadINIValue(std::u16string_view section, std::u16string_view key,
                            std::u16string_view defaultValue, std::u16string_view file) {
    const IniDocument doc = IniDocument::Load(file);
    const std::u16string* value = doc.Find(section, key);
    if (!value) return std::u16string(defaultValue);
    return value->substr(0, 256);
}

void WriteINIValue(std::u16string_view section, std::u16string_view key, std::u16string_view value,
                   std::u16string_view file) {
    IniDocument doc = IniDocument::Load(file);
    doc.Set(section, key, value);
    doc.Save(file);
}

KeyValues ReadINISection(std::u16string_view section, std::u16string_view file) {
    return IniDocument::Load(file).Section(section);
}

bool IsSafeSettingName(std::u16string_view name) {
    // The length 6 is given because the last character is NUL; a view made without it would end
    // there and let NUL pass.
    return !name.empty() &&
           name.find_first_of(std::u16string_view(u"\\/=\r\n\0", 6)) == std::u16string_view::npos;
}

namespace {

bool CopySection(SettingsStore& store, const IniDocument& doc, std::u16string_view iniSection,
                 std::u16string_view settingsSection) {
    bool allSaved = true;
    std::vector<std::u16string> seen;
    for (const auto& entry : doc.Section(iniSection)) {
        const std::u16string& key = entry.first;
        const std::u16string& value = entry.second;
        // The first of two equal keys is the one the profile functions read.
        if (std::any_of(seen.begin(), seen.end(),
                        [&](const std::u16string& s) { return TextView::EqualsNoCase(s, key); }))
            continue;
        // Noted before the name check and the write, so a later key of the same name is skipped
        // even when the first could not be saved.
        seen.push_back(key);
        if (!IsSafeSettingName(key)) {
            allSaved = false;
            continue;
        }
        try {
            store.Write(settingsSection, key, value);
        } catch (...) {
            InternalError::PassOver("Profile32INI.CopySection");
            allSaved = false;
        }
    }
    return allSaved;
}

}  // namespace

bool CopyINIToRegistry(SettingsStore& store, std::u16string_view iniSection,
                       std::u16string_view settingsSection, std::u16string_view iniFile) {
    return CopySection(store, IniDocument::Load(iniFile), iniSection, settingsSection);
}

std::vector<std::u16string> ReadINISectionNames(std::u16string_view iniFile) {
    return IniDocument::Load(iniFile).SectionNames();
}

bool CopyINIFileToRegistry(SettingsStore& store, std::u16string_view iniFile,
                           std::u16string_view registryPrefix, std::u16string_view exceptSection) {
    const IniDocument doc = IniDocument::Load(iniFile);
    bool allSaved = true;
    for (const std::u16string& name : doc.SectionNames()) {
        if (name == exceptSection) continue;
        // A name holding "\\" would land in another section of the settings than the prefix's.
        if (!IsSafeSettingName(name)) {
            allSaved = false;
            continue;
        }
        const std::u16string settingsSection = std::u16string(registryPrefix) + u"\\" + name;
        // CopySection stands on the left of &&, as otherwise an earlier failure would keep the
        // remaining sections from being copied at all.
        allSaved = CopySection(store, doc, name, settingsSection) && allSaved;
    }
    return allSaved;
}

bool CopyRegistryToINI(SettingsStore& store, std::u16string_view settingsSection,
                       std::u16string_view iniSection, std::u16string_view iniFile) {
    try {
        // Set works on what the file already holds, so keys the store doesn't have stay. Save runs
        // once after all of them, and an exception before it leaves the file untouched.
        IniDocument doc = IniDocument::Load(iniFile);
        for (const auto& [name, value] : store.ReadSection(settingsSection)) doc.Set(iniSection, name, value);
        doc.Save(iniFile);
        return true;
    } catch (...) {
        InternalError::PassOver("Profile32INI.CopyRegistryToINI");
        return false;
    }
}

}  // namespace codrovan::Profile32INI
