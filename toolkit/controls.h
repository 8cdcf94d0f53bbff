#pragma once

// The controls a window holds: labels, picture boxes, shapes and lines, in
// twips and RGB colours. Each keeps its own state, paints itself and says
// which pixels a change of it touches.

#include "toolkit/fonts.h"
#include "toolkit/geometry.h"
#include "toolkit/picture.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace Toolkit {

class Form;
class Surface;

class Control {
public:
    explicit Control(Form& owner) : form(owner) {}
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control() = default;

    bool Visible() const { return visible; }
    void SetVisible(bool value);

    float Left() const { return left; }
    float Top() const { return top; }
    float Width() const { return width; }
    float Height() const { return height; }
    void SetWidth(float value);
    void Move(float newLeft, float newTop, float newWidth, float newHeight);

    // The pixels the control may paint, in a client area windowWidth wide.
    virtual Rect Bounds(int windowWidth) const;
    virtual void Paint(Surface& surface, int windowWidth) const = 0;

protected:
    // Call before and after a change: both the old and the new look repaint.
    void Changed();

    Form& form;
    bool visible = true;
    float left = 0, top = 0, width = 0, height = 0;
};

enum class Alignment { Left, Right, Center };

class Label : public Control {
public:
    using Control::Control;

    const std::string& Caption() const { return caption; }
    void SetCaption(const std::string& value);
    Colour ForeColor() const { return foreColor; }
    void SetForeColor(Colour value);
    void SetFont(const std::string& name, float points, int weight, int charset);
    void SetAlignment(Alignment value);
    void SetTransparent(bool value);

    const std::string& FontName() const { return fontName; }
    float FontSize() const { return fontSize; }
    int FontWeight() const { return fontWeight; }
    int FontCharset() const { return fontCharset; }
    Alignment TextAlignment() const { return alignment; }
    bool Transparent() const { return transparent; }

    Rect Bounds(int windowWidth) const override;
    void Paint(Surface& surface, int windowWidth) const override;

private:
    // Where the text goes and in which size. Measuring text is the dearest
    // part of a repaint, and the indicator repaints every slice of the fall,
    // so the last layout is kept while nothing it rests on changes.
    struct Layout {
        std::string caption;
        std::string fontName;
        float fontSize;
        int fontWeight;
        int fontCharset;
        Alignment alignment;
        Rect box;
        int windowWidth;
        Rect textRect;
        Font font;  // as shown: smaller than asked where the text must fit
    };
    const Layout& LaidOut(int windowWidth) const;

    std::string caption;
    Colour foreColor = Rgb(0, 0, 0);
    std::string fontName = "ＭＳ Ｐゴシック";
    float fontSize = 9;
    int fontWeight = 400;
    int fontCharset = 128;
    Alignment alignment = Alignment::Left;
    bool transparent = false;
    mutable std::unique_ptr<Layout> layout;
};

class PictureBox : public Control {
public:
    using Control::Control;

    const Picture& CurrentPicture() const { return picture; }
    void SetPicture(const Picture& value);
    void ClearPicture() { SetPicture(Picture()); }

    Rect Bounds(int windowWidth) const override;
    void Paint(Surface& surface, int windowWidth) const override;

private:
    Picture picture;
    Rect ink;  // the picture's pixels that are not wholly transparent
};

enum class ShapeKind { Rectangle, Circle };

class Shape : public Control {
public:
    using Control::Control;

    void SetKind(ShapeKind value);
    Colour FillColor() const { return fillColor; }
    void SetFillColor(Colour value);
    void SetFillSolid(bool value);
    void SetBorderColor(Colour value);
    void SetBorderWidth(int pixels);

    void Paint(Surface& surface, int windowWidth) const override;

private:
    ShapeKind kind = ShapeKind::Rectangle;
    Colour fillColor = Rgb(0, 0, 0);
    bool fillSolid = false;
    Colour borderColor = Rgb(0, 0, 0);
    int borderWidth = 1;
};

class Line : public Control {
public:
    using Control::Control;

    void SetEnds(float x1, float y1, float x2, float y2);
    void SetBorderColor(Colour value);
    void SetBorderWidth(int pixels);

    float X1() const { return x1; }
    float Y1() const { return y1; }
    float X2() const { return x2; }
    float Y2() const { return y2; }

    Rect Bounds(int windowWidth) const override;
    void Paint(Surface& surface, int windowWidth) const override;

private:
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    Colour borderColor = Rgb(0, 0, 0);
    int borderWidth = 1;
};

// Control arrays are indexed from 0, as Image2(0).
template <class C, int N>
class ControlArray {
public:
    explicit ControlArray(Form& owner) : ControlArray(owner, std::make_integer_sequence<int, N>()) {}
    C& operator()(int index) { return members.at(std::size_t(index)); }
    const C& operator()(int index) const { return members.at(std::size_t(index)); }

private:
    template <int... I>
    ControlArray(Form& owner, std::integer_sequence<int, I...>) : members{{((void)I, C(owner))...}} {}
    std::array<C, N> members;
};

}  // namespace Toolkit
