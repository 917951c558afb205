// Prints the colour of one pixel of the X screen as RRGGBB: what the user
// sees there, whichever window draws it.
//   usage: x11-pixel X Y
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: x11-pixel X Y\n", stderr);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fputs("x11-pixel: cannot open the display\n", stderr);
        return 1;
    }
    const int x = std::atoi(argv[1]);
    const int y = std::atoi(argv[2]);
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) {
        std::fputs("x11-pixel: the pixel is off the screen\n", stderr);
        XCloseDisplay(display);
        return 1;
    }
    const unsigned long pixel = XGetPixel(image, 0, 0);
    std::printf("%06lx\n", pixel & 0xffffffUL);
    XDestroyImage(image);
    XCloseDisplay(display);
    return 0;
}
