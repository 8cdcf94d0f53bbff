#pragma once

#include "toolkit/backend.h"

#include <string>

namespace Toolkit {

class WebWindow;

// The font as the page's canvas takes it: weight, size and the faces.
std::string CssFont(const Font& font);
// The page's number for the picture: its pixels go to the page once.
int PagePictureOf(const PictureData& picture);

// Paints a window's canvas in the game's pixels, clipped to the part being
// painted; the page scales them to the screen's pixels.
class WebSurface final : public Surface {
public:
    WebSurface(WebWindow& window, const Rect& dirty);
    ~WebSurface() override;

    void FillRect(const Rect& rect, Colour colour) override;
    void DrawPicture(const PictureData& picture, int x, int y, const Rect& clip) override;
    void DrawString(const Font& font, const std::string& text, int x, int y, Colour colour) override;

private:
    WebWindow& window;
    const Rect dirty;
};

}  // namespace Toolkit
