#pragma once

// What the screen tests show and read back: a board of two shapes and a
// line of text on white, 120 by 80 pixels, the changes that repaint a part
// of it, and a window's pixels as a platform's screen holds them.

#include "toolkit/toolkit.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A window's client area as the screen holds it, 0x00RRGGBB by device pixel.
struct Screen {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t At(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    bool operator==(const Screen& other) const
    {
        return width == other.width && height == other.height && pixels == other.pixels;
    }
};

class Board : public Toolkit::Form {
public:
    Board() : Form(Toolkit::BorderStyle::FixedSingle, true) {}

    Toolkit::Shape Shape1{*this};
    Toolkit::Shape Shape2{*this};
    Toolkit::Label Label1{*this};

    // The shapes as the player should see them, in the game's pixels.
    struct Block {
        Toolkit::Rect rect;
        Toolkit::Colour colour;
        bool visible;
    } blocks[2] = {{{10, 10, 20, 15}, Toolkit::Rgb(255, 0, 0), true}, {{60, 30, 30, 20}, Toolkit::Rgb(0, 0, 255), true}};
    const Toolkit::Rect text{4, 56, 112, 20};

    void Place(int i)
    {
        using Toolkit::twipsPerPixel;
        Toolkit::Shape& shape = i == 0 ? Shape1 : Shape2;
        const Block& block = blocks[i];
        shape.Move(float(block.rect.left * twipsPerPixel), float(block.rect.top * twipsPerPixel),
                   float(block.rect.width * twipsPerPixel), float(block.rect.height * twipsPerPixel));
        shape.SetFillColor(block.colour);
        shape.SetBorderColor(block.colour);
        shape.SetVisible(block.visible);
    }

    // Where the screen differs from the board outside the text's box, as
    // "x,y"; empty where it does not.
    std::string Difference(const Screen& shown) const
    {
        if (shown.width == 0 || shown.width % 120 != 0 || shown.height * 120 != shown.width * 80)
            return "a window of " + std::to_string(shown.width) + "x" + std::to_string(shown.height);
        int scale = shown.width / 120;
        for (int y = 0; y < shown.height; ++y)
            for (int x = 0; x < shown.width; ++x) {
                int gx = x / scale, gy = y / scale;
                if (gx >= text.left && gx < text.Right() && gy >= text.top && gy < text.Bottom())
                    continue;
                Toolkit::Colour want = Toolkit::Rgb(255, 255, 255);
                for (const Block& block : blocks)
                    if (block.visible && gx >= block.rect.left && gx < block.rect.Right() && gy >= block.rect.top &&
                        gy < block.rect.Bottom())
                        want = block.colour;
                if (shown.At(x, y) != want)
                    return std::to_string(x) + "," + std::to_string(y);
            }
        return "";
    }

    // The whole window painted afresh, and back as it was.
    void PaintWhole()
    {
        SetBackColor(Toolkit::Rgb(128, 128, 128));
        Toolkit::DoEvents();
        SetBackColor(Toolkit::Rgb(255, 255, 255));
        Toolkit::DoEvents();
    }

    // Each repaints a part of the board.
    struct Change {
        const char* what;
        std::function<void(Board&)> make;
    };
    static std::vector<Change> Changes()
    {
        return {
            {"a shape moved",
             [](Board& board) {
                 board.blocks[0].rect = {34, 14, 20, 15};
                 board.Place(0);
             }},
            {"a shape filled anew",
             [](Board& board) {
                 board.blocks[1].colour = Toolkit::Rgb(0, 160, 0);
                 board.Place(1);
             }},
            {"a shape narrowed",
             [](Board& board) {
                 board.blocks[1].rect.width = 11;
                 board.Place(1);
             }},
            {"a shape hidden",
             [](Board& board) {
                 board.blocks[0].visible = false;
                 board.Place(0);
             }},
            {"a shape shown",
             [](Board& board) {
                 board.blocks[0].visible = true;
                 board.Place(0);
             }},
            {"a new caption", [](Board& board) { board.Label1.SetCaption("999階"); }},
            {"another font size", [](Board& board) { board.Label1.SetFont("ＭＳ Ｐゴシック", 9, 700, 128); }},
        };
    }

    // Plays every change. After the event processing that paints each, the
    // screen, as `read` reads it, must hold the change where it was made and
    // nothing of it elsewhere, and the text as a whole repaint draws it: what
    // it holds wrong, change by change.
    std::vector<std::string> RepaintFaults(const std::function<Screen()>& read)
    {
        std::vector<std::string> faults;
        for (const Change& change : Changes()) {
            change.make(*this);
            Toolkit::DoEvents();
            Screen shown = read();
            std::string wrong = Difference(shown);
            if (!wrong.empty())
                faults.push_back(std::string(change.what) + ": pixel " + wrong);
            PaintWhole();
            if (!(shown == read()))
                faults.push_back(std::string(change.what) + ": not as a whole repaint draws it");
        }
        return faults;
    }

protected:
    void Design() override
    {
        using Toolkit::twipsPerPixel;
        SetCaption("board");
        SetBackColor(Toolkit::Rgb(255, 255, 255));
        SetClientSize(120 * twipsPerPixel, 80 * twipsPerPixel);
        for (Toolkit::Shape* shape : {&Shape1, &Shape2})
            shape->SetFillSolid(true);
        Place(0);
        Place(1);
        Label1.Move(float(text.left * twipsPerPixel), float(text.top * twipsPerPixel), float(text.width * twipsPerPixel),
                    float(text.height * twipsPerPixel));
        Label1.SetFont("ＭＳ Ｐゴシック", 12, 400, 128);
        Label1.SetForeColor(Toolkit::Rgb(0, 0, 0));
        Label1.SetCaption("1000階");
        SetDrawingOrder({&Shape1, &Shape2, &Label1});
    }
};
