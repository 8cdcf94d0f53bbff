#pragma once

// What the page's libraries (page_*.js) give the backend: the page's
// windows, canvases, boxes and input. Windows and pictures are known by the
// page's numbers; colours go as 0xRRGGBB; texts as UTF-8.

extern "C" {

int page_make_window(int border, const char* caption, int clientWidth, int clientHeight);
void page_remove_window(int window);
// The frame's widths around the client area, in CSS pixels: left, top,
// right, bottom.
void page_frame(int window, int* margins);
void page_move_window(int window, int left, int top);
void page_show_window(int window, int shown);
void page_set_caption(int window, const char* caption);
void page_set_icon(int window, int picture);
void page_set_client_size(int window, int width, int height);
// What the canvas says to a screen reader.
void page_set_text(int window, const char* text);

// The next of the page's queued events: kind, window and two values; 0
// when there is none.
int page_next_event(int* event);
// Lets the browser run what it has queued (input, rendering), then returns.
void page_yield();
// Returns after the browser's timeout of milliseconds.
void page_sleep(int milliseconds);
int page_screen_width();
int page_screen_height();

void page_add_picture(int picture, int width, int height, const unsigned char* rgba);
void page_paint_begin(int window, int left, int top, int width, int height);
void page_paint_end(int window);
void page_fill_rect(int window, int left, int top, int width, int height, int colour);
void page_picture(int window, int picture, int fromX, int fromY, int width, int height, int x, int y);
void page_text(int window, const char* text, const char* font, int x, int y, int colour);
// A window's drawing waits for the game's next wait, or the end of the
// browser's second turn; this draws it now.
void page_draw_pending();
int page_text_width(const char* text, const char* font);

// A canvas of no window, black at first, with pixels scale by scale to each
// of the game's; page_read_buffer copies its RGBA out, row after row.
int page_make_buffer(int width, int height, int scale);
void page_remove_buffer(int buffer);
void page_read_buffer(int buffer, unsigned char* rgba);

void page_box_open(const char* title, const char* text, int information, int withCancel);
// 0 while the box is open, then 1 for OK and 2 for Cancel.
int page_box_answer();
void page_box_close();

// Every window is gone: the page says so and offers to start again.
void page_ended();
}
