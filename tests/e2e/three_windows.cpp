// The three windows brought up as the opening brings them up, then kept alive
// in wait slices until the player closes one. On the way out it prints what
// the brake window built up, for the script to read; on Qt and Windows also
// how long the left button was held as the game handled it, its press and
// release as the X server or Windows timed them, and the longest the game
// went without processing its events meanwhile, which is what a timer
// starved by a busy machine misses.
#include "windows/brake_window.h"
#include "windows/cab_window.h"
#include "scenes/pacing.h"
#include "ride/ride_state.h"
#include "windows/speech_balloon.h"
#include "toolkit/test_seam.h"
#include "toolkit/toolkit.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#ifdef QT_CORE_LIB
#include <QCoreApplication>
#include <QMouseEvent>
#elif defined(_WIN32)
#include <windows.h>
#endif

namespace {

std::int64_t Now()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The moment each event processing ended.
class Passes final : public Toolkit::TestSeam::Hooks {
public:
    void EventsProcessed() override { moments.push_back(Now()); }
    bool Draw(float&) override { return false; }
    // The longest stretch of [from, to] with no event processing in it.
    std::int64_t LongestGap(std::int64_t from, std::int64_t to) const
    {
        std::int64_t last = from, longest = 0;
        for (std::int64_t moment : moments)
            if (moment > from && moment < to) {
                longest = std::max(longest, moment - last);
                last = moment;
            }
        return std::max(longest, to - last);
    }
    std::vector<std::int64_t> moments;
};

Passes passes;

// The first press of the left button and the last release, as handled and
// as the system stamped them.
struct Hold {
    void Heard(bool down, std::uint64_t stamp)
    {
        if (down && pressed < 0) {
            pressed = Now();
            pressStamp = stamp;
        } else if (!down && pressed >= 0) {
            released = Now();
            releaseStamp = stamp;
        }
    }
    std::int64_t pressed = -1, released = -1;
    std::uint64_t pressStamp = 0, releaseStamp = 0;
};

Hold hold;

#ifdef QT_CORE_LIB
class Presses final : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton)
                hold.Heard(event->type() == QEvent::MouseButtonPress, mouse->timestamp());
        }
        return false;
    }
};

Presses presses;
#elif defined(_WIN32)
// Each message as the game takes it from its queue.
LRESULT CALLBACK Taken(int code, WPARAM removing, LPARAM message)
{
    const auto* msg = reinterpret_cast<const MSG*>(message);
    if (code == HC_ACTION && removing == PM_REMOVE && (msg->message == WM_LBUTTONDOWN || msg->message == WM_LBUTTONUP))
        hold.Heard(msg->message == WM_LBUTTONDOWN, msg->time);
    return CallNextHookEx(nullptr, code, removing, message);
}
#endif

void BringUpTheWindows()
{
    using namespace Zumora;
#ifdef QT_CORE_LIB
    QCoreApplication::instance()->installEventFilter(&presses);
#elif defined(_WIN32)
    SetWindowsHookExW(WH_GETMESSAGE, Taken, nullptr, GetCurrentThreadId());
#endif
    Toolkit::TestSeam::SetHooks(&passes);
    Form1.Show();
    Toolkit::Load(Form3);
    Form2.Show();
    Form3.Show();
    for (;;)
        Pause(1);
}

}  // namespace

int main(int argc, char** argv)
{
    int status = Toolkit::Run(argc > 0 ? argv[0] : nullptr, BringUpTheWindows);
    int arm = -1;
    for (int i = 0; i < 4; ++i)
        if (Zumora::Form3.Line1(i).Visible())
            arm = i;
    std::printf("brake %.9g crankPhase %d arm %d", double(Zumora::rideState.brake), Zumora::Form3.crankPhase, arm);
    if (hold.released >= 0)
        std::printf(" held %lld stamped %lld gap %lld", static_cast<long long>(hold.released - hold.pressed),
                    static_cast<long long>(hold.releaseStamp - hold.pressStamp),
                    static_cast<long long>(passes.LongestGap(hold.pressed, hold.released)));
    std::printf("\n");
    return status;
}
