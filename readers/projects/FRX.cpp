#include "readers/projects/FRX.h"

#include <new>

#include "tables/FileModule.h"
#include "vbruntime/Filename.h"

namespace codrovan::FRX {

int32_t AddFRXEntry(const FRXEntryRecord& record) {
    try {
        return FRXEntries().Append(record);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int32_t OwnerFile(int32_t fileNr) {
    if (!Files().IsValid(fileNr)) return 0;
    const FileRecord& file = Files()[fileNr];
    if (!file.DependentUpon.empty()) {
        // The recorded owner, named by path (absolute, or relative to the binary file's folder).
        int32_t owner = FileModule::FindFile(file.DependentUpon, true);
        if (owner == 0) {
            owner = FileModule::FindFile(
                Filename::ResolvePath(Filename::GetDirectory(file.Path), file.DependentUpon), true);
        }
        if (owner != 0 && owner != fileNr) return owner;
    }
    // The phase-1 reader records the owner of every value it found in the file.
    for (const FRXEntryRecord& entry : FRXEntries()) {
        if (entry.FRXFile == fileNr && Files().IsValid(entry.OwnerFile)) return entry.OwnerFile;
    }
    return 0;
}

bool IsOwnerAnalysed(int32_t fileNr) {
    const int32_t owner = OwnerFile(fileNr);
    if (owner == 0) return false;
    const FileRecord& file = Files()[owner];
    return file.CodeParsed && !file.IsBinary && file.Kind != FileKind::BinaryPropertyFile;
}

}  // namespace codrovan::FRX
