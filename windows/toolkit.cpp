/*
 * Puts forms, controls, timers, message boxes and random numbers on top of Qt widgets, with a
 * simulated clock that can replace real time. Loading a form runs its Design, builds a FormWidget
 * for it and then runs its Load; setters store a value and queue a repaint, which the widget later
 * paints from the form's fields. End throws, but an exception must not cross Qt's event code, so
 * Dispatch turns it into the shared flag ending, and DoEvents or MsgBox throws again once Qt has
 * returned. DoEvents delivers scripted input and due ticks first when simulating, then lets Qt
 * handle its own events.
 */
#include "toolkit.h"
#include "simulation.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QStaticText>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <random>
#include <thread>

#ifdef ZUMORA_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

namespace Toolkit {

// The decoded image behind a Picture. Pictures hold it through a shared pointer to const, so
// several can use one image and none can change it for the others.
struct PictureData {
    QImage image;
};

// The bridge between Picture and its image. An empty picture gives null, so callers test the
// pointer before drawing; the pointer is good only while some Picture still holds the data.
struct PictureAccess {
    static const QImage* Image(const Picture& picture)
    {
        return picture.data ? &picture.data->image : nullptr;
    }
    static Picture Make(std::shared_ptr<const PictureData> data)
    {
        Picture picture;
        picture.data = std::move(data);
        return picture;
    }
};

namespace {

// Thrown by End and caught only in the layer's own frames: at the handler
// dispatch (which records it and lets Qt return) and at Run or RunScene.
struct EndProgram {};

// Set once a handler called through Dispatch has thrown EndProgram. While it is set Dispatch runs
// no more handlers and ThrowIfEnding throws; RunScene clears it so that a later scene can start.
bool ending = false;
int dispatchDepth = 0;
// The message box now inside exec, or null. It points at a local of MsgBox, so it has to be null
// again as soon as exec returns.
QMessageBox* openBox = nullptr;
// Forms that have a window, in the order they were created. Create appends and Destroy removes, so
// an entry here has a widget that is not null.
std::vector<Form*> loadedForms;
// Keeps its default seed until Randomize is called, so without that call the draws are the same in
// each run.
std::mt19937 generator;

// One scripted action on a form. Two actions with the same moment are delivered by order, which is
// the sequence in which they were scheduled.
struct ScheduledInput {
    std::int64_t at;
    std::uint64_t order;
    enum { Press, Release, Close } kind;
    Form* form;
    int button;
};

// Everything the simulation knows. Start and Stop replace it whole, which also drops scheduled
// inputs, recorded boxes, forced draws and both callbacks. After Start, time moves only through
// Sleep.
struct SimulatedClock {
    bool on = false;
    std::int64_t now = 0;
    std::uint64_t nextOrder = 0;
    std::vector<ScheduledInput> inputs;
    std::function<int(const Simulation::MessageBoxShown&)> answer;
    std::vector<Simulation::MessageBoxShown> boxes;
    std::deque<float> forcedDraws;
    std::function<void()> watch;
    std::int64_t sleeps = 0;
    std::int64_t eventPasses = 0;
};
SimulatedClock simulation;

// Colour keeps red in the high byte: 0xff8000 becomes red 255, green 128, blue 0. Render returns
// its pixels in the same order.
QColor ToQColor(Colour colour)
{
    return QColor(int((colour >> 16) & 0xff), int((colour >> 8) & 0xff), int(colour & 0xff));
}

QString ToQString(const std::string& text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Rounds to the nearest pixel, with halves going away from zero, so positions left of or above the
// screen's origin round as a mirror image of the positive ones.
int ToPixels(float twips)
{
    return int(std::lround(double(twips) / twipsPerPixel));
}

// Edges are rounded one by one, so neighbouring controls meet without gaps.
QRect PixelRect(float left, float top, float width, float height)
{
    // If a control starts at 10.4 pixels and is 10.4 wide, its edges round to 10 and 21, and a
    // neighbour starting at 20.8 also begins at 21. Rounding the width by itself would give 10 and
    // leave a column uncovered.
    int x0 = ToPixels(left), y0 = ToPixels(top);
    int x1 = ToPixels(left + width), y1 = ToPixels(top + height);
    // QRect's second corner is the last pixel inside, hence the minus one. A zero width or height
    // gives an empty rectangle.
    return QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1));
}

// Called from Run and again for each form created; the flag makes later calls do nothing. It needs
// a live QApplication, because it reads and replaces the application font.
void SetUpFonts()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"),
                               {QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")});
    // The message boxes speak Japanese too: in the labels' face they need no
    // second Japanese font to fall back on, which would cost megabytes.
    QFont boxes = QApplication::font();
    boxes.setFamilies({QStringLiteral("ＭＳ Ｐゴシック")});
    QApplication::setFont(boxes);
}

// Message box buttons carry their word alone, with no icon to look up.
struct BoxStyle : QProxyStyle {
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override
    {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

// Wraps handlers that Qt calls. EndProgram stops here instead of unwinding through Qt's frames;
// the flag carries it on. An open message box is closed too, since otherwise MsgBox would stay
// inside exec and never get to throw again.
template <class F>
void Dispatch(F&& handler)
{
    if (ending)
        return;
    ++dispatchDepth;
    try {
        handler();
    } catch (const EndProgram&) {
        ending = true;
        if (openBox)
            openBox->done(0);
    }
    --dispatchDepth;
}

// Called where control is back in the program's own code, so the exception can again travel up to
// Run, RunScene or an enclosing Dispatch.
void ThrowIfEnding()
{
    if (ending)
        throw EndProgram{};
}

#ifdef ZUMORA_XCB
// Gives Qt's own connection, or null without an application or on a platform other than X; callers
// then skip the X work. Qt keeps ownership, so it must not be disconnected.
xcb_connection_t* XcbConnection()
{
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Asks the server once per name and remembers the answer, since each question is a round trip. A
// failed request is remembered as XCB_ATOM_NONE.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    static std::map<std::string, xcb_atom_t> atoms;
    auto found = atoms.find(name);
    if (found != atoms.end())
        return found->second;
    auto cookie = xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    atoms[name] = atom;
    return atom;
}

// Reads at most 1024 values of 32 bits. A property that is missing, of another type or of another
// format comes back as an empty vector, so callers need only check the size.
std::vector<std::uint32_t> Property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                    xcb_atom_t type)
{
    auto cookie = xcb_get_property(connection, 0, window, property, type, 0, 1024);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    std::vector<std::uint32_t> values;
    if (reply && reply->format == 32 && reply->type == type) {
        auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        // The length is in bytes: four cardinals report 16, which gives 4 values.
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

xcb_window_t RootWindow(xcb_connection_t* connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// Checks that a manager is running and lists the request as supported. Without this, creating a
// bordered window would use up the whole waiting time in RequestFrameExtents whenever nobody is
// going to answer.
bool WindowManagerOffersFrameExtents(xcb_connection_t* connection)
{
    xcb_window_t root = RootWindow(connection);
    if (Property(connection, root, Atom(connection, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW).empty())
        return false;
    auto supported = Property(connection, root, Atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
    return std::find(supported.begin(), supported.end(), Atom(connection, "_NET_REQUEST_FRAME_EXTENTS")) !=
           supported.end();
}

// The window manager adds its frame only once the window maps, but the
// placement rules need the outer size before that. We ask the manager for the
// frame it will give this window and wait a bounded time for the answer.
QMargins RequestFrameExtents(xcb_connection_t* connection, xcb_window_t window)
{
    if (!WindowManagerOffersFrameExtents(connection))
        return {};
    xcb_atom_t extentsAtom = Atom(connection, "_NET_FRAME_EXTENTS");
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = window;
    request.type = Atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    xcb_send_event(connection, 0, RootWindow(connection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(connection);
    // The answer arrives as a property on the window, so it is polled about every millisecond. If
    // four values have not appeared after half a second, the frame is taken as zero and the form
    // still opens.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    do {
        auto extents = Property(connection, window, extentsAtom, XCB_ATOM_CARDINAL);
        // The property lists left, right, top, bottom, while QMargins takes left, top, right,
        // bottom. Values 4, 4, 30, 4 therefore become left 4, top 30, right 4, bottom 4.
        if (extents.size() == 4)
            return QMargins(int(extents[0]), int(extents[2]), int(extents[1]), int(extents[3]));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (std::chrono::steady_clock::now() < deadline);
    return {};
}

// Qt 6.4 never sets these itself. The window manager drops _NET_WM_STATE when
// a window is withdrawn, so this goes on before every show; Qt merges its own
// states into what it finds there.
void KeepOutOfTaskbar(xcb_connection_t* connection, xcb_window_t window)
{
    xcb_atom_t states[] = {Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                           Atom(connection, "_NET_WM_STATE_SKIP_PAGER")};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, Atom(connection, "_NET_WM_STATE"),
                        XCB_ATOM_ATOM, 32, 2, states);
    xcb_flush(connection);
}
#endif

}  // namespace

// A label's measured text, kept between paints. The fields up to windowWidth are the inputs it was
// made from and act as the cache key; the rest are results. A new label property that affects size
// or place must join the key, or old layouts will be reused. Colour is left out because it is
// applied when painting.
struct LabelLayout {
    std::string caption;
    std::string fontName;
    float fontSize;
    int fontWeight;
    Alignment alignment;
    QRect box;
    int windowWidth;
    QFont font;
    QRect textRect;
    QStaticText text;
};

// Works out where controls lie and draws them. Bounds and Paint have to agree: pixels drawn
// outside Bounds would not be refreshed when the control changes.
struct ControlPainter {
    static QFont LabelFont(const Label& label, int pixelSize)
    {
        QFont font(ToQString(label.fontName));
        font.setPixelSize(pixelSize);
        // Qt's weights run from 1 to 1000, so other numbers are brought to the nearest end.
        font.setWeight(QFont::Weight(std::clamp(label.fontWeight, 1, 1000)));
        return font;
    }

    // Text stays on one line. Centred text that would not fit the part of the
    // window around its centre is set smaller, so the whole of it can be read.
    static const LabelLayout& LayOutLabel(const Label& label, int windowWidth)
    {
        QRect box = PixelRect(label.left, label.top, label.width, label.height);
        // The returned reference points into the layout held by the label, so it lasts only until
        // a call with changed inputs replaces that layout.
        const LabelLayout* last = label.layout.get();
        if (last && last->caption == label.caption && last->fontName == label.fontName &&
            last->fontSize == label.fontSize && last->fontWeight == label.fontWeight &&
            last->alignment == label.alignment && last->box == box && last->windowWidth == windowWidth)
            return *last;

        auto layout = std::make_shared<LabelLayout>(LabelLayout{label.caption, label.fontName, label.fontSize,
                                                                label.fontWeight, label.alignment, box, windowWidth,
                                                                QFont(), QRect(), QStaticText()});
        // Points become pixels at 96 to the inch: 63.75 points give 85 pixels and 21.75 give 29.
        // The lower limit of one is there because Qt accepts only positive pixel sizes.
        int pixelSize = std::max(1, int(std::lround(double(label.fontSize) * 4.0 / 3.0)));
        QStaticText& text = layout->text;
        text.setText(ToQString(label.caption));
        text.setTextFormat(Qt::PlainText);
        // Sets the font and measures in one step, so the stored font and the width always belong
        // to the same size. The width is rounded up so that a fraction of a pixel still counts
        // against the room.
        auto prepare = [&] {
            layout->font = LabelFont(label, pixelSize);
            text.prepare(QTransform(), layout->font);
            return int(std::ceil(text.size().width()));
        };
        int textWidth = prepare();
        QRect& textRect = layout->textRect;
        if (label.alignment == Alignment::Center) {
            // Twice the centre, which keeps a centre on a half pixel exact in integers. A box at
            // -8 that is 601 wide has its right at 592, so this is 585.
            int centre2 = box.left() + box.right() + 1;
            // Text around the centre may be as wide as the box, or twice the distance from the
            // centre to the nearer window edge, whichever is least. With centre2 at 585 and a
            // window 594 wide, the limits are 601, 585 and 603, so the room is 585.
            int room = std::min({box.width(), centre2, 2 * windowWidth - centre2});
            while (textWidth > room && pixelSize > 1) {
                // Shrinks in proportion, then measures again because glyph widths do not scale
                // exactly. At size 85, a text 1000 wide in a room of 585 goes to 49. Taking off at
                // least one pixel guarantees the loop ends, and a room of zero or less leads
                // straight to size 1.
                pixelSize = std::max(1, std::min(pixelSize - 1, pixelSize * room / textWidth));
                textWidth = prepare();
            }
            textRect = QRect((centre2 - textWidth) / 2, box.top(), textWidth, box.height());
        } else if (label.alignment == Alignment::Right) {
            textRect = QRect(box.right() + 1 - textWidth, box.top(), textWidth, box.height());
        } else {
            textRect = QRect(box.left(), box.top(), textWidth, box.height());
        }
        label.layout = layout;
        return *layout;
    }

    // The client pixels a control may touch, used both to queue repaints and to skip controls
    // outside the area being painted. A label is laid out here if its layout is out of date.
    static QRect Bounds(const Control& control, int windowWidth)
    {
        if (auto* line = dynamic_cast<const Line*>(&control)) {
            QRect r = QRect(QPoint(ToPixels(line->x1), ToPixels(line->y1)),
                            QPoint(ToPixels(line->x2), ToPixels(line->y2)))
                          .normalized();
            // The pen spreads half its width to either side, and Paint uses fractional ends while
            // these are rounded, so the full width plus one leaves a margin for both.
            int pad = line->borderWidth + 1;
            return r.adjusted(-pad, -pad, pad, pad);
        }
        if (auto* label = dynamic_cast<const Label*>(&control)) {
            const LabelLayout& layout = LayOutLabel(*label, windowWidth);
            // Text can run past its box, because left and right aligned captions are not shrunk,
            // so both rectangles count. The extra pixel leaves room for glyph edges.
            return layout.textRect.united(layout.box).adjusted(-1, -1, 1, 1);
        }
        return PixelRect(control.left, control.top, control.width, control.height);
    }

    static void Paint(QPainter& painter, const Control& control, const Form& form, int windowWidth)
    {
        if (auto* box = dynamic_cast<const PictureBox*>(&control)) {
            if (const QImage* image = PictureAccess::Image(box->picture)) {
                QRect rect = PixelRect(box->left, box->top, box->width, box->height);
                painter.save();
                // Intersecting keeps the clip that paintEvent set; replacing it would let the
                // picture paint outside the region being refreshed. The picture is drawn at its
                // own size and cut at the box, not stretched.
                painter.setClipRect(rect, Qt::IntersectClip);
                painter.drawImage(rect.topLeft(), *image);
                painter.restore();
            }
        } else if (auto* label = dynamic_cast<const Label*>(&control)) {
            const LabelLayout& layout = LayOutLabel(*label, windowWidth);
            // An opaque label is filled with the form's background colour, hiding the form's
            // picture and any control drawn before it.
            if (!label->transparent)
                painter.fillRect(layout.box, ToQColor(form.BackColor()));
            painter.setFont(layout.font);
            painter.setPen(ToQColor(label->foreColor));
            painter.drawStaticText(layout.textRect.topLeft(), layout.text);
        } else if (auto* shape = dynamic_cast<const Shape*>(&control)) {
            PaintShape(painter, *shape);
        } else if (auto* line = dynamic_cast<const Line*>(&control)) {
            painter.setPen(QPen(ToQColor(line->borderColor), line->borderWidth, Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(QPointF(line->x1 / twipsPerPixel, line->y1 / twipsPerPixel),
                             QPointF(line->x2 / twipsPerPixel, line->y2 / twipsPerPixel));
        }
    }

    static void PaintShape(QPainter& painter, const Shape& shape)
    {
        QRect rect = PixelRect(shape.left, shape.top, shape.width, shape.height);
        if (shape.kind == ShapeKind::Rectangle) {
            if (shape.fillSolid)
                painter.fillRect(rect, ToQColor(shape.fillColor));
            // A border thicker than the shape is cut to fit: 5 on a rectangle 3 pixels high
            // becomes 3, so the strips stay inside the rectangle.
            int b = std::min({shape.borderWidth, rect.width(), rect.height()});
            if (b > 0) {
                QColor border = ToQColor(shape.borderColor);
                painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), b), border);
                painter.fillRect(QRect(rect.left(), rect.bottom() - b + 1, rect.width(), b), border);
                painter.fillRect(QRect(rect.left(), rect.top(), b, rect.height()), border);
                painter.fillRect(QRect(rect.right() - b + 1, rect.top(), b, rect.height()), border);
            }
            return;
        }
        // Kinds other than Rectangle are drawn as a circle as wide as the shorter side, centred in
        // the box. In a box of 40 by 30 it is 30 across and starts 5 pixels in.
        int side = std::min(rect.width(), rect.height());
        QRect circle(rect.left() + (rect.width() - side) / 2, rect.top() + (rect.height() - side) / 2, side, side);
        painter.setPen(shape.borderWidth > 0 ? QPen(ToQColor(shape.borderColor), shape.borderWidth) : Qt::NoPen);
        painter.setBrush(shape.fillSolid ? QBrush(ToQColor(shape.fillColor)) : Qt::NoBrush);
        // A one-pixel outline reaches one pixel beyond the rectangle given to drawEllipse, so the
        // rectangle is made one smaller each way.
        painter.drawEllipse(circle.adjusted(0, 0, -1, -1));
        // The painter goes on to the controls above this one, so the brush must not stay set.
        painter.setBrush(Qt::NoBrush);
    }
};

// Lets the free functions reach a form's protected handlers and private fields. RunLoad and
// RunQueryUnload call the handler directly, so End travels up to the caller as an exception;
// RunTimer goes through Dispatch because Qt may be the caller.
struct FormAccess {
    static void RunTimer(Form& form);
    static void RunQueryUnload(Form& form, int mode) { form.QueryUnload(mode); }
    static void RunLoad(Form& form) { form.Load(); }
    static FormWidget*& Widget(Form& form) { return form.widget; }
    static const Toolkit::Timer& TimerOf(const Form& form) { return form.Timer1; }
    static void Create(Form& form);
    static void Destroy(Form& form);
};

// The native window of a loaded form. It has no Qt parent: the form points at it, and Destroy
// deletes it. In real time ticks come from timer; in simulation timer stays null and nextTick
// holds the moment of the next one.
struct FormWidget : QWidget {
    FormWidget(Form& owner, Qt::WindowFlags flags) : QWidget(nullptr, flags), form(owner)
    {
        // Qt does not clear the window before painting, so paintEvent has to cover every pixel of
        // the region itself, which its background fill does.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
    }

    Form& form;
    // The window manager's border, in logical pixels. It stays zero for borderless forms; Form's
    // Width, Height and Move add it to get from the client area to the outer window.
    QMargins frame;
    QTimer* timer = nullptr;
    std::int64_t nextTick = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setClipRegion(event->region());
        painter.fillRect(event->rect(), ToQColor(form.backColor));
        if (const QImage* image = PictureAccess::Image(form.picture))
            painter.drawImage(QPoint(0, 0), *image);
        // Controls are painted bottom first over the background and picture. One that is left out
        // of drawingOrder is not painted at all.
        for (const Control* control : form.drawingOrder) {
            if (control->Visible() && event->rect().intersects(ControlPainter::Bounds(*control, width())))
                ControlPainter::Paint(painter, *control, form, width());
        }
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        int button = ButtonCode(event->button());
        Dispatch([&] { form.MouseDown(button); });
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        int button = ButtonCode(event->button());
        Dispatch([&] { form.MouseUp(button); });
    }

    // Qt reports the second press of a quick pair as a double click in place of a press. Without
    // this, fast clicking would lose every such press.
    void mouseDoubleClickEvent(QMouseEvent* event) override { mousePressEvent(event); }

    // The window goes only through Unload; the user's close asks the form and
    // then unloads it, unless the form ended the program.
    void closeEvent(QCloseEvent* event) override
    {
        // Accepting the event would let Qt close the window itself. Ignoring it leaves the hiding
        // and deleting to the code below.
        event->ignore();
        // The handler may unload the form and so delete this widget. The form is therefore taken
        // into a local first, and the widget is then checked through it.
        Form& owner = form;
        Dispatch([&] { owner.QueryUnload(FormControlMenu); });
        if (!ending && owner.widget == this) {
            hide();
            // Deletion waits until Qt has finished with this event, as the widget is still in use
            // on the stack. By then the form may have been unloaded, or loaded again with a new
            // window, so the pointer is compared once more before anything is destroyed.
            QTimer::singleShot(0, [&owner, self = this] {
                if (owner.widget == self)
                    FormAccess::Destroy(owner);
            });
        }
    }

    void moveEvent(QMoveEvent*) override
    {
        // Moves of a hidden window are not the player's and must not overwrite the stored place,
        // which Show applies again.
        if (!isVisible())
            return;
        QPoint frameTopLeft = geometry().topLeft() - QPoint(frame.left(), frame.top());
        // The stored position changes only if it rounds to another pixel. A place set by Move with
        // a fraction of a pixel thus survives the event that Move itself causes.
        if (frameTopLeft.x() != ToPixels(form.left))
            form.left = float(frameTopLeft.x() * twipsPerPixel);
        if (frameTopLeft.y() != ToPixels(form.top))
            form.top = float(frameTopLeft.y() * twipsPerPixel);
    }

private:
    // Left is 1, right 2 and middle 4. Other buttons give 0, and the form's handler is still
    // called with that.
    static int ButtonCode(Qt::MouseButton button)
    {
        switch (button) {
        case Qt::LeftButton: return 1;
        case Qt::RightButton: return 2;
        case Qt::MiddleButton: return 4;
        default: return 0;
        }
    }
};

void FormAccess::RunTimer(Form& form)
{
    Dispatch([&] { form.Timer(); });
}

// Visibility does not alter the control's bounds, so one repaint serves for showing and for
// hiding.
void Control::SetVisible(bool value)
{
    if (visible == value)
        return;
    visible = value;
    Changed();
}

// The area is marked before and after the change. Marking only the new one would leave old pixels
// behind when the control shrinks.
void Control::SetWidth(float value)
{
    if (width == value)
        return;
    Changed();
    width = value;
    Changed();
}

void Control::Move(float newLeft, float newTop, float newWidth, float newHeight)
{
    Changed();
    left = newLeft;
    top = newTop;
    width = newWidth;
    height = newHeight;
    Changed();
}

// Marks the area the control covers at this moment, so a setter that alters its size or place must
// call it while the old values still stand and once more afterwards.
void Control::Changed()
{
    form.Repaint(this);
}

// A caption can be wider than its box, so the old text's area may differ from the new one's and
// both are marked.
void Label::SetCaption(const std::string& value)
{
    if (caption == value)
        return;
    Changed();
    caption = value;
    Changed();
}

void Label::SetForeColor(Colour value)
{
    foreColor = value;
    Changed();
}

void Label::SetFont(const std::string& name, float points, int weight, int charset)
{
    Changed();
    fontName = name;
    fontSize = points;
    fontWeight = weight;
    fontCharset = charset;
    Changed();
}

void Label::SetAlignment(Alignment value)
{
    Changed();
    alignment = value;
    Changed();
}

void Label::SetTransparent(bool value)
{
    transparent = value;
    Changed();
}

void PictureBox::SetPicture(const Picture& value)
{
    if (picture == value)
        return;
    picture = value;
    Changed();
}

void Shape::SetKind(ShapeKind value)
{
    kind = value;
    Changed();
}

void Shape::SetFillColor(Colour value)
{
    fillColor = value;
    Changed();
}

void Shape::SetFillSolid(bool value)
{
    fillSolid = value;
    Changed();
}

void Shape::SetBorderColor(Colour value)
{
    borderColor = value;
    Changed();
}

void Shape::SetBorderWidth(int pixels)
{
    borderWidth = pixels;
    Changed();
}

void Line::SetEnds(float newX1, float newY1, float newX2, float newY2)
{
    Changed();
    x1 = newX1;
    y1 = newY1;
    x2 = newX2;
    y2 = newY2;
    // The ends keep the line's direction for drawing, while these hold the box around it. From
    // (300, 200) to (100, 500) gives left 100, top 200, width 200 and height 300.
    left = std::min(x1, x2);
    top = std::min(y1, y2);
    width = std::abs(x2 - x1);
    height = std::abs(y2 - y1);
    Changed();
}

void Line::SetBorderColor(Colour value)
{
    borderColor = value;
    Changed();
}

// The width is part of the line's bounds, so a thinner line needs the old, wider area repainted as
// well.
void Line::SetBorderWidth(int pixels)
{
    Changed();
    borderWidth = pixels;
    Changed();
}

// Each name is decoded once and then shared. A name that cannot be loaded gives an empty Picture,
// and that result is remembered too, so it is not tried again.
Picture LoadResPicture(const std::string& name)
{
    static std::map<std::string, Picture> pictures;
    auto found = pictures.find(name);
    if (found != pictures.end())
        return found->second;
    auto data = std::make_shared<PictureData>();
    data->image = QImage(QStringLiteral(":/pictures/%1.png").arg(ToQString(name)))
                      .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    Picture picture = data->image.isNull() ? Picture() : PictureAccess::Make(std::move(data));
    pictures[name] = picture;
    return picture;
}

Form::Form() = default;

// A window still open when the program's statics go is left to the system:
// Qt is gone by then.
Form::~Form() = default;

bool Form::Visible() const
{
    return widget && widget->isVisible();
}

float Form::Left() const
{
    return left;
}

float Form::Top() const
{
    return top;
}

// The outer width, with the frame once there is a window and the client area alone before.
// Placement that depends on it belongs in Load, which runs after the frame is known.
float Form::Width() const
{
    int frame = widget ? widget->frame.left() + widget->frame.right() : 0;
    return clientWidth + float(frame * twipsPerPixel);
}

float Form::Height() const
{
    int frame = widget ? widget->frame.top() + widget->frame.bottom() : 0;
    return clientHeight + float(frame * twipsPerPixel);
}

// The frame's top left goes where it is asked; the client follows inside it.
void Form::Move(float newLeft, float newTop)
{
    // Kept even when there is no window yet; Show applies the stored position later.
    left = newLeft;
    top = newTop;
    if (widget) {
        // With a frame of 4 on the left and 30 on top, a form asked to go to pixel (100, 50) has
        // its client area at (104, 80).
        QPoint client(ToPixels(left) + widget->frame.left(), ToPixels(top) + widget->frame.top());
        widget->setGeometry(QRect(client, widget->size()));
    }
}

void Form::SetCaption(const std::string& value)
{
    caption = value;
    if (widget)
        widget->setWindowTitle(ToQString(value));
}

void Form::SetClientSize(float widthTwips, float heightTwips)
{
    clientWidth = widthTwips;
    clientHeight = heightTwips;
    if (widget)
        widget->setFixedSize(ToPixels(widthTwips), ToPixels(heightTwips));
}

void Form::SetBackColor(Colour value)
{
    backColor = value;
    Repaint(nullptr);
}

void Form::SetPicture(const Picture& value)
{
    picture = value;
    Repaint(nullptr);
}

// The list decides both the stacking and which controls are drawn. It holds plain pointers, so the
// controls must live as long as the form uses it.
void Form::SetDrawingOrder(std::vector<Control*> bottomFirst)
{
    drawingOrder = std::move(bottomFirst);
    Repaint(nullptr);
}

// Null means the whole client area. This only queues the repaint; the painting happens when Qt
// next processes events. Without a window there is nothing to do, so Design can call setters
// freely before one exists.
void Form::Repaint(const Control* control)
{
    if (!widget)
        return;
    if (control)
        widget->update(ControlPainter::Bounds(*control, widget->width()));
    else
        widget->update();
}

void FormAccess::Create(Form& form)
{
    SetUpFonts();
    // Design comes first because the border style, caption, size and icon it may set are read
    // below to build the window.
    form.Design();
    Qt::WindowFlags flags;
    switch (form.borderStyle) {
    case BorderStyle::None:
        flags = Qt::Window | Qt::FramelessWindowHint;
        break;
    case BorderStyle::FixedSingle:
        flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
        break;
    case BorderStyle::FixedToolWindow:
        flags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        break;
    }
    auto* widget = new FormWidget(form, flags);
    widget->setWindowTitle(ToQString(form.caption));
    widget->setFixedSize(ToPixels(form.clientWidth), ToPixels(form.clientHeight));
    if (const QImage* icon = PictureAccess::Image(form.icon))
        widget->setWindowIcon(QIcon(QPixmap::fromImage(*icon)));
    // Forces the native window into being. The frame request needs its id, and windowHandle would
    // otherwise still be null.
    widget->winId();
    if (form.borderStyle != BorderStyle::None) {
#ifdef ZUMORA_XCB
        if (xcb_connection_t* connection = XcbConnection()) {
            QMargins device = RequestFrameExtents(connection, xcb_window_t(widget->winId()));
            // X answers in device pixels while Qt's geometry is in logical ones: at a ratio of 2,
            // a title bar of 60 becomes 30.
            qreal ratio = widget->devicePixelRatioF();
            widget->frame = QMargins(qRound(device.left() / ratio), qRound(device.top() / ratio),
                                     qRound(device.right() / ratio), qRound(device.bottom() / ratio));
        } else
#endif
            if (QWindow* window = widget->windowHandle())
            widget->frame = window->frameMargins();
    }
    form.widget = widget;
    loadedForms.push_back(&form);
    // The first tick comes one full interval after creation. The real timer is a child of the
    // widget and goes with it, so no tick can reach a form whose window was destroyed.
    if (form.Timer1.Enabled() && form.Timer1.Interval() > 0) {
        if (simulation.on) {
            widget->nextTick = simulation.now + form.Timer1.Interval();
        } else {
            widget->timer = new QTimer(widget);
            widget->timer->setTimerType(Qt::PreciseTimer);
            widget->timer->setInterval(form.Timer1.Interval());
            QObject::connect(widget->timer, &QTimer::timeout, widget, [&form] { FormAccess::RunTimer(form); });
            widget->timer->start();
        }
    }
}

void FormAccess::Destroy(Form& form)
{
    loadedForms.erase(std::remove(loadedForms.begin(), loadedForms.end(), &form), loadedForms.end());
    FormWidget* widget = form.widget;
    // Cleared before the delete, so code that runs during destruction already sees the form
    // without a window. The form object and its controls remain and can be loaded again.
    form.widget = nullptr;
    delete widget;
}

void Load(Form& form)
{
    if (form.Loaded())
        return;
    // The window and its frame size exist before the form's Load runs, so Load can position the
    // form by its true Width and Height.
    FormAccess::Create(form);
    FormAccess::RunLoad(form);
}

void Unload(Form& form)
{
    if (!form.Loaded())
        return;
    // The handler is told about the unload but has no result that could stop it. If it calls End,
    // the exception skips Destroy and the window is removed later by DestroyAllWindows.
    FormAccess::RunQueryUnload(form, FormCode);
    FormAccess::Destroy(form);
}

void Form::Show()
{
    if (!widget)
        Toolkit::Load(*this);
    if (widget->isVisible())
        return;
    // Qt may move a hidden window back to the origin while it processes the
    // window manager's answers, so the place the form holds goes on again.
    Move(left, top);
#ifdef ZUMORA_XCB
    if (!showInTaskbar) {
        if (xcb_connection_t* connection = XcbConnection())
            KeepOutOfTaskbar(connection, xcb_window_t(widget->winId()));
    }
#endif
    widget->show();
}

void Form::Hide()
{
    if (widget)
        widget->hide();
}

int MsgBox(const std::string& text, int style, const std::string& title)
{
    ThrowIfEnding();
    // The low four bits of style choose the buttons; the icon is a separate flag, so the two can
    // be combined.
    bool withCancel = (style & 0xf) == OkCancel;
    if (simulation.on) {
        // In simulation no window opens. The box is recorded first, so the callback receives the
        // full entry and MessageBoxes already lists it; without a callback the answer is Ok.
        simulation.boxes.push_back({simulation.now, title, text, style});
        int answer = simulation.answer ? simulation.answer(simulation.boxes.back()) : Ok;
        ThrowIfEnding();
        return answer;
    }
    QString body = ToQString(text);
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box((style & Information) ? QMessageBox::Information : QMessageBox::NoIcon, ToQString(title),
                    body, QMessageBox::NoButton);
    box.setTextFormat(Qt::PlainText);
    QPushButton* ok = box.addButton(QMessageBox::Ok);
    QPushButton* cancel = withCancel ? box.addButton(QMessageBox::Cancel) : nullptr;
    box.setDefaultButton(ok);
    // Escape or closing the box counts as Cancel where that button exists, and as Ok otherwise.
    box.setEscapeButton(cancel ? cancel : ok);
    openBox = &box;
    // Runs its own event loop, so timers and other windows keep calling handlers meanwhile. If one
    // of them ends the program, Dispatch closes this box and the check below throws.
    box.exec();
    openBox = nullptr;
    ThrowIfEnding();
    // A box without a Cancel button answers Ok however it was closed.
    return box.clickedButton() == ok || !cancel ? Ok : Cancel;
}

float ScreenWidth()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? float(screen->geometry().width() * twipsPerPixel) : 0.0f;
}

float ScreenHeight()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? float(screen->geometry().height() * twipsPerPixel) : 0.0f;
}

namespace {

// Sends real Qt events to the widget, so scripted input takes the same way through the handlers as
// a player's. Mouse input lands in the middle of the client area.
void DeliverScheduled(const ScheduledInput& input)
{
    Form& form = *input.form;
    FormWidget* widget = FormAccess::Widget(form);
    // A player cannot touch a window that is not on the screen.
    if (!widget || !widget->isVisible())
        return;
    if (input.kind == ScheduledInput::Close) {
        QCloseEvent close;
        QCoreApplication::sendEvent(widget, &close);
        return;
    }
    Qt::MouseButton button = input.button == 2   ? Qt::RightButton
                             : input.button == 4 ? Qt::MiddleButton
                                                 : Qt::LeftButton;
    QPointF local(widget->width() / 2.0, widget->height() / 2.0);
    bool press = input.kind == ScheduledInput::Press;
    QMouseEvent mouse(press ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease, local,
                      widget->mapToGlobal(local), button, press ? Qt::MouseButtons(button) : Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &mouse);
}

// Scripted input and timer ticks that have fallen due, in the order of their
// moments; like a real timer, each one fires at most once per processing.
void DeliverDue()
{
    std::vector<Form*> ticked;
    for (;;) {
        // One past the present, so the strict comparison accepts a tick due exactly now. At 1000
        // the limit is 1001: a tick at 1000 is due and one at 1001 is not. If two forms are due at
        // the same moment, the one loaded first goes first.
        std::int64_t earliest = simulation.now + 1;
        Form* timerForm = nullptr;
        // The search starts afresh after each delivery, because a handler may load or unload
        // forms, switch timers or schedule more input.
        for (Form* form : loadedForms) {
            FormWidget* widget = FormAccess::Widget(*form);
            if (FormAccess::TimerOf(*form).Enabled() && widget->nextTick < earliest &&
                std::find(ticked.begin(), ticked.end(), form) == ticked.end()) {
                earliest = widget->nextTick;
                timerForm = form;
            }
        }
        auto input = std::min_element(simulation.inputs.begin(), simulation.inputs.end(),
                                      [](const ScheduledInput& a, const ScheduledInput& b) {
                                          return a.at != b.at ? a.at < b.at : a.order < b.order;
                                      });
        // Input wins a tie: with both due at 1000, the input is delivered before the tick.
        if (input != simulation.inputs.end() && input->at <= simulation.now && input->at <= earliest) {
            // Copied and removed before delivery, since the handler may add inputs, which would
            // invalidate the iterator, or call DoEvents, which would deliver this one twice.
            ScheduledInput due = *input;
            simulation.inputs.erase(input);
            DeliverScheduled(due);
        } else if (timerForm) {
            ticked.push_back(timerForm);
            FormWidget* widget = FormAccess::Widget(*timerForm);
            // Ticks keep their rhythm when only slightly late and drop missed ones otherwise. With
            // an interval of 100 and a tick due at 1000, running at 1030 sets the next to 1100;
            // running at 1250 sets it to 1350. This is done before the handler runs, as the
            // handler may unload the form and delete the widget.
            widget->nextTick += FormAccess::TimerOf(*timerForm).Interval();
            if (widget->nextTick <= simulation.now)
                widget->nextTick = simulation.now + FormAccess::TimerOf(*timerForm).Interval();
            FormAccess::RunTimer(*timerForm);
        } else {
            return;
        }
        if (ending)
            return;
    }
}

// Removes the windows without asking QueryUnload, newest first. The loop ends because Destroy
// takes each form off the list.
void DestroyAllWindows()
{
    if (openBox)
        openBox->done(0);
    while (!loadedForms.empty())
        FormAccess::Destroy(*loadedForms.back());
}

}  // namespace

void DoEvents()
{
    ThrowIfEnding();
    if (simulation.on) {
        ++simulation.eventPasses;
        DeliverDue();
    }
    // Runs even if a scripted handler has just ended the program; Dispatch then drops any further
    // handlers, and the check after it throws. The watch callback comes last, so it sees the state
    // after the whole pass.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    ThrowIfEnding();
    if (simulation.on && simulation.watch)
        simulation.watch();
}

void Sleep(int milliseconds)
{
    if (simulation.on) {
        ++simulation.sleeps;
        // Only moves the clock. Input and ticks that fall due in between wait for the next
        // DoEvents, just as a real sleep blocks the thread and handles no events.
        simulation.now += milliseconds;
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void Randomize()
{
    auto now = simulation.on ? simulation.now
                             : std::chrono::system_clock::now().time_since_epoch().count();
    // Folds the 64-bit time into the 32-bit seed so that both halves count. In simulation the seed
    // depends on the simulated time alone, which makes a scene's draws repeatable.
    generator.seed(std::uint32_t(std::uint64_t(now) ^ (std::uint64_t(now) >> 32)));
}

float Rnd()
{
    if (!simulation.forcedDraws.empty()) {
        float value = simulation.forcedDraws.front();
        simulation.forcedDraws.pop_front();
        return value;
    }
    // Uses the upper 24 of 32 random bits, which a float holds exactly. The result runs from 0 to
    // 16777215/16777216, so it never reaches 1, as rounding a full 32-bit value could.
    return float(generator() >> 8) * (1.0f / 16777216.0f);
}

void End()
{
    // Does not return to its caller. Code after a call to End is not run, though destructors on
    // the way up are.
    throw EndProgram{};
}

int Run(int argc, char** argv, void (*startup)())
{
#ifdef ZUMORA_XCB
    // Under Wayland no program may place its own windows; the game's windows
    // stand beside each other, so it asks for X (XWayland) unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    if (qgetenv("QT_QPA_PLATFORM").startsWith("xcb")) {
        // Tried before Qt is started, because Qt aborts the process when it cannot open the
        // display. This way the player gets a message and an exit code of 1.
        xcb_connection_t* probe = xcb_connect(nullptr, nullptr);
        bool reachable = xcb_connection_has_error(probe) == 0;
        xcb_disconnect(probe);
        if (!reachable) {
            QByteArray display = qgetenv("DISPLAY");
            std::fprintf(stderr, "zumora: cannot open the X display \"%s\"; the game needs a desktop to run on\n",
                         display.constData());
            return 1;
        }
    }
    // Qt's accessibility bridge looks for the session bus. Where there is
    // none, libdbus would start one (dbus-launch --autolaunch), a daemon that
    // outlives the game and writes its address under ~/.dbus. An address no
    // transport takes leaves the game without a bus instead.
    QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    bool userBus = !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") && !userBus)
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    // The fall repaints the indicator every slice. With shared memory Qt
    // waits for the X server to have read the last repaint before it paints
    // the same pixels again: a round trip per slice. The game's repaints are
    // small enough to go through the socket instead.
    if (qEnvironmentVariableIsEmpty("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
#endif
    // This policy, like the environment variables above, takes effect only if set before the
    // QApplication is constructed.
    QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
    QApplication application(argc, argv);
    // Closing the last window does not end the program; that happens when startup returns or calls
    // End. There is no main event loop here either: events are handled only inside DoEvents and
    // MsgBox.
    QApplication::setQuitOnLastWindowClosed(false);
    QGuiApplication::setDesktopFileName(QStringLiteral("zumora"));
    QApplication::setStyle(new BoxStyle);
    SetUpFonts();
    try {
        startup();
    } catch (const EndProgram&) {
    }
    // Must happen while the QApplication still exists, since widgets cannot outlive it.
    DestroyAllWindows();
    return 0;
}

namespace Simulation {

void Start(std::int64_t epoch)
{
    simulation = SimulatedClock();
    simulation.on = true;
    simulation.now = epoch;
    // Forms already loaded change over to simulated time: their real timers are removed and their
    // first tick is set one interval after the epoch.
    for (Form* form : loadedForms) {
        if (FormAccess::Widget(*form)->timer) {
            delete FormAccess::Widget(*form)->timer;
            FormAccess::Widget(*form)->timer = nullptr;
        }
        FormAccess::Widget(*form)->nextTick = epoch + FormAccess::TimerOf(*form).Interval();
    }
}

void Stop()
{
    simulation = SimulatedClock();
}

std::int64_t Now()
{
    return simulation.now;
}

void PressAt(std::int64_t at, Form& form, int button)
{
    // The moment is on the clock that Now reads; one already past is delivered at the next
    // DoEvents. The form is kept by pointer, and the input is dropped if its window is not visible
    // when the moment comes.
    simulation.inputs.push_back({at, simulation.nextOrder++, ScheduledInput::Press, &form, button});
}

void ReleaseAt(std::int64_t at, Form& form, int button)
{
    simulation.inputs.push_back({at, simulation.nextOrder++, ScheduledInput::Release, &form, button});
}

void CloseAt(std::int64_t at, Form& form)
{
    simulation.inputs.push_back({at, simulation.nextOrder++, ScheduledInput::Close, &form, 0});
}

void AnswerMessageBoxes(std::function<int(const MessageBoxShown&)> answer)
{
    simulation.answer = std::move(answer);
}

const std::vector<MessageBoxShown>& MessageBoxes()
{
    return simulation.boxes;
}

void ForceDraws(std::vector<float> values)
{
    // Replaces any values still waiting. Each call of Rnd takes one, and once they run out the
    // generator carries on from where it stood.
    simulation.forcedDraws.assign(values.begin(), values.end());
}

void WatchEvents(std::function<void()> watch)
{
    simulation.watch = std::move(watch);
}

std::int64_t Sleeps()
{
    return simulation.sleeps;
}

std::int64_t EventPasses()
{
    return simulation.eventPasses;
}

Snapshot Render(Form& form)
{
    Snapshot snapshot;
    FormWidget* widget = FormAccess::Widget(form);
    if (!widget)
        return snapshot;
    // Grabbing paints the widget at once through paintEvent, so queued repaints need not have been
    // processed first. Pixel (x, y) ends up at y * width + x; a form that is not loaded gives an
    // empty snapshot.
    QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    snapshot.width = image.width();
    snapshot.height = image.height();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            snapshot.pixels.push_back(Colour(image.pixel(x, y) & 0xffffff));
    return snapshot;
}

void CloseAllWindows()
{
    DestroyAllWindows();
}

int RunScene(const std::function<void()>& scene)
{
    // Clears what an earlier end may have left, as handlers would otherwise be dropped. A scene
    // that runs to its end returns -1 and leaves its windows open for inspection; one stopped by
    // End returns 0 with all windows gone.
    ending = false;
    try {
        scene();
        return -1;
    } catch (const EndProgram&) {
        DestroyAllWindows();
        ending = false;
        return 0;
    }
}

}  // namespace Simulation

}  // namespace Toolkit
