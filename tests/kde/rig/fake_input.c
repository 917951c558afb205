/* Drives KWin's fake-input protocol from lines on stdin:
 *   abs X Y       move the pointer to X, Y (logical pixels)
 *   rel DX DY     move it by DX, DY
 *   key CODE 1|0  press or release an evdev key (56 is the left Alt)
 *   sleep MS      wait
 *   sync          wait until KWin has taken everything sent, then print "ok"
 */
#include "fake-input-client-protocol.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <wayland-client.h>

/* Set by global() during main's first roundtrip; it stays NULL when the compositor does not
   announce the interface. */
static struct org_kde_kwin_fake_input* fake;

/* Called once for each object the compositor announces; all but the fake input are passed over.
   Binding above the announced version is a protocol error, so an offer of 2 binds 2, while an
   offer of 6 binds 4. */
static void global(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                   uint32_t version) {
    (void)data;
    if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0) {
        fake = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface,
                                version < 4 ? version : 4);
    }
}

/* Has nothing to do, but libwayland aborts on an event whose listener entry is NULL. */
static void global_remove(void* data, struct wl_registry* registry, uint32_t name) {
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener listener = {global, global_remove};

int main(void) {
    struct wl_display* display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "fake_input: no Wayland display\n");
        return 1;
    }
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, NULL);
    /* The announcements are dispatched in here, so fake can't be tested any earlier. */
    wl_display_roundtrip(display);
    if (!fake) {
        fprintf(stderr, "fake_input: the compositor offers no fake input\n");
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(fake, "quillmere-test", "end-to-end tests");
    wl_display_roundtrip(display);
    char line[128];
    /* Into a pipe, stdout would be fully buffered, and a script waiting for "ok" would not see it. */
    setvbuf(stdout, NULL, _IOLBF, 0);
    while (fgets(line, sizeof line, stdin)) {
        double a = 0, b = 0;
        unsigned code = 0, state = 0;
        /* sscanf counts the values it converted, so a line with a number missing, such as "abs
           10", matches no branch and ends at the error below. */
        if (sscanf(line, "abs %lf %lf", &a, &b) == 2) {
            org_kde_kwin_fake_input_pointer_motion_absolute(fake, wl_fixed_from_double(a),
                                                            wl_fixed_from_double(b));
        } else if (sscanf(line, "rel %lf %lf", &a, &b) == 2) {
            org_kde_kwin_fake_input_pointer_motion(fake, wl_fixed_from_double(a),
                                                   wl_fixed_from_double(b));
        } else if (sscanf(line, "key %u %u", &code, &state) == 2) {
            org_kde_kwin_fake_input_keyboard_key(fake, code, state);
        } else if (sscanf(line, "sleep %lf", &a) == 1) {
            wl_display_flush(display);
            /* Splits milliseconds into seconds and nanoseconds: 1500 gives 1 s and 500 * 1e6 =
               500000000 ns. */
            struct timespec t = {(time_t)(a / 1000), (long)((a - 1000 * (long)(a / 1000)) * 1e6)};
            nanosleep(&t, NULL);
        } else if (strncmp(line, "sync", 4) == 0) {
            /* Returns once the compositor has handled every request sent before it, which is what
               "ok" promises. */
            wl_display_roundtrip(display);
            printf("ok\n");
        } else {
            /* A blank line ends up here too, and ends the program. */
            fprintf(stderr, "fake_input: not understood: %s", line);
            return 2;
        }
        wl_display_flush(display);
    }
    /* Waits for the last requests to be handled before the connection closes. */
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
