// set_resource.cpp - replaces a resource of a program file (its type name and number, in every
// language it has) with a file's bytes: the Wine checks make a saver with a script of their own.
// Usage: set_resource PROGRAM TYPE ID FILE
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <vector>

namespace {
struct Languages {
    std::vector<WORD> found;
};
BOOL CALLBACK addLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR list) {
    reinterpret_cast<Languages*>(list)->found.push_back(language);
    return TRUE;
}
}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 5) {
        std::fputs("usage: set_resource PROGRAM TYPE ID FILE\n", stderr);
        return 2;
    }
    const WORD id = static_cast<WORD>(std::wcstoul(argv[3], nullptr, 10));
    FILE* f = _wfopen(argv[4], L"rb");
    if (!f) {
        std::fprintf(stderr, "set_resource: cannot read %ls\n", argv[4]);
        return 1;
    }
    std::vector<char> bytes;
    char chunk[65536];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(f);
    Languages languages;
    if (HMODULE program = LoadLibraryExW(argv[1], nullptr, LOAD_LIBRARY_AS_DATAFILE)) {
        EnumResourceLanguagesW(program, argv[2], MAKEINTRESOURCEW(id), addLanguage, reinterpret_cast<LONG_PTR>(&languages));
        FreeLibrary(program);
    }
    if (languages.found.empty()) {
        std::fprintf(stderr, "set_resource: %ls has no resource %ls %u\n", argv[1], argv[2], id);
        return 1;
    }
    HANDLE update = BeginUpdateResourceW(argv[1], FALSE);
    bool ok = update != nullptr;
    for (WORD language : languages.found)
        ok = ok && UpdateResourceW(update, argv[2], MAKEINTRESOURCEW(id), language, bytes.data(), static_cast<DWORD>(bytes.size()));
    if (!update || !EndUpdateResourceW(update, ok ? FALSE : TRUE) || !ok) {
        std::fprintf(stderr, "set_resource: cannot update %ls (error %lu)\n", argv[1], GetLastError());
        return 1;
    }
    return 0;
}
