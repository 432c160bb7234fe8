// What the window end-to-end test does to a window that a desktop would do:
//
//   x_window_tool grab WINDOW FILE.ppm   the window's pixels as a PPM file
//   x_window_tool close WINDOW           the close button (WM_DELETE_WINDOW)
//
// WINDOW is the X window id (decimal or 0x hexadecimal); the display is
// the one DISPLAY names. Exit status 0 when done, 1 otherwise.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int grab(Display* display, Window window, const char* path) {
    XWindowAttributes attrs{};
    if (XGetWindowAttributes(display, window, &attrs) == 0) return 1;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attrs.width),
                              static_cast<unsigned>(attrs.height), AllPlanes, ZPixmap);
    if (image == nullptr) return 1;
    const std::string tmp = std::string(path) + ".part";
    FILE* out = std::fopen(tmp.c_str(), "wb");
    if (out == nullptr) {
        XDestroyImage(image);
        return 1;
    }
    std::fprintf(out, "P6\n%d %d\n255\n", attrs.width, attrs.height);
    for (int y = 0; y < attrs.height; ++y) {
        for (int x = 0; x < attrs.width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            const unsigned char rgb[3] = {static_cast<unsigned char>((p & image->red_mask) >> 16),
                                          static_cast<unsigned char>((p & image->green_mask) >> 8),
                                          static_cast<unsigned char>(p & image->blue_mask)};
            std::fwrite(rgb, 1, 3, out);
        }
    }
    XDestroyImage(image);
    const bool written = std::fclose(out) == 0;
    return written && std::rename(tmp.c_str(), path) == 0 ? 0 : 1;
}

int close(Display* display, Window window) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    if (XSendEvent(display, window, False, NoEventMask, &e) == 0) return 1;
    XSync(display, False);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s grab WINDOW FILE.ppm | close WINDOW\n", argv[0]);
        return 1;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "%s: cannot open the display\n", argv[0]);
        return 1;
    }
    const auto window = static_cast<Window>(std::strtoul(argv[2], nullptr, 0));
    int status = 1;
    if (std::strcmp(argv[1], "grab") == 0 && argc == 4) status = grab(display, window, argv[3]);
    if (std::strcmp(argv[1], "close") == 0) status = close(display, window);
    XCloseDisplay(display);
    return status;
}
