#pragma once

// The game's screen as one window of its own, for desktops that put windows
// where they choose rather than where they are asked (weston, sway, tiling
// window managers): the game's windows stand in it where the game places
// them, each in a frame the game draws (qt_stage_frame.h), as the browser
// edition's stand on its page. Its client area is then the game's screen.

#include <QBackingStore>
#include <QTimer>
#include <QWindow>

#include <vector>

namespace Toolkit {

class QtStageFrame;

class QtStage final : public QWindow {
public:
    // Null until the stage opens, and on a desktop that places windows as
    // asked it never does.
    static QtStage* Current();
    // Opens it, once. The game's windows move onto it as it first shows,
    // and the game places them again on it.
    static void Open();

    // Once it has shown: its client area is the game's screen from then on.
    bool Ready() const { return ready; }
    // The frame hidden, a bar for it at the foot of the stage beside any
    // others; a click on the bar brings it back.
    void Minimise(QtStageFrame& frame);
    // Its bar gone, if it has one: it is back, hidden or gone.
    void Forget(QtStageFrame& frame);

protected:
    void exposeEvent(QExposeEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QtStage();
    void TakeWindows();
    void PaintBackground();
    void PlaceBars();

    QBackingStore store;
    // From its first show until its size has held still.
    QTimer settling;
    bool ready = false;
    class Bar;
    std::vector<Bar*> bars;
};

}  // namespace Toolkit
