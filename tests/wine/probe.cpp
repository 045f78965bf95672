// What a Windows user sees of the installer and the program, as Windows itself reports it, for
// the tests' shell scripts (one line a fact, UTF-8, on standard output):
//   probe.exe shortcut LNK  the target, icon and description of a shortcut
//   probe.exe dialog TEXT   the shown window one of whose controls reads TEXT: its X window,
//                           its title, and each control's class, text and check state, and
//                           the size of a picture it shows; exit status 1 when there is none
//   probe.exe process NAME  exit status 0 while a process of that file name runs (in this
//                           Wine prefix), 1 when none does
//   probe.exe run COMMAND   runs the command line COMMAND as Windows runs one (a registry's
//                           command, say), waits for it and exits with its status

#include <windows.h>

// After windows.h, which they need.
#include <shellapi.h>
#include <shlobj.h>
#include <tlhelp32.h>

#include <string>
#include <vector>

namespace {

void print(const std::wstring& line)
{
    const std::wstring text = line + L"\n";
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(std::size_t(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), utf8.data(), size, nullptr, nullptr);
    DWORD written = 0;
    ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), utf8.data(), DWORD(utf8.size()), &written, nullptr);
}

// A window's or a control's text; WM_GETTEXT, since GetWindowText does not read the
// controls of another process.
std::wstring textOf(HWND window)
{
    const auto length = ::SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(std::size_t(length) + 1, L'\0');
    text.resize(std::size_t(::SendMessageW(window, WM_GETTEXT, WPARAM(text.size()), LPARAM(text.data()))));
    return text;
}

int shortcut(const wchar_t* path)
{
    ::CoInitialize(nullptr);
    IShellLinkW* link = nullptr;
    IPersistFile* file = nullptr;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                  reinterpret_cast<void**>(&link)))
        || FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))
        || FAILED(file->Load(path, STGM_READ)))
        return 1;
    wchar_t text[MAX_PATH * 4] = {};
    int index = 0;
    link->GetPath(text, MAX_PATH * 4, nullptr, 0);
    print(L"target=" + std::wstring(text));
    link->GetIconLocation(text, MAX_PATH * 4, &index);
    print(L"icon=" + std::wstring(text) + L"," + std::to_wstring(index));
    link->GetDescription(text, MAX_PATH * 4);
    print(L"description=" + std::wstring(text));
    file->Release();
    link->Release();
    return 0;
}

struct Search {
    std::wstring text;
    HWND found = nullptr;
};

BOOL CALLBACK hasText(HWND child, LPARAM data)
{
    auto* search = reinterpret_cast<Search*>(data);
    if (::IsWindowVisible(child) && textOf(child).find(search->text) != std::wstring::npos) {
        search->found = child;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK findDialog(HWND window, LPARAM data)
{
    auto* search = reinterpret_cast<Search*>(data);
    if (!::IsWindowVisible(window))
        return TRUE;
    Search inner{search->text};
    ::EnumChildWindows(window, hasText, reinterpret_cast<LPARAM>(&inner));
    if (inner.found) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK printControl(HWND child, LPARAM)
{
    wchar_t kind[64] = {};
    ::GetClassNameW(child, kind, 64);
    std::wstring line = L"control=" + std::wstring(kind) + L"|" + textOf(child);
    const LONG_PTR style = ::GetWindowLongPtrW(child, GWL_STYLE);
    const LONG_PTR type = style & BS_TYPEMASK;
    if (std::wstring(kind) == L"Button" && (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX))
        line += ::SendMessageW(child, BM_GETCHECK, 0, 0) == BST_CHECKED ? L"|checked" : L"|unchecked";
    if (std::wstring(kind) == L"Static" && (style & SS_TYPEMASK) == SS_BITMAP) {
        RECT r{};
        ::GetClientRect(child, &r);
        line += L"|picture " + std::to_wstring(r.right) + L"x" + std::to_wstring(r.bottom);
    }
    if (!::IsWindowVisible(child))
        line += L"|hidden";
    if (!::IsWindowEnabled(child))
        line += L"|disabled";
    print(line);
    return TRUE;
}

int dialog(const wchar_t* text)
{
    Search search{text};
    ::EnumWindows(findDialog, reinterpret_cast<LPARAM>(&search));
    if (!search.found)
        return 1;
    // The X11 window that Wine made for it, which xdotool can send keys to.
    const auto x11 = reinterpret_cast<ULONG_PTR>(::GetPropW(search.found, L"__wine_x11_whole_window"));
    print(L"xid=" + std::to_wstring(x11));
    print(L"title=" + textOf(search.found));
    ::EnumChildWindows(search.found, printControl, 0);
    return 0;
}

int process(const wchar_t* name)
{
    const HANDLE all = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    bool found = false;
    for (BOOL more = ::Process32FirstW(all, &entry); more && !found; more = ::Process32NextW(all, &entry))
        found = ::lstrcmpiW(entry.szExeFile, name) == 0;
    ::CloseHandle(all);
    return found ? 0 : 1;
}

int run(wchar_t* commandLine)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(nullptr, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
        return 255;
    ::WaitForSingleObject(started.hProcess, INFINITE);
    DWORD status = 255;
    ::GetExitCodeProcess(started.hProcess, &status);
    ::CloseHandle(started.hThread);
    ::CloseHandle(started.hProcess);
    return int(status);
}

} // namespace

int main()
{
    int count = 0;
    wchar_t** args = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!args || count < 3)
        return 2;
    const std::wstring command = args[1];
    if (command == L"shortcut")
        return shortcut(args[2]);
    if (command == L"dialog")
        return dialog(args[2]);
    if (command == L"process")
        return process(args[2]);
    if (command == L"run")
        return run(args[2]);
    return 2;
}
