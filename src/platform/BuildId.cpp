#include "platform/BuildId.hpp"

#include <elf.h>
#include <link.h>

#include <cstring>

#include <fmt/format.h>

namespace engine {
namespace {

/// The first loaded object is the program itself; its GNU build-id note, if any.
int FindBuildId(dl_phdr_info* info, size_t, void* out) {
    auto& id = *static_cast<std::string*>(out);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type != PT_NOTE) continue;
        // The loader gives the object's base as a number.
        const auto* at =
            reinterpret_cast<const unsigned char*>(  // NOLINT(performance-no-int-to-ptr)
                info->dlpi_addr + header.p_vaddr);
        const unsigned char* end = at + header.p_memsz;
        while (at + sizeof(ElfW(Nhdr)) <= end) {
            ElfW(Nhdr) note;
            std::memcpy(&note, at, sizeof note);
            const unsigned char* name = at + sizeof note;
            const unsigned char* desc = name + ((note.n_namesz + 3) & ~3u);
            if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 &&
                std::memcmp(name, "GNU", 4) == 0 && desc + note.n_descsz <= end) {
                for (unsigned k = 0; k < note.n_descsz; ++k) id += fmt::format("{:02x}", desc[k]);
                return 1;
            }
            at = desc + ((note.n_descsz + 3) & ~3u);
        }
    }
    return 1;  // only the program itself is looked at
}

}  // namespace

std::string ProgramBuildId() {
    static const std::string id = [] {
        std::string found;
        dl_iterate_phdr(&FindBuildId, &found);
        return found;
    }();
    return id;
}

}  // namespace engine
