// The contact sheet: every picture enlarged on a checkered ground, and the
// cab window painted by the game's own code through the Qt backend.

#include "windows/pictures/contact_sheet.h"

#include "windows/cab_window.h"
#include "windows/pictures/pixel_art.h"
#include "toolkit/qt/qt_backend.h"
#include "toolkit/qt/qt_painter_surface.h"
#include "toolkit/qt/start_messages.h"
#include "toolkit/toolkit.h"

#include <QApplication>
#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace Pictures {

namespace {

// A window that is never shown: the sheet paints its client area itself.
class SheetWindow final : public Toolkit::NativeWindow {
public:
    SheetWindow(const Toolkit::WindowSettings& settings, Toolkit::WindowEvents& events)
        : width(settings.clientWidth), height(settings.clientHeight), events(events)
    {
    }

    Toolkit::Margins Frame() const override { return {}; }
    void MoveFrame(int, int) override {}
    void Show() override {}
    void Hide() override {}
    // Stays false even after Show, so code that asks sees a hidden window throughout.
    bool IsVisible() const override { return false; }
    void SetCaption(const std::string&) override {}
    void SetIcon(const Toolkit::PictureData*) override {}
    void SetClientSize(int newWidth, int newHeight) override
    {
        width = newWidth;
        height = newHeight;
    }
    // Painting requests are dropped here; pixels are made only when Shown calls the form's own
    // Paint with the whole client area.
    void Paint(const std::vector<Toolkit::Rect>&) override {}

    // The whole client area as the window would show it.
    QImage Shown() const
    {
        // A new QImage holds undefined pixels, so the form's Paint has to cover the whole
        // rectangle it is given.
        QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        Toolkit::QtPainterSurface surface(painter);
        events.Paint(surface, Toolkit::Rect{0, 0, width, height});
        // The painter has to finish with the image before its pixels are read for the conversion.
        painter.end();
        return image.convertToFormat(QImage::Format_ARGB32);
    }

private:
    int width, height;
    Toolkit::WindowEvents& events;
};

// The Qt backend, with windows that only the sheet sees.
class SheetBackend final : public Toolkit::QtBackend {
public:
    std::unique_ptr<Toolkit::NativeWindow> MakeWindow(const Toolkit::WindowSettings& settings,
                                                      Toolkit::WindowEvents& events) override
    {
        return std::make_unique<SheetWindow>(settings, events);
    }
};

// The pictures in the form the game carries them, handed to the toolkit in
// place of the ones built into the game before any is loaded.
void HandOver(const std::map<std::string, QImage>& pictures)
{
    // Static because the table's entries only point at these names and words, which thus outlast
    // the call. Map nodes do not move, so adding a picture leaves the earlier pointers good.
    static std::map<std::string, std::vector<std::uint32_t>> words;
    std::vector<Toolkit::ResPicture> table;
    for (const auto& [name, picture] : pictures) {
        const QImage image = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        std::vector<std::uint32_t>& carried = words[name];
        // Width and height come first, then the pixels row by row from the top: a 2 by 3 picture
        // makes 2 + 6 = 8 words.
        carried = {std::uint32_t(image.width()), std::uint32_t(image.height())};
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
            carried.insert(carried.end(), row, row + image.width());
        }
        // The name is taken from the static map's key, not from the caller's map. The data pointer
        // is taken only after the last insert, since a growing vector may move its words.
        table.push_back({words.find(name)->first.c_str(), carried.data(), carried.size()});
    }
    Toolkit::AddResPictures(table.data(), table.size());
}

// What the window's client area shows, painted afresh.
QImage Shown(const Toolkit::Form& form)
{
    // Null when the form has no window or one of another kind; the result is then an empty image.
    auto* window = dynamic_cast<SheetWindow*>(form.Window());
    return window ? window->Shown() : QImage();
}

}  // namespace

std::vector<QImage> CabScenes(const std::map<std::string, QImage>& pictures)
{
    using Zumora::Form1;
    // Qt reads this while the application object is constructed, so it must be set before that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps references to argc and argv, so both are declared before it and outlive
    // it.
    int argc = 1;
    char name[] = "draw_pictures";
    char* argv[] = {name, nullptr};
    Toolkit::Startup::BeforeQtStarts();
    QApplication application(argc, argv);
    Toolkit::Startup::AfterQtStarted();
    SheetBackend backend;
    Toolkit::SetBackend(backend);
    // Must come before Load, because the form's Design fetches its pictures by name.
    HandOver(pictures);

    std::vector<QImage> scenes;
    Toolkit::Load(Form1);
    scenes.push_back(Shown(Form1));
    Form1.Image1.SetVisible(false);
    // From its left edge at 195 the panel now reaches 195 + 2490 = 2685, instead of 245.
    Form1.Shape2.SetWidth(2490);
    for (int view = 1; view <= 3; ++view) {
        Form1.Image2(0).SetPicture(Form1.Image2(view).CurrentPicture());
        scenes.push_back(Shown(Form1));
    }
    // Form1 is global and would keep its window past this function; it is destroyed while the
    // local backend and application still exist.
    Toolkit::DestroyAllWindows();
    return scenes;
}

QImage ContactSheet(const std::vector<QImage>& pictures, const std::vector<QImage>& scenes)
{
    const int gap = 40;
    const int scale = 4;
    std::vector<std::vector<QImage>> rows;
    std::vector<QImage> row;
    int rowWidth = 0;
    for (const QImage& picture : pictures) {
        const QImage big = Enlarged(picture, scale);
        // The limit is 2 * (1000 + 40) = 2080. Two pictures 1000 wide fit, as 1040 + 1000 = 2040;
        // a third starts a new row. One wider than the limit gets a row to itself, with no empty
        // row before it.
        if (rowWidth + big.width() > 2 * (250 * scale + gap) && !row.empty()) {
            rows.push_back(row);
            row.clear();
            rowWidth = 0;
        }
        row.push_back(big);
        rowWidth += big.width() + gap;
    }
    // The loop stores a row only when the next picture overflows it, so the last one is added
    // here.
    rows.push_back(row);
    for (std::size_t i = 0; i < scenes.size(); i += 2) {
        row.clear();
        for (std::size_t j = i; j < std::min(i + 2, scenes.size()); ++j)
            row.push_back(Enlarged(scenes[j], scale));
        rows.push_back(row);
    }

    int width = 0;
    int height = gap;
    for (const auto& line : rows) {
        // One gap before the first image and one after each: two images 1000 wide need 40 + 1040 +
        // 1040 = 2120.
        int lineWidth = gap;
        int lineHeight = 0;
        for (const QImage& image : line) {
            lineWidth += image.width() + gap;
            lineHeight = std::max(lineHeight, image.height());
        }
        width = std::max(width, lineWidth);
        height += lineHeight + gap;
    }
    QImage sheet(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            sheet.setPixel(x, y, ((x / 16 + y / 16) % 2) ? Opaque(150, 150, 150) : Opaque(118, 118, 118));
    // Repeats the steps of the measuring pass; a change to the spacing in one must be made in
    // both, or images run off the sheet.
    int top = gap;
    for (const auto& line : rows) {
        int left = gap;
        int lineHeight = 0;
        for (const QImage& image : line) {
            Paste(sheet, image, left, top);
            left += image.width() + gap;
            lineHeight = std::max(lineHeight, image.height());
        }
        top += lineHeight + gap;
    }
    return sheet;
}

}  // namespace Pictures
