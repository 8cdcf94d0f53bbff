#pragma once

// The game's windowing vocabulary: windows, controls, message boxes, waits and
// random numbers, in twips and RGB colours. Game code sees only this header;
// everything Qt-shaped stays in toolkit.cpp.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Toolkit {

using Colour = std::uint32_t;

constexpr Colour Rgb(int red, int green, int blue)
{
    return (Colour(red & 0xff) << 16) | (Colour(green & 0xff) << 8) | Colour(blue & 0xff);
}

constexpr int twipsPerPixel = 15;

struct PictureData;

// A picture is shared by reference: assigning it to another picture box
// shows the very same picture there.
class Picture {
public:
    Picture() = default;
    explicit operator bool() const { return data != nullptr; }
    bool operator==(const Picture& other) const { return data == other.data; }
    bool operator!=(const Picture& other) const { return data != other.data; }

private:
    std::shared_ptr<const PictureData> data;
    friend struct PictureAccess;
};

// One of the pictures built into the program, by its file name without ".png".
Picture LoadResPicture(const std::string& name);

class Form;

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

protected:
    void Changed();

    Form& form;
    bool visible = true;
    float left = 0, top = 0, width = 0, height = 0;

    friend class Form;
    friend struct ControlPainter;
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

private:
    std::string caption;
    Colour foreColor = Rgb(0, 0, 0);
    std::string fontName = "ＭＳ Ｐゴシック";
    float fontSize = 9;
    int fontWeight = 400;
    int fontCharset = 128;
    Alignment alignment = Alignment::Left;
    bool transparent = false;
    // The last layout of the text: shaping it is the dearest part of a
    // repaint, and the indicator is repainted every slice of the fall.
    mutable std::shared_ptr<const struct LabelLayout> layout;

    friend struct ControlPainter;
};

class PictureBox : public Control {
public:
    using Control::Control;

    const Picture& CurrentPicture() const { return picture; }
    void SetPicture(const Picture& value);
    void ClearPicture() { SetPicture(Picture()); }

private:
    Picture picture;
    friend struct ControlPainter;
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

private:
    ShapeKind kind = ShapeKind::Rectangle;
    Colour fillColor = Rgb(0, 0, 0);
    bool fillSolid = false;
    Colour borderColor = Rgb(0, 0, 0);
    int borderWidth = 1;
    friend struct ControlPainter;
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

private:
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    Colour borderColor = Rgb(0, 0, 0);
    int borderWidth = 1;
    friend struct ControlPainter;
};

// Control arrays are indexed from 0, as Image2(0).
template <class C, int N>
class ControlArray {
public:
    explicit ControlArray(Form& owner) : ControlArray(owner, std::make_integer_sequence<int, N>()) {}
    C& operator()(int index) { return members.at(index); }
    const C& operator()(int index) const { return members.at(index); }

private:
    template <int... I>
    ControlArray(Form& owner, std::integer_sequence<int, I...>) : members{{((void)I, C(owner))...}} {}
    std::array<C, N> members;
};

// The window's timer: its Timer handler runs about every Interval ms from the
// window's load to its unload, and only while events are processed.
class Timer {
public:
    void SetInterval(int milliseconds) { interval = milliseconds; }
    void SetEnabled(bool value) { enabled = value; }
    int Interval() const { return interval; }
    bool Enabled() const { return enabled; }

private:
    int interval = 0;
    bool enabled = false;
};

enum class BorderStyle { None, FixedSingle, FixedToolWindow };

enum UnloadMode : int { FormControlMenu = 0, FormCode = 1, AppWindows = 2 };

struct FormWidget;

// One window of the game. The object lives as long as the program; the window
// itself exists from its load to its unload, so the object's own variables
// survive an unload and a new load.
class Form {
public:
    Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;
    virtual ~Form();

    void Show();
    void Hide();
    bool Loaded() const { return widget != nullptr; }
    bool Visible() const;

    // Outer frame, in twips.
    float Left() const;
    float Top() const;
    float Width() const;
    float Height() const;
    void Move(float newLeft, float newTop);

    const std::string& Caption() const { return caption; }
    void SetCaption(const std::string& value);
    void SetBorderStyle(BorderStyle value) { borderStyle = value; }
    void SetShowInTaskbar(bool value) { showInTaskbar = value; }
    void SetIcon(const Picture& value) { icon = value; }
    void SetClientSize(float widthTwips, float heightTwips);
    float ScaleWidth() const { return clientWidth; }
    float ScaleHeight() const { return clientHeight; }
    Colour BackColor() const { return backColor; }
    void SetBackColor(Colour value);
    const Picture& BackgroundPicture() const { return picture; }
    void SetPicture(const Picture& value);
    void ClearPicture() { SetPicture(Picture()); }

    // Bottom first: each control is drawn over the ones before it.
    void SetDrawingOrder(std::vector<Control*> bottomFirst);

protected:
    // The window's settings and its controls' settings as it is created;
    // runs at every load, before Load.
    virtual void Design() = 0;

    virtual void Load() {}
    virtual void QueryUnload(int /*unloadMode*/) {}
    virtual void MouseDown(int /*button*/) {}
    virtual void MouseUp(int /*button*/) {}
    virtual void Timer() {}

    Toolkit::Timer Timer1;

private:
    void Repaint(const Control* control);

    std::string caption;
    BorderStyle borderStyle = BorderStyle::FixedSingle;
    bool showInTaskbar = true;
    Picture icon;
    float clientWidth = 0, clientHeight = 0;
    Colour backColor = Rgb(240, 240, 240);
    Picture picture;
    float left = 0, top = 0;
    std::vector<Control*> drawingOrder;
    FormWidget* widget = nullptr;

    friend class Control;
    friend struct FormWidget;
    friend struct FormAccess;
};

void Load(Form& form);
void Unload(Form& form);

enum MsgBoxStyle : int { OkOnly = 0, OkCancel = 1, Information = 64 };
enum MsgBoxResult : int { Ok = 1, Cancel = 2 };

// Modal; a carriage return and line feed in the text is one line break.
int MsgBox(const std::string& text, int style, const std::string& title);

float ScreenWidth();
float ScreenHeight();

// Runs every due timer, mouse, close and paint handler, then returns.
void DoEvents();
void Sleep(int milliseconds);

void Randomize();
// Uniform in [0, 1): 24 random bits, so 1.0 itself never comes out.
float Rnd();

// Ends the program at once: the windows vanish and no further code of the
// game runs, whether it is called from scene code or from a handler inside a
// wait. It never returns.
[[noreturn]] void End();

// Starts the toolkit, runs the game's start-up procedure and returns the exit
// status: 0 when the game ended, 1 when there is no display to run on.
int Run(int argc, char** argv, void (*startup)());

}  // namespace Toolkit
