// The canvas surface's fills, pictures and text, as calls to the page's
// drawing library.

#include "toolkit/web/page.h"
#include "toolkit/web/web_canvas_surface.h"

#include <algorithm>
#include <deque>
#include <map>
#include <vector>

namespace Toolkit {

namespace {

// The page ships Zumora Gothic, IPA P Gothic cut to the game's characters,
// which stands in for the labels' face: it takes IPA P Gothic's place and
// goes first, so that every browser draws the letters the layout measured.
const char standInFace[] = "IPAPGothic";
const char shippedFace[] = "Zumora Gothic";

}  // namespace

// Made once for each font: made anew, the floor's caption cost the fall some
// 200 calls out through the page's script a floor, as the program's
// exceptions go through it.
const std::string& CssFont(const Font& font)
{
    static std::deque<std::pair<Font, std::string>> made;
    for (const auto& [known, css] : made)
        if (known == font)
            return css;
    std::vector<std::string> faces = font.faces;
    auto shipped = std::find(faces.begin(), faces.end(), standInFace);
    if (shipped != faces.end()) {
        *shipped = shippedFace;
        std::rotate(faces.begin(), shipped, shipped + 1);
    }
    std::string css = std::to_string(font.weight) + " " + std::to_string(font.pixelSize) + "px";
    const char* separator = " ";
    for (const std::string& face : faces) {
        css += separator;
        css += '"';
        for (char c : face)
            if (c != '"' && c != '\\')
                css += c;
        css += '"';
        separator = ", ";
    }
    return made.emplace_back(font, std::move(css)).second;
}

// The page wants straight alpha; the pictures are premultiplied.
int PagePictureOf(const PictureData& picture)
{
    static std::map<const PictureData*, int> sent;
    auto found = sent.find(&picture);
    if (found != sent.end())
        return found->second;
    int number = int(sent.size()) + 1;
    std::vector<unsigned char> rgba(picture.Count() * 4);
    for (std::size_t i = 0; i < picture.Count(); ++i) {
        std::uint32_t pixel = picture.Pixels()[i], alpha = pixel >> 24;
        auto straight = [&](int shift) {
            std::uint32_t value = (pixel >> shift) & 0xff;
            return alpha == 0 ? 0u : std::min(255u, (value * 255 + alpha / 2) / alpha);
        };
        rgba[i * 4] = (unsigned char)straight(16);
        rgba[i * 4 + 1] = (unsigned char)straight(8);
        rgba[i * 4 + 2] = (unsigned char)straight(0);
        rgba[i * 4 + 3] = (unsigned char)alpha;
    }
    page_add_picture(number, picture.width, picture.height, rgba.data());
    sent.emplace(&picture, number);
    return number;
}

WebCanvasSurface::WebCanvasSurface(int target, Texts* said, const Rect& part) : canvas(target), texts(said), dirty(part)
{
    page_paint_begin(canvas, dirty.left, dirty.top, dirty.width, dirty.height);
}

WebCanvasSurface::~WebCanvasSurface()
{
    page_paint_end(canvas);
}

void WebCanvasSurface::FillRect(const Rect& rect, Colour colour)
{
    page_fill_rect(canvas, rect.left, rect.top, rect.width, rect.height, int(colour & 0xffffff));
}

// Only the part inside the clip and the repaint goes to the canvas.
void WebCanvasSurface::DrawPicture(const PictureData& picture, int x, int y, const Rect& clip)
{
    int left = std::max({x, clip.left, dirty.left}), top = std::max({y, clip.top, dirty.top});
    int right = std::min({x + picture.width, clip.Right(), dirty.Right()});
    int bottom = std::min({y + picture.height, clip.Bottom(), dirty.Bottom()});
    if (right <= left || bottom <= top)
        return;
    page_picture(canvas, PagePictureOf(picture), left - x, top - y, right - left, bottom - top, left, top);
}

void WebCanvasSurface::DrawString(const Font& font, const std::string& text, int x, int y, Colour colour)
{
    page_text(canvas, text.c_str(), CssFont(font).c_str(), x, y, int(colour & 0xffffff));
    if (texts)
        (*texts)[{y, x}] = text;
}

}  // namespace Toolkit
