// The programs' icons, as Explorer, the Start menu's shortcuts and the task bar take them from
// the executables: the first icon group of each is MAINICON, which holds every image of the
// .ico drawn for that program, and no two programs share an image.

#include "tests/support/TempFolder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// An icon's images by their width in pixels, each as the bytes of its bitmap or PNG.
using Images = std::map<int, std::string>;

// An image's entry in an .ico file and in an icon group resource, which names the image's
// RT_ICON resource by its number where the file gives its offset.
struct IconEntry {
    BYTE width; // 0 for 256
    BYTE height;
    BYTE colours;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytes;
};
constexpr std::size_t kHeaderBytes = 6; // reserved, type, count: a WORD each
constexpr std::size_t kFileEntryBytes = sizeof(IconEntry) + sizeof(DWORD);
constexpr std::size_t kGroupEntryBytes = sizeof(IconEntry) + sizeof(WORD);

int Width(const IconEntry& entry) {
    return entry.width == 0 ? 256 : entry.width;
}

template <typename T> T Read(const std::string& bytes, std::size_t at) {
    T value{};
    if (at + sizeof(T) <= bytes.size())
        std::memcpy(&value, bytes.data() + at, sizeof(T));
    else
        ADD_FAILURE() << "an icon directory ends before its entries";
    return value;
}

WORD Count(const std::string& directory) {
    return Read<WORD>(directory, 4);
}

Images IconFile(const char* path) {
    const std::string bytes = ReadFile(path);
    EXPECT_FALSE(bytes.empty()) << path << " cannot be read";
    Images images;
    for (WORD index = 0; index < Count(bytes); ++index) {
        const std::size_t at = kHeaderBytes + index * kFileEntryBytes;
        const auto entry = Read<IconEntry>(bytes, at);
        const auto offset = Read<DWORD>(bytes, at + sizeof(IconEntry));
        images[Width(entry)] = bytes.substr(offset, entry.bytes);
    }
    return images;
}

std::string ResourceBytes(HMODULE module, LPCWSTR name, LPCWSTR type) {
    HRSRC resource = FindResourceW(module, name, type);
    HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data)
        return {};
    return {static_cast<const char*>(data), SizeofResource(module, resource)};
}

// The images of an executable's icon group.
Images IconGroup(HMODULE module, LPCWSTR group) {
    const std::string directory = ResourceBytes(module, group, RT_GROUP_ICON);
    EXPECT_FALSE(directory.empty()) << "no icon group";
    Images images;
    for (WORD index = 0; !directory.empty() && index < Count(directory); ++index) {
        const std::size_t at = kHeaderBytes + index * kGroupEntryBytes;
        const auto entry = Read<IconEntry>(directory, at);
        const auto id = Read<WORD>(directory, at + sizeof(IconEntry));
        images[Width(entry)] = ResourceBytes(module, MAKEINTRESOURCEW(id), RT_ICON);
    }
    return images;
}

// The name of the first icon group, the one Explorer shows; "#N" for a number.
std::wstring FirstIconGroup(HMODULE module) {
    std::wstring first;
    EnumResourceNamesW(
        module, RT_GROUP_ICON,
        [](HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) CALLBACK -> BOOL {
            *reinterpret_cast<std::wstring*>(found) =
                IS_INTRESOURCE(name) ? L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(name))
                                     : std::wstring(name);
            return FALSE; // the first is enough
        },
        reinterpret_cast<LONG_PTR>(&first));
    return first;
}

// An executable's icons, read as Explorer reads them: without running it.
class Executable {
  public:
    explicit Executable(const char* path)
        : module(LoadLibraryExA(path, nullptr,
                                LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {}
    ~Executable() {
        if (module)
            FreeLibrary(module);
    }
    Executable(const Executable&) = delete;
    Executable& operator=(const Executable&) = delete;
    HMODULE Module() const { return module; }

  private:
    HMODULE module;
};

struct Program {
    const char* executable;
    const char* icon; // the .ico rendered from the program's SVG file
};

const Program kCorvell{CORVELL_EXE, CORVELL_ICO};
const Program kMistrel{MISTREL_EXE, MISTREL_ICO};
const Program kVelmora{VELMORA_EXE, VELMORA_ICO};
const Program kPrograms[] = {kCorvell, kMistrel, kVelmora};

} // namespace

TEST(ProgramIcon, IsTheIconDrawnForTheProgramAtEverySize) {
    for (const Program& program : kPrograms) {
        SCOPED_TRACE(program.executable);
        const Executable executable(program.executable);
        ASSERT_NE(executable.Module(), nullptr);
        EXPECT_EQ(FirstIconGroup(executable.Module()), L"MAINICON");
        const Images images = IconGroup(executable.Module(), L"MAINICON");
        std::vector<int> sizes;
        for (const auto& [size, image] : images)
            sizes.push_back(size);
        EXPECT_EQ(sizes, (std::vector<int>{ICON_SIZES}));
        EXPECT_EQ(images, IconFile(program.icon));
    }
}

TEST(ProgramIcon, DiffersFromEveryOtherProgramsAtEverySize) {
    for (std::size_t one = 0; one < std::size(kPrograms); ++one)
        for (std::size_t other = one + 1; other < std::size(kPrograms); ++other) {
            SCOPED_TRACE(std::string(kPrograms[one].executable) + " and " +
                         kPrograms[other].executable);
            const Executable first(kPrograms[one].executable);
            const Executable second(kPrograms[other].executable);
            ASSERT_NE(first.Module(), nullptr);
            ASSERT_NE(second.Module(), nullptr);
            const Images firstImages = IconGroup(first.Module(), L"MAINICON");
            const Images secondImages = IconGroup(second.Module(), L"MAINICON");
            ASSERT_FALSE(firstImages.empty());
            for (const auto& [size, image] : firstImages) {
                SCOPED_TRACE(size);
                ASSERT_EQ(secondImages.count(size), 1u);
                EXPECT_NE(image, secondImages.at(size));
            }
        }
}
