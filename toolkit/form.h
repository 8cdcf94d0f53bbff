#pragma once

// A window of the game: its settings, its controls in drawing order, its
// timer and its event handlers. The object lives as long as the program; the
// native window exists from its load to its unload, so the object's own
// variables survive an unload and a new load.

#include "toolkit/controls.h"
#include "toolkit/dirty_region.h"
#include "toolkit/geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Toolkit {

class Form;
class FormEvents;
class NativeWindow;
class Surface;

// The window's timer: its Timer handler runs about every Interval ms from the
// window's load to its unload, and only while events are processed.
class Timer {
public:
    explicit Timer(Form& owner) : form(owner) {}
    void SetInterval(int milliseconds);
    void SetEnabled(bool value);
    int Interval() const { return interval; }
    bool Enabled() const { return enabled; }

private:
    void Schedule();

    Form& form;
    int interval = 0;
    bool enabled = false;
    std::int64_t nextTick = 0;

    friend struct Timers;
};

enum UnloadMode : int { FormControlMenu = 0, FormCode = 1 };

class Form {
public:
    Form(BorderStyle border, bool inTaskbar);
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;
    virtual ~Form();

    void Show();
    void Hide();
    bool Loaded() const { return window != nullptr; }
    bool Visible() const;

    // Outer frame, in twips.
    float Left() const { return left; }
    float Top() const { return top; }
    float Width() const;
    float Height() const;
    void Move(float newLeft, float newTop);

    BorderStyle Border() const { return borderStyle; }
    bool ShowInTaskbar() const { return showInTaskbar; }
    const std::string& Caption() const { return caption; }
    void SetCaption(const std::string& value);
    const Picture& Icon() const { return icon; }
    void SetIcon(const Picture& value);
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

    NativeWindow* Window() const { return window.get(); }

protected:
    // The window's settings and its controls' settings as it is created;
    // runs at every load, before Load.
    virtual void Design() = 0;

    // Places the window. It runs again when the platform learns the window's
    // frame, or the frame of a window loaded before it, only once it is shown
    // and finds it other than it said, so that the place follows from the
    // real outer sizes; a window the player has moved stays where it is.
    virtual void Load() {}
    virtual void QueryUnload(int /*unloadMode*/) {}
    virtual void MouseDown(int /*button*/) {}
    virtual void MouseUp(int /*button*/) {}
    virtual void Timer() {}

    Toolkit::Timer Timer1{*this};

private:
    void Repaint(const Control* control);
    // Adds the client area's part of rect to what is painted next.
    void Invalidate(const Rect& rect);
    void PaintDirty();
    void Paint(Surface& surface, const Rect& dirty) const;
    int ClientPixelWidth() const { return ToPixels(clientWidth); }

    const BorderStyle borderStyle;
    const bool showInTaskbar;
    std::string caption;
    Picture icon;
    float clientWidth = 0, clientHeight = 0;
    Colour backColor = Rgb(240, 240, 240);
    Picture picture;
    bool pictureOpaque = false;  // no pixel of it lets the back colour through
    float left = 0, top = 0;
    bool movedByPlayer = false;  // since its load
    std::vector<Control*> drawingOrder;
    std::unique_ptr<FormEvents> events;
    std::unique_ptr<NativeWindow> window;
    DirtyRegion dirty;

    friend class Control;
    friend class Toolkit::Timer;
    friend struct Timers;
    friend struct Windows;
    friend class FormEvents;
    friend void Load(Form& form);
    friend void Unload(Form& form);
};

void Load(Form& form);
void Unload(Form& form);

}  // namespace Toolkit
