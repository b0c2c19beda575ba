/* Sets WM_STATE on the top-level windows of a test display as they are mapped and unmapped, as a window manager
 * would. The displays have no window manager; Wine then waited 2 s each time it hid a window it had given to
 * one, for a state nobody set. Runs until the display goes: tools/env.sh starts it beside each Xvfb. */
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <stdio.h>
static void set_state(Display* d, Atom a, Window w, long state)
{
    long data[2] = {state, None};
    XChangeProperty(d, w, a, a, 32, PropModeReplace, (unsigned char*)data, 2);
}
static int ignore_error(Display* d, XErrorEvent* e)
{
    (void)d;
    (void)e;
    return 0; /* a window may be gone before its state is set */
}
int main(void)
{
    XSetErrorHandler(ignore_error);
    Display* d = XOpenDisplay(NULL);
    if (!d) return 1;
    Atom a = XInternAtom(d, "WM_STATE", False);
    Window root = DefaultRootWindow(d);
    XSelectInput(d, root, SubstructureNotifyMask);
    for (;;)
    {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == MapNotify && e.xmap.event == root && !e.xmap.override_redirect)
            set_state(d, a, e.xmap.window, NormalState);
        else if (e.type == UnmapNotify && e.xunmap.event == root)
            set_state(d, a, e.xunmap.window, WithdrawnState);
        XFlush(d);
    }
}
