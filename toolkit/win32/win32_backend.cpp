#include "dpi.h"
#include "win32_backend.h"
#include "win32_surface.h"

#include <wincodec.h>

namespace Toolkit {

namespace {

// Releases a COM interface when it goes out of scope.
template <class T>
struct Held {
    T* p = nullptr;
    ~Held()
    {
        if (p)
            p->Release();
    }
    T** operator&() { return &p; }
    T* operator->() const { return p; }
};

}  // namespace

std::unique_ptr<NativeWindow> Win32Backend::MakeWindow(const WindowSpec& spec, WindowEvents& events)
{
    return std::make_unique<Win32Window>(spec, events);
}

void Win32Backend::ProcessEvents()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void Win32Backend::Sleep(int milliseconds)
{
    ::Sleep(DWORD(milliseconds > 0 ? milliseconds : 0));
}

std::int64_t Win32Backend::Now()
{
    static const std::int64_t frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return std::int64_t(f.QuadPart);
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    std::int64_t ticks = counter.QuadPart;
    return ticks / frequency * 1000 + ticks % frequency * 1000 / frequency;
}

std::uint64_t Win32Backend::ClockSeed()
{
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return (std::uint64_t(now.dwHighDateTime) << 32) | now.dwLowDateTime;
}

int Win32Backend::ScreenWidth()
{
    return GetSystemMetrics(SM_CXSCREEN) / Dpi::ScaleOf(Dpi::OfSystem());
}

int Win32Backend::ScreenHeight()
{
    return GetSystemMetrics(SM_CYSCREEN) / Dpi::ScaleOf(Dpi::OfSystem());
}

// The PNG of that name among the program's resources, decoded by WIC into
// premultiplied BGRA, which is the pictures' 0xAARRGGBB in memory.
std::shared_ptr<const PictureData> Win32Backend::LoadPicture(const std::string& name)
{
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC resource = FindResourceW(module, Widen(name).c_str(), MAKEINTRESOURCEW(10));  // RT_RCDATA
    HGLOBAL loaded = resource ? LoadResource(module, resource) : nullptr;
    auto* bytes = static_cast<BYTE*>(loaded ? LockResource(loaded) : nullptr);
    if (!bytes)
        return nullptr;
    Held<IWICImagingFactory> factory;
    Held<IWICStream> stream;
    Held<IWICBitmapDecoder> decoder;
    Held<IWICBitmapFrameDecode> frame;
    Held<IWICBitmapSource> converted;
    UINT width = 0, height = 0;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                reinterpret_cast<void**>(&factory))) ||
        FAILED(factory->CreateStream(&stream)) ||
        FAILED(stream->InitializeFromMemory(bytes, SizeofResource(module, resource))) ||
        FAILED(factory->CreateDecoderFromStream(stream.p, nullptr, WICDecodeMetadataCacheOnDemand, &decoder)) ||
        FAILED(decoder->GetFrame(0, &frame)) ||
        FAILED(WICConvertBitmapSource(GUID_WICPixelFormat32bppPBGRA, frame.p, &converted)) ||
        FAILED(converted->GetSize(&width, &height)))
        return nullptr;
    auto picture = std::make_shared<PictureData>();
    picture->width = int(width);
    picture->height = int(height);
    picture->pixels.resize(std::size_t(width) * height);
    if (FAILED(converted->CopyPixels(nullptr, width * 4, UINT(picture->pixels.size() * 4),
                                     reinterpret_cast<BYTE*>(picture->pixels.data()))))
        return nullptr;
    return picture;
}

int Win32Backend::TextWidth(const Font& font, const std::string& text)
{
    static HDC measuring = CreateCompatibleDC(nullptr);
    std::wstring wide = Widen(text);
    HGDIOBJ before = SelectObject(measuring, FontOf(font, 1));
    SIZE size{};
    GetTextExtentPoint32W(measuring, wide.data(), int(wide.size()), &size);
    SelectObject(measuring, before);
    return int(size.cx);
}

}  // namespace Toolkit
