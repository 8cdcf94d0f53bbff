#pragma once

// Paints one of the page's canvases (a window's, or a pixel buffer's) in the
// game's pixels, clipped to the part being painted; the page scales them to
// the canvas's pixels. A window's texts note what each label drawn says.

#include "toolkit/backend.h"

#include <map>
#include <string>
#include <utility>

namespace Toolkit {

// The font as the page's canvas takes it: weight, size and the faces.
const std::string& CssFont(const Font& font);
// The page's number for the picture: its pixels go to the page once.
int PagePictureOf(const PictureData& picture);

class WebCanvasSurface final : public Surface {
public:
    using Texts = std::map<std::pair<int, int>, std::string>;

    WebCanvasSurface(int canvas, Texts* texts, const Rect& dirty);
    ~WebCanvasSurface() override;

    void FillRect(const Rect& rect, Colour colour) override;
    void DrawPicture(const PictureData& picture, int x, int y, const Rect& clip) override;
    void DrawString(const Font& font, const std::string& text, int x, int y, Colour colour) override;

private:
    const int canvas;
    Texts* const texts;
    const Rect dirty;
};

}  // namespace Toolkit
