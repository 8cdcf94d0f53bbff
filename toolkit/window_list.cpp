// The list of loaded windows: painting what each has to paint again,
// destroying those closed, placing a window again by its real frame.

#include "toolkit/core.h"
#include "toolkit/form.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace Toolkit {

namespace {

std::vector<Form*> loaded;
// A window the player closed, and the native window it had then: the form
// may have been loaded anew before the closed one goes.
std::vector<std::pair<Form*, NativeWindow*>> closed;
// The forms with something to paint.
std::vector<Form*> dirty;

}  // namespace

std::vector<Form*>& Windows::Loaded()
{
    return loaded;
}

void Windows::Closed(Form& form)
{
    closed.emplace_back(&form, form.window.get());
}

void Windows::Destroy(Form& form)
{
    loaded.erase(std::remove(loaded.begin(), loaded.end(), &form), loaded.end());
    dirty.erase(std::remove(dirty.begin(), dirty.end(), &form), dirty.end());
    form.dirty.Clear();
    std::unique_ptr<NativeWindow> window = std::move(form.window);
    window.reset();
}

void Windows::Dirtied(Form& form)
{
    dirty.push_back(&form);
}

// A paint runs no handler of the game, so no window goes meanwhile.
void Windows::PaintDirty()
{
    for (std::size_t n = 0; n < dirty.size(); ++n)
        dirty[n]->PaintDirty();
    dirty.clear();
}

void Windows::DestroyClosed()
{
    std::vector<std::pair<Form*, NativeWindow*>> going;
    going.swap(closed);
    for (auto [form, window] : going)
        if (form->window.get() == window)
            Destroy(*form);
}

// By their Load, which places a window, unless the player has moved them
// since: the player's place stands.
void Windows::PlaceAgain(Form& form)
{
    auto at = std::find(loaded.begin(), loaded.end(), &form);
    std::vector<Form*> following(at, loaded.end());
    for (Form* each : following)
        if (each->Loaded() && !each->movedByPlayer)
            Dispatch([&] { each->Load(); });
}

void DestroyAllWindows()
{
    CurrentBackend().DismissMessageBox();
    closed.clear();
    while (!loaded.empty())
        Windows::Destroy(*loaded.back());
}

}  // namespace Toolkit
