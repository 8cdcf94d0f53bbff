// Prints what a window shows, for the end-to-end scripts to compare:
//   window_picture WINDOW-ID [LEFT TOP WIDTH HEIGHT]
//     ->  "WIDTHxHEIGHT ink PIXELS black PIXELS picture HASH colours COUNT dark PIXELS"
// where ink counts the pixels that are not white, black those that are
// black (a crashed cab's wall), and the hash is over every pixel, so two
// equal lines mean the same picture; colours counts the distinct pixels
// (one for a window nothing was drawn in) and dark the pixels of text (each
// channel below a third). With a rectangle, only
// that part of the window is read: a window of the game as a compositor
// shows it, read off the screen the compositor draws on.
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 6) {
        std::fprintf(stderr, "usage: window_picture WINDOW-ID [LEFT TOP WIDTH HEIGHT]\n");
        return 2;
    }
    auto window = xcb_window_t(std::strtoul(argv[1], nullptr, 0));
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "window_picture: no X display\n");
        return 1;
    }
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    if (!geometry) {
        std::fprintf(stderr, "window_picture: no window %s\n", argv[1]);
        return 1;
    }
    int left = 0, top = 0, width = geometry->width, height = geometry->height;
    if (argc == 6) {
        left = std::atoi(argv[2]);
        top = std::atoi(argv[3]);
        width = std::atoi(argv[4]);
        height = std::atoi(argv[5]);
    }
    xcb_get_image_reply_t* image = width <= 0 || height <= 0 ? nullptr : xcb_get_image_reply(
        connection,
        xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, std::int16_t(left), std::int16_t(top),
                      std::uint16_t(width), std::uint16_t(height), ~0u),
        nullptr);
    if (!image || image->depth != 24 || xcb_get_image_data_length(image) != width * height * 4) {
        std::fprintf(stderr, "window_picture: cannot read window %s as 24-bit pixels\n", argv[1]);
        return 1;
    }
    const std::uint8_t* data = xcb_get_image_data(image);
    std::uint64_t hash = 14695981039346656037u;
    long ink = 0, black = 0, dark = 0;
    std::set<std::uint32_t> colours;
    for (int i = 0; i < xcb_get_image_data_length(image); i += 4) {
        std::uint32_t pixel = std::uint32_t(data[i]) | std::uint32_t(data[i + 1]) << 8 | std::uint32_t(data[i + 2]) << 16;
        if (pixel != 0xffffff)
            ++ink;
        if (pixel == 0)
            ++black;
        if (data[i] < 0x55 && data[i + 1] < 0x55 && data[i + 2] < 0x55)
            ++dark;
        colours.insert(pixel);
        hash = (hash ^ pixel) * 1099511628211u;
    }
    std::printf("%dx%d ink %ld black %ld picture %016llx colours %zu dark %ld\n", width, height, ink, black,
                static_cast<unsigned long long>(hash), colours.size(), dark);
    std::free(image);
    std::free(geometry);
    xcb_disconnect(connection);
    return 0;
}
