// The core's faces, colours, texts, bitmaps, fonts and icons as GDI's and
// user32's.

#include "toolkit/win32/win32_conversions.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace Toolkit {

namespace {

int CALLBACK NoteFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found)
{
    *reinterpret_cast<bool*>(found) = true;
    // Zero ends the enumeration, as one match is enough to set the flag.
    return 0;
}

bool Installed(const std::wstring& face, int charset)
{
    // The name and its terminating null must fit in LF_FACESIZE characters. The copy below writes
    // no null itself and relies on the zeroed structure for it.
    if (face.size() >= LF_FACESIZE)
        return false;
    LOGFONTW wanted{};
    wanted.lfCharSet = BYTE(charset);
    face.copy(wanted.lfFaceName, face.size());
    HDC screen = GetDC(nullptr);
    bool found = false;
    EnumFontFamiliesExW(screen, &wanted, NoteFace, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

// The first of the faces that the machine has in the character set; the
// first face when it has none of them, for the font mapper to stand in.
const std::wstring& FaceFor(const std::vector<std::string>& faces, int charset)
{
    // Enumerating fonts is slow, so each list of faces is settled once per character set. A map's
    // entries stay in place as others are added, so the returned reference remains good.
    static std::map<std::pair<std::vector<std::string>, int>, std::wstring> chosen;
    auto key = std::make_pair(faces, charset);
    auto found = chosen.find(key);
    if (found != chosen.end())
        return found->second;
    std::wstring face = faces.empty() ? std::wstring() : Widen(faces.front());
    for (const std::string& candidate : faces) {
        if (Installed(Widen(candidate), charset)) {
            face = Widen(candidate);
            break;
        }
    }
    return chosen.emplace(key, face).first->second;
}

}  // namespace

COLORREF ToColorRef(Colour colour)
{
    return RGB(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

std::wstring Widen(const std::string& text)
{
    if (text.empty())
        return {};
    // The first call only measures. The size is passed explicitly, so the length counts no
    // terminating null and the string gets none as a character.
    int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(std::size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), length);
    return wide;
}

HBITMAP MakeBitmap(int width, int height, std::uint32_t*& pixels)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A negative height makes the rows run from the top, so pixel (x, y) is at y * width + x.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    pixels = static_cast<std::uint32_t*>(bits);
    return bitmap;
}

// The labels' few fonts, kept for the run. Each floor of the fall looks its
// font up twice, with no copy of the font's faces.
HFONT FontOf(const Font& font, int scale)
{
    struct Made {
        Font font;
        int scale;
        HFONT handle;
    };
    static std::vector<Made> fonts;
    // The cheap numbers are compared before the faces. The handle belongs to this list and is
    // handed out again, so callers must not delete it.
    for (const Made& made : fonts)
        if (made.scale == scale && made.font.pixelSize == font.pixelSize && made.font == font)
            return made.handle;
    int pixelSize = font.pixelSize * scale;
    LOGFONTW wanted{};
    // Negative asks for the height of the characters themselves, without the internal leading of
    // the cell.
    wanted.lfHeight = -pixelSize;
    wanted.lfWeight = font.weight;
    wanted.lfCharSet = BYTE(font.charset);
    wanted.lfOutPrecision = OUT_TT_PRECIS;
    wanted.lfQuality = DEFAULT_QUALITY;
    const std::wstring& face = FaceFor(font.faces, font.charset);
    face.copy(wanted.lfFaceName, std::min<std::size_t>(face.size(), LF_FACESIZE - 1));
    HFONT made = CreateFontIndirectW(&wanted);
    fonts.push_back({font, scale, made});
    return made;
}

void UseFont(HDC dc, HFONT font)
{
    if (GetCurrentObject(dc, OBJ_FONT) != font)
        SelectObject(dc, font);
}

HICON IconOf(const PictureData& picture)
{
    std::uint32_t* out = nullptr;
    HBITMAP colour = MakeBitmap(picture.width, picture.height, out);
    if (!colour)
        return nullptr;
    // Icons take their alpha straight, not premultiplied.
    for (std::size_t i = 0; i < picture.Count(); ++i) {
        std::uint32_t pixel = picture.Pixels()[i], alpha = pixel >> 24;
        // Fully opaque pixels are the same in both forms, and zero alpha must not reach the
        // division below.
        if (alpha == 0 || alpha == 255) {
            out[i] = alpha ? pixel : 0;
            continue;
        }
        // Rounds to nearest: a channel of 64 at alpha 128 gives (16320 + 64) / 128 = 128. No
        // channel may exceed its alpha, or the result would pass 255 and spill into the next
        // channel.
        auto straight = [&](int shift) { return (((pixel >> shift) & 0xff) * 255 + alpha / 2) / alpha << shift; };
        out[i] = (alpha << 24) | straight(16) | straight(8) | straight(0);
    }
    // Rows of the mask are padded to 16 bits: a width of 17 takes 4 bytes. The bits are all zero,
    // leaving transparency to the colour bitmap's alpha.
    std::vector<BYTE> maskBits(std::size_t((picture.width + 15) / 16 * 2) * std::size_t(picture.height), 0);
    HBITMAP mask = CreateBitmap(picture.width, picture.height, 1, 1, maskBits.data());
    ICONINFO info{TRUE, 0, 0, mask, colour};
    HICON icon = CreateIconIndirect(&info);
    // CreateIconIndirect copies both bitmaps, so they are freed here, while the icon is left to
    // the caller.
    DeleteObject(mask);
    DeleteObject(colour);
    return icon;
}

}  // namespace Toolkit
