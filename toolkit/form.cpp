// A form: its settings, the repaints its changes ask for, its load,
// unload, show and hide, and what its native window reports to it.

#include "toolkit/core.h"
#include "toolkit/form.h"

#include <memory>
#include <utility>

namespace Toolkit {

// What the platform reports of a window, passed to its form's handlers.
class FormEvents : public WindowEvents {
public:
    explicit FormEvents(Form& owner) : form(owner) {}

    void Paint(Surface& surface, const Rect& dirty) override { form.Paint(surface, dirty); }
    void Exposed(const Rect& rect) override { form.Invalidate(rect); }
    void MouseDown(MouseButton button) override
    {
        Dispatch([&] { form.MouseDown(int(button)); });
    }
    void MouseUp(MouseButton button) override
    {
        Dispatch([&] { form.MouseUp(int(button)); });
    }

    // A window without a border has no close box to ask with, so a close
    // asked of it by other means (Alt+F4, the window manager's close) is
    // refused before the form hears of it: it stays as it is, where it is.
    void CloseRequested() override
    {
        if (form.borderStyle == BorderStyle::None || !form.Loaded())
            return;
        Dispatch([&] { form.QueryUnload(FormControlMenu); });
        if (!Ending() && form.Loaded()) {
            form.window->Hide();
            Windows::Closed(form);
        }
    }

    void Moved(int frameLeft, int frameTop) override
    {
        if (!form.window || !form.window->IsVisible())
            return;
        // Only a move the player made changes the place in twips: the
        // fraction of a twip the game asked for survives its own moves.
        if (frameLeft != ToPixels(form.left)) {
            form.left = float(frameLeft * twipsPerPixel);
            form.movedByPlayer = true;
        }
        if (frameTop != ToPixels(form.top)) {
            form.top = float(frameTop * twipsPerPixel);
            form.movedByPlayer = true;
        }
    }

    void FrameChanged() override { Windows::PlaceAgain(form); }

private:
    Form& form;
};

Form::Form(BorderStyle border, bool inTaskbar)
    : borderStyle(border), showInTaskbar(inTaskbar), events(std::make_unique<FormEvents>(*this))
{
}

// A window still open when the program's statics go is left to the system:
// the platform is gone by then.
Form::~Form()
{
    (void)window.release();
}

bool Form::Visible() const
{
    return window && window->IsVisible();
}

float Form::Width() const
{
    Margins frame = window ? window->Frame() : Margins{};
    return clientWidth + float((frame.left + frame.right) * twipsPerPixel);
}

float Form::Height() const
{
    Margins frame = window ? window->Frame() : Margins{};
    return clientHeight + float((frame.top + frame.bottom) * twipsPerPixel);
}

// The frame's top left goes where it is asked; the client follows inside it.
void Form::Move(float newLeft, float newTop)
{
    left = newLeft;
    top = newTop;
    if (window)
        window->MoveFrame(ToPixels(left), ToPixels(top));
}

void Form::SetCaption(const std::string& value)
{
    caption = value;
    if (window)
        window->SetCaption(value);
}

void Form::SetIcon(const Picture& value)
{
    icon = value;
    if (window)
        window->SetIcon(icon.Data());
}

void Form::SetClientSize(float widthTwips, float heightTwips)
{
    clientWidth = widthTwips;
    clientHeight = heightTwips;
    if (window)
        window->SetClientSize(ToPixels(widthTwips), ToPixels(heightTwips));
}

void Form::SetBackColor(Colour value)
{
    backColor = value;
    Repaint(nullptr);
}

void Form::SetPicture(const Picture& value)
{
    picture = value;
    pictureOpaque = picture.Data() && picture.Data()->Opaque();
    Repaint(nullptr);
}

void Form::SetDrawingOrder(std::vector<Control*> bottomFirst)
{
    drawingOrder = std::move(bottomFirst);
    Repaint(nullptr);
}

void Form::Repaint(const Control* control)
{
    if (!window)
        return;
    Rect whole{0, 0, ClientPixelWidth(), ToPixels(clientHeight)};
    Invalidate(control ? control->Bounds(ClientPixelWidth()) : whole);
}

void Form::Invalidate(const Rect& rect)
{
    if (!window)
        return;
    bool wasClean = dirty.Empty();
    dirty.Add(rect.Intersected({0, 0, ClientPixelWidth(), ToPixels(clientHeight)}));
    if (wasClean && !dirty.Empty())
        Windows::Dirtied(*this);
}

void Form::PaintDirty()
{
    if (window && !dirty.Empty())
        window->Paint(dirty.Parts());
    dirty.Clear();
}

void Form::Paint(Surface& surface, const Rect& dirty) const
{
    const PictureData* background = picture.Data();
    Rect covered = background ? Rect{0, 0, background->width, background->height} : Rect{};
    if (!pictureOpaque || !covered.Contains(dirty))
        surface.FillRect(dirty, backColor);
    if (background)
        surface.DrawPicture(*background, 0, 0, covered);
    int windowWidth = ClientPixelWidth();
    for (const Control* control : drawingOrder)
        if (control->Visible() && dirty.Intersects(control->Bounds(windowWidth)))
            control->Paint(surface, windowWidth);
}

void Load(Form& form)
{
    if (form.Loaded())
        return;
    form.Design();
    WindowSettings settings{form.borderStyle, form.showInTaskbar, form.caption, form.icon.Data(),
                    ToPixels(form.clientWidth), ToPixels(form.clientHeight)};
    form.window = CurrentBackend().MakeWindow(settings, *form.events);
    Windows::Loaded().push_back(&form);
    Timers::Start(form);
    form.movedByPlayer = false;
    form.Load();
}

void Unload(Form& form)
{
    if (!form.Loaded())
        return;
    form.QueryUnload(FormCode);
    Windows::Destroy(form);
}

void Form::Show()
{
    if (!window)
        Toolkit::Load(*this);
    if (window->IsVisible())
        return;
    // A platform may move a hidden window while it learns about its frame,
    // so the place the form holds goes on again.
    Move(left, top);
    window->Show();
}

void Form::Hide()
{
    if (window)
        window->Hide();
}

}  // namespace Toolkit
