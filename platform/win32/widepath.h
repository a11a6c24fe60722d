// widepath.h - UTF-8 text of the portable code to and from the UTF-16 of the wide Windows calls.
#pragma once
#include <string>

// Paths inside the program are UTF-8; every Windows call that takes one gets it as UTF-16, so a
// folder name outside the ANSI code page still names the same folder.
std::wstring W32wide(const char* utf8);
std::string W32utf8(const wchar_t* wide);
