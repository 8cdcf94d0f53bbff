// What a shortcut file holds, read through the shell as Explorer reads it,
// for the installer's test under Wine:
//   shortcut FILE.lnk    prints the target, the working folder and the icon
//                        file, one a line in UTF-8; exits with 1 when the
//                        file is no shortcut

#include <windows.h>
#include <shlobj.h>

#include <cstdio>
#include <string>

namespace {

void Print(const wchar_t* text)
{
    char bytes[4 * MAX_PATH];
    int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes, sizeof bytes, nullptr, nullptr);
    std::printf("%s\n", length > 0 ? bytes : "");
}

}

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: shortcut FILE.lnk\n");
        return 2;
    }
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
        return 1;
    IShellLinkW* link = nullptr;
    IPersistFile* file = nullptr;
    int status = 1;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
            reinterpret_cast<void**>(&link)))
        && SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))
        && SUCCEEDED(file->Load(argv[1], STGM_READ))) {
        wchar_t target[MAX_PATH] = L"", folder[MAX_PATH] = L"", icon[MAX_PATH] = L"";
        int index = 0;
        // SLGP_RAWPATH: the path as stored, not looked up on the disk.
        link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH);
        link->GetWorkingDirectory(folder, MAX_PATH);
        link->GetIconLocation(icon, MAX_PATH, &index);
        Print(target);
        Print(folder);
        Print(icon);
        status = 0;
    }
    if (file)
        file->Release();
    if (link)
        link->Release();
    CoUninitialize();
    return status;
}
