/*
 * Loads .NET assemblies from a file, from bytes or by name from the assembly store, and hands out
 * their contents on demand. The lookups by name go through LoadFromStore, which tries candidate
 * files with LoadFromFile. File and byte loads end in Identified, which reads the identity from
 * the metadata, so what they return is already identified. Types, enums and namespaces show only
 * between Open and Close. A VBError raised while mapping or reading becomes nullptr or false.
 */
#include "readers/binaries/Asmory.h"

#include <filesystem>
#include <system_error>

#include "platform/PathResolve.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "readers/binaries/AsmoryContents.h"
#include "readers/binaries/AssemblyStore.h"
#include "readers/binaries/CliMetadata.h"
#include "readers/binaries/MappedFile.h"
#include "vbruntime/TextView.h"

namespace codrovan {

namespace {

// The getters return references, so the empty answers need objects that outlive the call.
const std::vector<AsmoryType> kNoTypes;
const std::vector<AsmoryEnum> kNoEnums;

using TextView::Trim;

// An assembly of the store that shows the identity asked for (empty parts match any).
std::unique_ptr<AsmoryAssembly> LoadFromStore(AsmoryReader& reader, std::u16string_view name,
                                              std::u16string_view version, std::u16string_view culture,
                                              std::u16string_view token) {
    // A file of the cache layout is what its folder says; any other must show it in its manifest.
    auto shows = [&](const AssemblyStore::Candidate& candidate, const AsmoryAssembly& assembly,
                     std::u16string_view wanted) {
        // The version wanted is a parameter because the second search below passes an empty one to
        // accept any. A request for culture "neutral" also matches a manifest whose culture is
        // empty.
        return candidate.NamedByFolder ||
               (PathResolve::EqualsNoCase(assembly.Name(), name) &&
                (wanted.empty() || assembly.Version() == wanted) &&
                (token.empty() || PathResolve::EqualsNoCase(assembly.PublicKeyToken(), token)) &&
                (culture.empty() || PathResolve::EqualsNoCase(assembly.Culture(), culture) ||
                 (PathResolve::EqualsNoCase(culture, u"neutral") && assembly.Culture().empty())));
    };
    // The first candidate that loads and matches wins, so the order of the store decides between
    // several.
    for (const AssemblyStore::Candidate& candidate :
         AssemblyStore::Instance().Candidates(name, version, culture, token)) {
        std::unique_ptr<AsmoryAssembly> assembly = reader.LoadFromFile(candidate.Path);
        if (assembly && shows(candidate, *assembly, version)) return assembly;
    }
    // A framework assembly of a lower version: the runtime serves the installed one of the same
    // name, key and culture, never another assembly, and never an older version.
    if (version.empty() || !AssemblyStore::IsFrameworkToken(token)) return nullptr;
    for (const AssemblyStore::Candidate& candidate :
         AssemblyStore::Instance().Candidates(name, u"", culture, token)) {
        std::unique_ptr<AsmoryAssembly> assembly = reader.LoadFromFile(candidate.Path);
        if (!assembly || !shows(candidate, *assembly, u"")) continue;
        // The version comes from the same source that identified the file: its folder, or else its
        // manifest.
        const std::u16string& served = candidate.NamedByFolder ? candidate.Version : assembly->Version();
        if (!AssemblyStore::IsNewer(served, version)) continue;
        assembly->SetUnified(std::u16string(version), served);
        return assembly;
    }
    return nullptr;
}

}  // namespace

// Contents given here need no metadata, yet stay hidden until Open is called.
AsmoryAssembly::AsmoryAssembly(Identity identity, std::optional<Contents> contents)
    : identity_(std::move(identity)), contents_(std::move(contents)) {}

// Defined where CliMetadata and MappedFile are complete types, which unique_ptr needs in order to
// delete them.
AsmoryAssembly::~AsmoryAssembly() = default;

// The reference is good until the next Open or Close, as both may replace or drop the contents.
const std::vector<AsmoryEnum>& AsmoryAssembly::GetEnums() const {
    return opened_ && contents_ ? contents_->Enums : kNoEnums;
}

const std::vector<AsmoryType>& AsmoryAssembly::GetTypes() const {
    return opened_ && contents_ ? contents_->Types : kNoTypes;
}

const std::vector<std::u16string>& AsmoryAssembly::GetNamespaces() const {
    static const std::vector<std::u16string> none;
    return opened_ && contents_ ? contents_->Namespaces : none;
}

// With metadata the contents are read anew on each call; without it, those given to the
// constructor are shown. An assembly read from a file or bytes cannot be reopened after Close,
// since its metadata is gone, and the answer is then false.
bool AsmoryAssembly::Open(int32_t, int32_t) {
    if (metadata_) {
        try {
            contents_ = AsmoryContents::Read(*metadata_);
        } catch (const VBError&) {
            contents_.reset();
        }
    }
    opened_ = contents_.has_value();
    return opened_;
}

void AsmoryAssembly::Close() {
    // Tested before metadata_ is released, because only contents that came from metadata are
    // dropped; those given to the constructor survive for another Open. The metadata goes before
    // the bytes and the mapping it was built over. The identity remains readable.
    if (metadata_) contents_.reset();
    metadata_.reset();
    std::string().swap(bytes_);
    mapped_.reset();
    opened_ = false;
}

// The bytes must belong to the assembly passed in, because the metadata built over them is kept
// with it. On failure the assembly is destroyed together with its bytes or mapping.
std::unique_ptr<AsmoryAssembly> AsmoryAssembly::Identified(std::unique_ptr<AsmoryAssembly> assembly,
                                                           std::string_view bytes, std::u16string location) {
    try {
        assembly->metadata_ = std::make_unique<CliMetadata>(bytes);
        std::optional<Identity> identity = AsmoryContents::ReadIdentity(*assembly->metadata_);
        if (!identity) return nullptr;
        assembly->identity_ = std::move(*identity);
    } catch (const VBError&) {
        return nullptr;
    }
    // Set last, as the identity read from the metadata replaces the whole structure.
    assembly->identity_.Location = std::move(location);
    return assembly;
}

std::unique_ptr<AsmoryAssembly> AsmoryAssembly::FromBytes(std::string bytes, std::u16string location) {
    std::unique_ptr<AsmoryAssembly> assembly(new AsmoryAssembly());
    assembly->bytes_ = std::move(bytes);
    // Taken after the move into bytes_, since moving a short string relocates its characters, and
    // before the call, since the order in which arguments are evaluated is not fixed and the
    // pointer might already be moved from.
    const std::string_view view = assembly->bytes_;
    return Identified(std::move(assembly), view, std::move(location));
}

std::unique_ptr<AsmoryAssembly> AsmoryAssembly::FromFile(std::unique_ptr<MappedFile> file,
                                                         std::u16string location) {
    std::unique_ptr<AsmoryAssembly> assembly(new AsmoryAssembly());
    assembly->mapped_ = std::move(file);
    const std::string_view view = assembly->mapped_->Bytes();
    return Identified(std::move(assembly), view, std::move(location));
}

// The cheap tests come first: size before mapping, and a look at the mapped bytes before the
// metadata is parsed. A missing file fails at the size query, which reports through the error code
// instead of throwing.
std::unique_ptr<AsmoryAssembly> AsmoryReader::LoadFromFile(std::u16string_view path) {
    const std::optional<std::string> native = PathResolve::ToNative(path);
    if (!native) return nullptr;
    std::error_code error;
    const auto size = std::filesystem::file_size(*native, error);
    if (error || size > static_cast<uint64_t>(kMaxFileSize)) return nullptr;
    std::unique_ptr<MappedFile> file;
    // The file can still fail to open or map after its size was read.
    try {
        file = std::make_unique<MappedFile>(*native, "AsmoryReader.LoadFromFile");
    } catch (const VBError&) {
        return nullptr;
    }
    if (!CliMetadata::LooksLikeAssembly(file->Bytes())) return nullptr;
    return AsmoryAssembly::FromFile(std::move(file), FromUtf8(*native));
}

// The empty parts match any version, culture and key, so the name alone decides.
std::unique_ptr<AsmoryAssembly> AsmoryReader::LoadByPartialName(std::u16string_view name) {
    return LoadFromStore(*this, Trim(name), u"", u"", u"");
}

std::unique_ptr<AsmoryAssembly> AsmoryReader::LoadByFullName(std::u16string_view fullName) {
    std::u16string_view rest = fullName;
    const size_t comma = rest.find(u',');
    // Without a comma the count is npos, so the whole text is the name and the loop does not run.
    const std::u16string_view name = Trim(rest.substr(0, comma));
    std::u16string_view version, culture, token;
    while (comma != std::u16string_view::npos && !rest.empty()) {
        const size_t next = rest.find(u',');
        if (next == std::u16string_view::npos) break;
        // Cuts up to and including the next comma, so the first pass removes the name and each
        // later one the part just read.
        rest.remove_prefix(next + 1);
        const std::u16string_view part = rest.substr(0, rest.find(u','));
        const size_t equals = part.find(u'=');
        if (equals == std::u16string_view::npos) continue;
        const std::u16string_view key = Trim(part.substr(0, equals));
        const std::u16string_view value = Trim(part.substr(equals + 1));
        if (PathResolve::EqualsNoCase(key, u"version"))
            version = value;
        else if (PathResolve::EqualsNoCase(key, u"culture"))
            culture = value;
        else if (PathResolve::EqualsNoCase(key, u"publickeytoken") &&
                 !PathResolve::EqualsNoCase(value, u"null"))
            token = value;
    }
    return LoadFromStore(*this, name, version, culture, token);
}

std::unique_ptr<AsmoryAssembly> AsmoryReader::LoadAssemblySpecific(std::u16string_view name,
                                                                   std::u16string_view version,
                                                                   std::u16string_view culture,
                                                                   std::u16string_view publicKeyToken) {
    // A blank name is refused before the store is asked; the other parts may be empty and then
    // match any.
    if (Trim(name).empty()) return nullptr;
    return LoadFromStore(*this, Trim(name), version, culture, publicKeyToken);
}

}  // namespace codrovan
