// The autostart entry: any text read as the login item reads it, and the
// entry written for a program read back, by Quillmere and by GLib (which
// starts autostart entries on GNOME and most other desktops), to the same
// program and the same switch.
#include "FuzzTarget.h"
#include "platform/linux/DesktopEntry.h"
#include "platform/linux/XdgAutostartLoginItem.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <glib.h>
#include <string>

using quillmere::fuzz::check;
namespace entry = quillmere::desktop::DesktopEntry;

namespace {

// The program GLib would start and whether it would start it at all.
void checkGLibReading(const std::string& text, const std::string& path) {
    GKeyFile* file = g_key_file_new();
    GError* error = nullptr;
    const bool loaded =
        g_key_file_load_from_data(file, text.data(), text.size(), G_KEY_FILE_NONE, &error) != FALSE;
    g_clear_error(&error);
    check(loaded, "GLib reads the entry");
    gchar* tryExec = g_key_file_get_string(file, "Desktop Entry", "TryExec", nullptr);
    check(tryExec != nullptr && path == tryExec, "GLib reads TryExec as the program");
    g_free(tryExec);
    gchar* exec = g_key_file_get_string(file, "Desktop Entry", "Exec", nullptr);
    check(exec != nullptr, "GLib reads Exec");
    // GLib turns %% into % and then splits the line as a shell would.
    std::string expanded;
    for (const char* c = exec; *c != '\0'; ++c) {
        expanded += *c;
        if (*c == '%' && c[1] == '%') {
            ++c;
        }
    }
    g_free(exec);
    gint argc = 0;
    gchar** argv = nullptr;
    const bool split = g_shell_parse_argv(expanded.c_str(), &argc, &argv, nullptr) != FALSE;
    check(split && argc == 1 && path == argv[0], "GLib's Exec is the program alone");
    g_strfreev(argv);
    check(g_key_file_get_boolean(file, "Desktop Entry", "X-GNOME-Autostart-enabled", nullptr) !=
                  FALSE &&
              g_key_file_get_boolean(file, "Desktop Entry", "Hidden", nullptr) == FALSE,
          "GLib sees the entry switched on");
    g_key_file_free(file);
}

} // namespace

int fuzzOne(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string text = input.ConsumeRandomLengthString(4096);
    const std::string path = input.ConsumeRandomLengthString(512);

    // Whatever is in the file: read without a fault.
    const auto read = quillmere::desktop::readAutostartEntry(text);
    static_cast<void>(read);
    check(entry::unescapeString(entry::escapeString(text)) == text, "string escapes round trip");
    const auto arguments = entry::splitExec(entry::quoteExecArgument(text));
    check(text.find('\0') != std::string::npos ||
              (arguments && arguments->size() == 1 && arguments->front() == text),
          "a quoted argument splits back to itself");

    if (path.empty() || path.front() != '/' || quillmere::desktop::unstartablePath(path)) {
        return 0;
    }
    const std::string written = quillmere::desktop::autostartEntryText(path);
    const auto back = quillmere::desktop::readAutostartEntry(written);
    check(back.program == path && !back.switchedOff,
          "the entry reads back to the program, switched on");
    checkGLibReading(written, path);
    return 0;
}
