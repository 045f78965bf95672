/* Notes when the next top-level window is mapped, as an X client that listens on the root
 * window, on CLOCK_MONOTONIC in nanoseconds:
 *
 *   mapwatch REPORT KEY [SECONDS]   appends "watching NS" to REPORT once it listens, then
 *                                   "KEY NS" when a window that is not override-redirect
 *                                   is mapped on the root (with a window manager, the
 *                                   frame around a new window), and prints that window's
 *                                   id; exits 1 if none is mapped within SECONDS (10)
 */
#define _GNU_SOURCE
#include "../launch/report.h"

#include <poll.h>
#include <xcb/xcb.h>

int main(int argc, char** argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: mapwatch REPORT KEY [SECONDS]\n");
        return 2;
    }
    const long long deadline = now() + (argc > 3 ? atoll(argv[3]) : 10) * 1000000000LL;
    xcb_connection_t* c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c)) {
        fprintf(stderr, "mapwatch: no X display\n");
        return 2;
    }
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    /* The round trip makes sure the server delivers from here on. */
    free(xcb_request_check(c, xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &mask)));
    append(argv[1], "watching", now());
    struct pollfd fd = {xcb_get_file_descriptor(c), POLLIN, 0};
    for (;;) {
        xcb_generic_event_t* event;
        while ((event = xcb_poll_for_event(c))) {
            const long long at = now();
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                const xcb_map_notify_event_t* map = (const xcb_map_notify_event_t*)event;
                if (map->event == root && !map->override_redirect) {
                    append(argv[1], argv[2], at);
                    printf("%u\n", map->window);
                    return 0;
                }
            }
            free(event);
        }
        if (xcb_connection_has_error(c))
            return 2;
        const long long left = deadline - now();
        if (left <= 0 || poll(&fd, 1, (int)(left / 1000000) + 1) < 0)
            return 1;
    }
}
