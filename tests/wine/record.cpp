// A stand-in for the PDF viewer and the browser that a Windows desktop registers:
//   record.exe FOLDER ARGUMENT
// copies ARGUMENT into FOLDER when it names a file, and otherwise writes it, as it came,
// to FOLDER\address.txt, so that a test sees exactly what the program handed over. Each
// file appears whole: written under another name first, then moved into place.

#include <windows.h>

// After windows.h, which it needs.
#include <shellapi.h>

#include <string>

namespace {

bool putInPlace(const std::wstring& part, const std::wstring& path)
{
    return ::MoveFileExW(part.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

} // namespace

int main()
{
    int count = 0;
    wchar_t** args = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!args || count != 3)
        return 2;
    const std::wstring folder = args[1], argument = args[2];
    const DWORD attributes = ::GetFileAttributesW(argument.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        const std::wstring::size_type slash = argument.find_last_of(L"\\/");
        const std::wstring name = slash == std::wstring::npos ? argument : argument.substr(slash + 1);
        const std::wstring path = folder + L"\\" + name, part = folder + L"\\." + name;
        return ::CopyFileW(argument.c_str(), part.c_str(), FALSE) && putInPlace(part, path) ? 0 : 1;
    }
    const std::string utf8(::WideCharToMultiByte(CP_UTF8, 0, argument.c_str(), -1, nullptr, 0, nullptr, nullptr) - 1,
                           '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, argument.c_str(), -1, const_cast<char*>(utf8.data()), int(utf8.size()) + 1,
                          nullptr, nullptr);
    const std::wstring path = folder + L"\\address.txt", part = folder + L"\\.address.txt";
    const HANDLE file = ::CreateFileW(part.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    const bool ok =
        file != INVALID_HANDLE_VALUE && ::WriteFile(file, utf8.data(), DWORD(utf8.size()), &written, nullptr);
    if (file != INVALID_HANDLE_VALUE)
        ::CloseHandle(file);
    return ok && putInPlace(part, path) ? 0 : 1;
}
