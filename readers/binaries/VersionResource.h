#pragma once
// The version resource of a Windows executable image (VS_VERSIONINFO): the texts of its string
// table and the image data the file table keeps for a library or other binary. The bytes come
// from an untrusted file: every block length is checked against its parent block, so a damaged
// resource gives empty texts, never a read outside it.
#include <string>
#include <string_view>

namespace codrovan {

struct FileRecord;
class IBinaryFileReader;

namespace VersionResource {

// The ten texts of a string table, by their keys in the resource.
struct VersionTexts {
    std::u16string FileDescription, FileVersion, OriginalFilename, Comments, InternalName, ProductName,
        ProductVersion, CompanyName, Copyright, Trademarks;
};

// The texts of the string table that the resource's first translation names (the first string
// table when none matches); empty texts for a resource that holds none.
VersionTexts ReadVersionTexts(std::string_view resource);

// Fills the image texts of a file record (kind, subsystem, processor, version, base address, link
// time) from the headers of any executable, and the version texts from the resource of a PE image;
// other files and damaged images leave the fields empty.
void ReadBinaryInfo(std::string_view fileBytes, FileRecord& file);

// The analysis's reader of binary files (installed with the analysis services): maps the file of
// the record and reads it as above; a file that cannot be mapped keeps empty fields.
IBinaryFileReader& FileReader();

}  // namespace VersionResource
}  // namespace codrovan
