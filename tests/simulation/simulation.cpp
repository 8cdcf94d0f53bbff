#include "tests/simulation/simulation.h"

#include "toolkit/backend.h"
#include "toolkit/qt/qt_backend.h"
#include "toolkit/qt/qt_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>

#include <algorithm>
#include <deque>
#include <memory>

namespace Toolkit::Simulation {

namespace {

struct ScheduledInput {
    std::int64_t at;
    std::uint64_t order;
    enum { Press, Release, Close } kind;
    Form* form;
    int button;
};

QtWindow* WindowOf(Form& form)
{
    return dynamic_cast<QtWindow*>(form.Window());
}

void Deliver(const ScheduledInput& input)
{
    QtWindow* widget = WindowOf(*input.form);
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

class SimulatedBackend final : public QtBackend {
public:
    std::int64_t now = 0;
    std::uint64_t nextOrder = 0;
    std::vector<ScheduledInput> inputs;
    std::function<int(const MessageBoxShown&)> answer;
    std::vector<MessageBoxShown> boxes;
    std::deque<float> forcedDraws;
    std::function<void()> watch;
    std::int64_t sleeps = 0;
    std::int64_t eventPasses = 0;

    void Reset(std::int64_t epoch)
    {
        now = epoch;
        nextOrder = 0;
        inputs.clear();
        answer = nullptr;
        boxes.clear();
        forcedDraws.clear();
        watch = nullptr;
        sleeps = 0;
        eventPasses = 0;
    }

    int ShowMessageBox(const MessageBoxSettings& settings, const std::function<void()>&) override
    {
        int style = (settings.withCancel ? OkCancel : OkOnly) | (settings.information ? Information : 0);
        boxes.push_back({now, settings.title, settings.text, style});
        return answer ? answer(boxes.back()) : Ok;
    }

    void DismissMessageBox() override {}

    // Scripted input that has fallen due, in the order of its moments, with
    // the timer ticks due before each; then what Qt has pending.
    void ProcessEvents() override
    {
        ++eventPasses;
        for (;;) {
            auto next = std::min_element(inputs.begin(), inputs.end(), [](const auto& a, const auto& b) {
                return a.at != b.at ? a.at < b.at : a.order < b.order;
            });
            if (next == inputs.end() || next->at > now)
                break;
            ScheduledInput due = *next;
            inputs.erase(next);
            RunTimersDueBy(due.at - 1);
            Deliver(due);
        }
        QtBackend::ProcessEvents();
    }

    void Sleep(int milliseconds) override
    {
        ++sleeps;
        now += milliseconds;
    }

    std::int64_t Now() override { return now; }
    std::uint64_t ClockSeed() override { return std::uint64_t(now); }

    float Draw() override
    {
        if (forcedDraws.empty())
            return Backend::Draw();
        float value = forcedDraws.front();
        forcedDraws.pop_front();
        return value;
    }

    void EventsProcessed() override
    {
        if (watch)
            watch();
    }
};

std::unique_ptr<QtBackend> qt;
std::unique_ptr<SimulatedBackend> simulated;

SimulatedBackend& Simulated()
{
    if (!simulated)
        simulated = std::make_unique<SimulatedBackend>();
    return *simulated;
}

}  // namespace

void UseQt()
{
    if (!qt)
        qt = std::make_unique<QtBackend>();
    SetBackend(*qt);
}

void Start(std::int64_t epoch)
{
    Simulated().Reset(epoch);
    SetBackend(Simulated());
}

void Stop()
{
    Simulated().Reset(0);
    UseQt();
}

std::int64_t Now()
{
    return Simulated().now;
}

void PressAt(std::int64_t at, Form& form, int button)
{
    Simulated().inputs.push_back({at, Simulated().nextOrder++, ScheduledInput::Press, &form, button});
}

void ReleaseAt(std::int64_t at, Form& form, int button)
{
    Simulated().inputs.push_back({at, Simulated().nextOrder++, ScheduledInput::Release, &form, button});
}

void CloseAt(std::int64_t at, Form& form)
{
    Simulated().inputs.push_back({at, Simulated().nextOrder++, ScheduledInput::Close, &form, 0});
}

void AnswerMessageBoxes(std::function<int(const MessageBoxShown&)> answer)
{
    Simulated().answer = std::move(answer);
}

const std::vector<MessageBoxShown>& MessageBoxes()
{
    return Simulated().boxes;
}

void ForceDraws(std::vector<float> values)
{
    Simulated().forcedDraws.assign(values.begin(), values.end());
}

void WatchEvents(std::function<void()> watch)
{
    Simulated().watch = std::move(watch);
}

std::int64_t Sleeps()
{
    return Simulated().sleeps;
}

std::int64_t EventPasses()
{
    return Simulated().eventPasses;
}

Snapshot Render(Form& form)
{
    Snapshot snapshot;
    QtWindow* widget = WindowOf(form);
    if (!widget)
        return snapshot;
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
    return RunUntilEnd(scene) ? 0 : -1;
}

}  // namespace Toolkit::Simulation
