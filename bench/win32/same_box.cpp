// The least Windows program that shows the game's story box: what start-up
// and memory of the game are held against. Exits with the button pressed
// (IDOK is 1), so a script sees that the box was answered.

#include <windows.h>

#include <string>

static std::wstring Wide(const char* text)
{
    int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, nullptr, 0);
    std::wstring wide(length > 0 ? length - 1 : 0, L'\0');
    if (length > 1)
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, wide.data(), length);
    return wide;
}

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    std::wstring title = Wide("ズモラ! ～トルバ ミルネ物語");
    std::wstring text = Wide("これは、世界初の「自然落下式エレベーター」を備えた超高層ビルで、\r\n"
                             "一人のエレベーターガールとして働く少女 ミルネ の物語である。");
    return MessageBoxW(nullptr, text.c_str(), title.c_str(), MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
}
