// The forms' timers, due by the backend's clock: the earliest first, and
// one that is overdue fires once an event processing.

#include "toolkit/core.h"
#include "toolkit/form.h"

#include <algorithm>

namespace Toolkit {

namespace {

// The forms whose timer already fired in this event processing: like a real
// timer, an overdue one fires once, not once for every interval missed.
std::vector<const Form*> ticked;

}  // namespace

void Timer::SetInterval(int milliseconds)
{
    interval = milliseconds;
    Schedule();
}

void Timer::SetEnabled(bool value)
{
    enabled = value;
    Schedule();
}

void Timer::Schedule()
{
    if (form.Loaded())
        nextTick = CurrentBackend().Now() + interval;
}

void Timers::BeginPass()
{
    ticked.clear();
}

void Timers::Start(Form& form)
{
    form.Timer1.Schedule();
}

void Timers::RescheduleAll()
{
    for (Form* form : Windows::Loaded())
        form->Timer1.Schedule();
}

bool Timers::Running(const Form& form)
{
    return form.Loaded() && form.Timer1.Enabled() && form.Timer1.Interval() > 0;
}

void Timers::RunDueBy(std::int64_t moment)
{
    // The loaded forms are searched anew each round, as a handler may change them or their timers.
    for (;;) {
        Form* due = nullptr;
        for (Form* form : Windows::Loaded()) {
            if (Running(*form) && form->Timer1.nextTick <= moment &&
                std::find(ticked.begin(), ticked.end(), form) == ticked.end() &&
                (!due || form->Timer1.nextTick < due->Timer1.nextTick))
                due = form;
        }
        if (!due || Ending())
            return;
        ticked.push_back(due);
        Toolkit::Timer& timer = due->Timer1;
        // Set before the handler runs, so that a Schedule from inside it has the last word. With
        // interval 100, a tick due at 1000 but run at 1350 goes to 1450; run at 1050, it keeps to
        // 1100.
        timer.nextTick += timer.interval;
        std::int64_t now = CurrentBackend().Now();
        if (timer.nextTick <= now)
            timer.nextTick = now + timer.interval;
        Dispatch([due] { due->Timer(); });
    }
}

}  // namespace Toolkit
