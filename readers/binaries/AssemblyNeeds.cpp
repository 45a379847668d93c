#include "readers/binaries/AssemblyNeeds.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "platform/CodePage.h"
#include "platform/RegularFile.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "readers/binaries/AsmoryCache.h"
#include "readers/binaries/AsmoryContents.h"
#include "readers/binaries/AssemblyStore.h"
#include "readers/binaries/CliMetadata.h"
#include "readers/binaries/MappedFile.h"
#include "vbruntime/ExtFileread.h"

namespace codrovan {

const std::vector<const char*>& AssemblyNeeds::ImplicitNames() {
    static const std::vector<const char*> names = {
        // Integer, Long, Date and the others are these types of the framework.
        "object", "string", "boolean", "char", "byte", "sbyte", "int16", "uint16", "int32", "uint32", "int64",
        "uint64", "single", "double", "decimal", "datetime", "intptr", "uintptr", "void",
        // What declarations and statements stand on without naming it: values, enums, arrays,
        // delegates and events, exceptions, attributes, For Each and Using.
        "valuetype", "enum", "array", "delegate", "multicastdelegate", "eventargs", "eventhandler",
        "exception", "attribute", "ienumerable", "ienumerator", "idisposable", "type", "dbnull", "nullable"};
    return names;
}

namespace {

AsmoryAssembly::Identity IdentityOf(const AsmoryAssembly& read) {
    return {read.Name(),           read.Version(),        read.Culture(),
            read.PublicKeyToken(), read.RuntimeVersion(), read.Location()};
}

// Reads the sources from `from` to `to` into their places of `texts` and adds their words to
// `names` (the types an Inherits statement names to `bases`). A text that another file holds as
// well (projects of one folder that each carry a copy of the same file) adds no word the first
// did: it is read for its words once. A text is known by its size and the bytes at its ends, and
// compared whole with each read one known so: reading the file again for each copy opened one file
// as often as the folder holds copies of it (80 times in a folder of 88 projects). The bytes are
// read into room not filled first: each source is read here before phase 1 reads it, and filling
// the room would be a pass more over every byte.
void GatherRange(const std::vector<std::u16string>& sources, size_t from, size_t to,
                 std::vector<RegularFile::Bytes>& texts, AsmoryContents::NameSet& names,
                 AsmoryContents::NameSet& bases) {
    // The indexes of the texts read for their words, by the key of their size and ends.
    std::unordered_multimap<uint64_t, size_t> readTexts;
    int64_t size = 0;
    // The words met last in the texts read before, as the names below only grow.
    AsmoryContents::RecentWords recent;
    for (size_t i = from; i < to; ++i) {
        RegularFile::Bytes& bytes = texts[i];
        if (ExtFileread::ReadWholeFile(sources[i], RegularFile::kMaxBytes, bytes, size) != 0) {
            bytes = {};  // a read that failed half-way is no text
            continue;
        }
        const std::string_view text = bytes.View();
        constexpr uint64_t kMix = 0x9E3779B97F4A7C15ull;
        uint64_t key = text.size() * kMix;
        if (text.size() >= 32) {
            uint64_t words[4];
            std::memcpy(words, text.data(), 16);
            std::memcpy(words + 2, text.data() + text.size() - 16, 16);
            for (const uint64_t word : words) key = (key ^ word) * kMix;
        } else {
            for (const char c : text) key = (key ^ static_cast<unsigned char>(c)) * kMix;
        }
        const auto [first, last] = readTexts.equal_range(key);
        const bool again =
            std::any_of(first, last, [&](const auto& known) { return texts[known.second].View() == text; });
        if (!again) {
            // A file in UTF-16 or UTF-32 (every byte-order mark but UTF-8's), as its mark tells
            // phase 1, is read for its words in UTF-8: read as bytes, each of its letters was a word
            // of its own.
            std::string decoded;
            std::string_view words = text;
            if (const int mark = ExtFileread::DetectBytesEncoding(text);
                mark != 0 && mark != CodePage::kUtf8) {
                int encoding = 0;
                decoded = ToUtf8(ExtFileread::DecodeText(text, 0, encoding));
                words = decoded;
            }
            AsmoryContents::AddNames(words, names, &bases, &recent, AsmoryContents::TextOf::SourceFile);
            readTexts.emplace(key, i);
        }
    }
}

// The words of all the sources, read on as many threads as the analysis's phase 1 has, each a run
// of files of its own into names of its own; the runs' names are then added in the runs' order,
// each in the order it met them, which is the order one thread reading every file meets them in.
// A copy of a text in another run is read for its words again. A thread that cannot be started
// leaves its run to this one.
void GatherWords(const std::vector<std::u16string>& sources, size_t workers,
                 std::vector<RegularFile::Bytes>& texts, AsmoryContents::NameSet& names,
                 AsmoryContents::NameSet& bases) {
    // A thread reads a run of at least this many files: for fewer, starting it costs more.
    constexpr size_t kFilesAThread = 32;
    const size_t runs = std::clamp<size_t>(sources.size() / kFilesAThread, 1, std::max<size_t>(workers, 1));
    if (runs == 1) {
        GatherRange(sources, 0, sources.size(), texts, names, bases);
        return;
    }
    struct Run {
        AsmoryContents::NameSet names, bases;
        std::exception_ptr failure;
        bool started = false;
    };
    std::vector<Run> others(runs - 1);
    const auto bound = [&](size_t run) { return sources.size() * run / runs; };
    std::vector<std::thread> threads;
    threads.reserve(runs - 1);
    for (size_t r = 1; r < runs; ++r) {
        Run& run = others[r - 1];
        try {
            threads.emplace_back([&, r] {
                try {
                    GatherRange(sources, bound(r), bound(r + 1), texts, run.names, run.bases);
                } catch (...) {
                    run.failure = std::current_exception();
                }
            });
            run.started = true;
        } catch (const std::system_error&) {
        }
    }
    std::exception_ptr failure;
    try {
        GatherRange(sources, 0, bound(1), texts, names, bases);
    } catch (...) {
        failure = std::current_exception();
    }
    for (std::thread& thread : threads) thread.join();
    if (failure) std::rethrow_exception(failure);
    for (size_t r = 1; r < runs; ++r) {
        Run& run = others[r - 1];
        if (!run.started) GatherRange(sources, bound(r), bound(r + 1), texts, run.names, run.bases);
        if (run.failure) std::rethrow_exception(run.failure);
        names.InsertAll(run.names);
        bases.InsertAll(run.bases);
    }
}

}  // namespace

void AssemblyNeeds::Select(const std::vector<std::u16string>& assemblies,
                           const std::vector<std::u16string>& sources, const std::string& cacheFolder,
                           const SourceRead& read, size_t workers) {
    selected_ = true;
    fromCache_ = 0;
    gathered_ = false;
    AsmoryContents::NameSet names;
    struct Open {
        std::u16string path;
        std::unique_ptr<AsmoryAssembly> assembly;
        std::unique_ptr<AsmoryContents::NeededTypes> types;
    };
    std::vector<Open> open;
    std::vector<std::pair<std::u16string, std::unique_ptr<AsmoryAssembly>>> own;
    for (const std::u16string& path : assemblies) {
        if (ready_.contains(path)) continue;
        std::unique_ptr<AsmoryAssembly> assembly = AsmoryReader().LoadFromFile(path);
        if (!assembly || !assembly->Metadata()) continue;
        // The framework is what costs; a project's own assemblies stay read whole, and what their
        // declarations name of the framework is needed.
        if (!AssemblyStore::IsFrameworkToken(assembly->PublicKeyToken())) {
            own.emplace_back(path, std::move(assembly));
            continue;
        }
        try {
            std::unique_ptr<AsmoryContents::NeededTypes> types;
            const std::optional<std::string> native = ExistingFile(path);
            std::optional<AsmoryCache::Key> key;
            if (!cacheFolder.empty() && native) key = AsmoryCache::KeyOf(*native);
            if (key) {
                std::string file = AsmoryCache::FileOf(cacheFolder, *key);
                types = std::make_unique<AsmoryContents::NeededTypes>(*assembly->Metadata(), std::move(file),
                                                                      std::move(*key));
            } else {
                types = std::make_unique<AsmoryContents::NeededTypes>(*assembly->Metadata());
            }
            open.push_back({path, std::move(assembly), std::move(types)});
        } catch (const VBError&) {
        }
    }
    // The files' words choose the framework's types; with none of its assemblies among these,
    // nothing is chosen and every name counts as written, so the sources are not read for them.
    if (open.empty()) {
        names_.clear();
        return;
    }
    gathered_ = true;
    for (const char* name : ImplicitNames()) names.insert(name);
    // The types the project's classes inherit, and the types those inherit: all their members are kept.
    AsmoryContents::NameSet bases;
    std::vector<RegularFile::Bytes> texts(sources.size());
    GatherWords(sources, workers, texts, names, bases);
    if (read)
        for (size_t i = 0; i < texts.size(); ++i)
            if (texts[i].Data) read(i, std::move(texts[i]));
    texts.clear();
    std::vector<const AsmoryAssembly*> owned;
    // What a project's own assembly declares leads on from the members the words name. Read here,
    // each is handed to its reading as read, not read again.
    for (const auto& [path, assembly] : own) {
        std::optional<AsmoryAssembly::Contents> whole;
        try {
            whole = AsmoryContents::Read(*assembly->Metadata());
        } catch (const VBError&) {
            continue;
        }
        AsmoryContents::AddDeclaredNames(whole->Types, names);
        auto& read = ready_[path] = std::make_unique<AsmoryAssembly>(IdentityOf(*assembly), std::move(whole));
        owned.push_back(read.get());
    }
    own.clear();
    // What the files write (with what the project's own assemblies lead to): the members of the
    // framework's types that a name of the project reaches; the rounds below add the names that
    // the framework's own declarations write, which choose types, not members.
    const AsmoryContents::NameSet written = names;
    for (bool more = true; more;) {
        more = false;
        // An assembly whose tables cannot be made anew when its cache file proves damaged (its
        // metadata cannot be walked) is left out, as when its metadata fails at the start.
        std::erase_if(open, [&](Open& one) {
            try {
                more = one.types->ReadRound(names) || more;
                return false;
            } catch (const VBError&) {
                return true;
            }
        });
    }
    // A chain of bases runs from a project's own assembly into the framework and from one of the
    // framework's assemblies into another.
    for (bool more = true; more;) {
        more = false;
        for (const AsmoryAssembly* assembly : owned)
            more = AsmoryContents::AddBaseNames(assembly->GetTypes(), bases, written) || more;
        for (const Open& one : open) more = one.types->AddBaseNames(bases, written) || more;
    }
    for (Open& one : open) {
        if (one.types->FromCache()) ++fromCache_;
        ready_[one.path] =
            std::make_unique<AsmoryAssembly>(IdentityOf(*one.assembly), one.types->Take(written, bases));
        one.types.reset();
        one.assembly->Close();
    }
    names_ = std::move(names);
}

bool AssemblyNeeds::Written(std::u16string_view name) const {
    if (!gathered_) return true;
    // Asked of every name the framework's types declare: lowered into a buffer on the stack where
    // it fits, and hashed as it is lowered.
    char small[64];
    std::string large;
    char* lowered = small;
    if (name.size() > sizeof small) {
        large.resize(name.size());
        lowered = large.data();
    }
    uint32_t hash = AsmoryContents::NameSet::kHashStart;
    for (size_t i = 0; i < name.size(); ++i) {
        const char16_t c = name[i];
        if (c >= 0x80) return true;
        lowered[i] = static_cast<char>(c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c);
        hash = AsmoryContents::NameSet::HashStep(hash, lowered[i]);
    }
    return names_.Contains(std::string_view(lowered, name.size()), hash);
}

std::unique_ptr<AsmoryAssembly> AssemblyNeeds::Take(std::u16string_view path) {
    const auto it = ready_.find(std::u16string(path));
    if (it == ready_.end()) return nullptr;
    std::unique_ptr<AsmoryAssembly> assembly = std::move(it->second);
    ready_.erase(it);
    return assembly;
}

}  // namespace codrovan
