/*
 * Keeps a desktop entry in the user's autostart directory so that the program starts at login, and
 * reads it back to tell its state. Registering checks the path, creates the directory, and puts a
 * finished file in place by renaming; status() parses whatever entry is there, which a desktop may
 * have edited since. Both sides share unstartablePath(), so a path that registering refuses is
 * also reported as not found when read. An empty entry path means that no directory is known, and
 * each operation tests for it first.
 */
#include "XdgAutostartLoginItem.h"

#include "DesktopEntry.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace quillmere::desktop {
namespace {

constexpr const char* entryName = "quillmere.desktop";

std::string errorText(std::string_view what, int error) {
    return std::string(what) + ": " + std::strerror(error);
}

bool isAbsolute(std::string_view path) {
    return !path.empty() && path.front() == '/';
}

// A name with a slash is tested as a path; a bare name is looked for in PATH, or in a short
// default list when PATH is unset. Empty PATH elements are skipped, not taken as the current
// directory.
bool isExecutable(const std::string& program) {
    if (program.find('/') != std::string::npos) {
        return access(program.c_str(), X_OK) == 0;
    }
    const char* path = std::getenv("PATH");
    std::string_view directories = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        const auto colon = directories.find(':');
        const std::string directory(directories.substr(0, colon));
        if (!directory.empty() && access((directory + "/" + program).c_str(), X_OK) == 0) {
            return true;
        }
        if (colon == std::string_view::npos) {
            return false;
        }
        directories.remove_prefix(colon + 1);
    }
}

// A missing key is not false, so an entry without the desktop's own switch counts as on.
bool isFalse(const std::map<std::string, std::string>& keys, const std::string& key) {
    const auto it = keys.find(key);
    return it != keys.end() && it->second == "false";
}

bool isTrue(const std::map<std::string, std::string>& keys, const std::string& key) {
    const auto it = keys.find(key);
    return it != keys.end() && it->second == "true";
}

// mkdir -p, new directories private to the user as the XDG layout asks.
int makeDirectories(const std::string& directory) {
    // Creates each prefix in turn: "/home/u/.config" gives "/home", "/home/u", then the whole
    // path, when find() returns npos and ends the loop. The search starts past the leading slash,
    // so "/" itself is not attempted.
    for (std::size_t slash = 1; slash != std::string::npos;) {
        slash = directory.find('/', slash + 1);
        const std::string prefix = directory.substr(0, slash);
        if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
            return errno;
        }
    }
    // EEXIST also comes back for a plain file of that name, so the end result is checked. stat()
    // follows links, so a link to a directory is accepted.
    struct stat info {};
    if (stat(directory.c_str(), &info) != 0) {
        return errno;
    }
    return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

} // namespace

// Entries are UTF-8 text without control characters, and GLib (which
// starts autostart entries on GNOME and others) looks the program up before
// it turns "%%" back into "%", so it never finds one whose path holds a "%".
std::optional<std::string> unstartablePath(const std::string& path) {
    if (!DesktopEntry::isValidUtf8(path)) {
        return "Quillmere cannot start at login from where it is installed: the path of its "
               "program is not valid UTF-8, which a desktop entry cannot hold";
    }
    // Without the cast, bytes of non-ASCII letters would be negative where char is signed and
    // would count as control characters.
    if (std::ranges::any_of(
            path, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == '\x7f'; })) {
        return "Quillmere cannot start at login from where it is installed: the path of its "
               "program holds a control character, which a desktop entry cannot hold";
    }
    // Tested last because this message quotes the path, which by now is known to be valid text
    // without control characters.
    if (path.find('%') != std::string::npos) {
        return "Quillmere cannot start at login from " + path +
               ": desktops cannot start a program whose path holds a \"%\"";
    }
    return std::nullopt;
}

AutostartEntry readAutostartEntry(std::string_view text) {
    const auto keys = DesktopEntry::readGroup(text);
    AutostartEntry entry;
    // TryExec wins because it holds the bare path, while Exec is a command line that must be
    // unescaped and then split to get its first word. When TryExec is present, Exec is not
    // consulted, even if TryExec is empty.
    if (const auto tryExec = keys.find("TryExec"); tryExec != keys.end()) {
        entry.program = DesktopEntry::unescapeString(tryExec->second);
    } else if (const auto exec = keys.find("Exec"); exec != keys.end()) {
        const auto arguments = DesktopEntry::splitExec(DesktopEntry::unescapeString(exec->second));
        if (arguments && !arguments->empty()) {
            entry.program = arguments->front();
        }
    }
    entry.switchedOff = isTrue(keys, "Hidden") || isFalse(keys, "X-GNOME-Autostart-enabled") ||
                        isFalse(keys, "X-MATE-Autostart-enabled");
    return entry;
}

// Exec gets two layers, argument quoting inside and string escaping outside, and
// readAutostartEntry() undoes them in the reverse order. TryExec is no command line, so it is only
// escaped.
std::string autostartEntryText(const std::string& executablePath) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Quillmere\n"
           "Comment=Keeps the dock on the display you choose\n"
           "Exec=" +
           DesktopEntry::escapeString(DesktopEntry::quoteExecArgument(executablePath)) +
           "\n"
           "TryExec=" +
           DesktopEntry::escapeString(executablePath) +
           "\n"
           "Icon=quillmere\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

std::string runningExecutablePath() {
    std::array<char, 4096> path{};
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    // readlink() cuts a long path silently and adds no terminator, so a completely filled buffer
    // is treated as cut: 4095 bytes is the longest path returned.
    if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) {
        return {};
    }
    return std::string(path.data(), static_cast<std::size_t>(length));
}

std::string defaultAutostartDirectory() {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is passed over as if it were unset, and HOME is tried next.
    if (configHome != nullptr && isAbsolute(configHome)) {
        return std::string(configHome) + "/autostart";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && isAbsolute(home)) {
        return std::string(home) + "/.config/autostart";
    }
    return {};
}

XdgAutostartLoginItem::XdgAutostartLoginItem(std::string executablePath)
    : XdgAutostartLoginItem(std::move(executablePath), defaultAutostartDirectory()) {}

// entryPath_ is built from directory_, so directory_ must stay declared before it in the class.
XdgAutostartLoginItem::XdgAutostartLoginItem(std::string executablePath,
                                             std::string autostartDirectory)
    : executablePath_(std::move(executablePath)), directory_(std::move(autostartDirectory)),
      entryPath_(directory_.empty() ? std::string() : directory_ + "/" + entryName) {}

platform::LoginItemStatus XdgAutostartLoginItem::status() const {
    if (entryPath_.empty()) {
        return platform::LoginItemStatus::notRegistered;
    }
    std::ifstream file(entryPath_, std::ios::binary);
    if (!file) {
        return platform::LoginItemStatus::notRegistered;
    }
    std::stringstream text;
    text << file.rdbuf();
    const AutostartEntry entry = readAutostartEntry(text.str());
    // Tested before the switch: an entry that is both switched off and without its program is
    // notFound, since approving it would start nothing.
    if (entry.program.empty() || unstartablePath(entry.program) || !isExecutable(entry.program)) {
        return platform::LoginItemStatus::notFound;
    }
    return entry.switchedOff ? platform::LoginItemStatus::requiresApproval
                             : platform::LoginItemStatus::enabled;
}

std::optional<std::string> XdgAutostartLoginItem::registerItem() {
    if (entryPath_.empty()) {
        return "no autostart directory: neither XDG_CONFIG_HOME nor HOME is set";
    }
    // This also turns away the empty path that runningExecutablePath() gives when it fails.
    if (!isAbsolute(executablePath_)) {
        return "the program's path is not absolute: " + executablePath_;
    }
    if (auto refusal = unstartablePath(executablePath_)) {
        return refusal;
    }
    if (const int error = makeDirectories(directory_); error != 0) {
        return errorText("cannot create " + directory_, error);
    }
    const std::string content = autostartEntryText(executablePath_);

    // Written aside and renamed into place, so a reader never sees half an entry.
    std::string temporary = directory_ + "/." + entryName + ".XXXXXX";
    // mkstemp() replaces the X's in the string itself, so temporary holds the real name for the
    // later rename and unlink. The file lies in the target directory because rename() cannot cross
    // file systems.
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        return errorText("cannot write in " + directory_, errno);
    }
    std::size_t written = 0;
    int error = 0;
    // write() may take only part of the data, so the loop goes on from what was written; an
    // interrupted call is simply repeated.
    while (written < content.size()) {
        const ssize_t n = write(fd, content.data() + written, content.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = errno;
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    // mkstemp() makes the file private to the user; 0644 gives it the usual mode of an entry. The
    // data is flushed before the rename, so a crash is less likely to leave the final name on an
    // empty file.
    if (error == 0 && (fchmod(fd, 0644) != 0 || fsync(fd) != 0)) {
        error = errno;
    }
    // The descriptor is closed even after a failure, but the first error is the one kept for the
    // message.
    if (close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && rename(temporary.c_str(), entryPath_.c_str()) != 0) {
        error = errno;
    }
    // An entry that was there before is untouched by a failure up to here; only the temporary file
    // is removed. The saved error is reported because unlink() may change errno.
    if (error != 0) {
        unlink(temporary.c_str());
        return errorText("cannot write " + entryPath_, error);
    }
    return std::nullopt;
}

std::optional<std::string> XdgAutostartLoginItem::unregisterItem() {
    // An entry already gone counts as removed, so calling this twice succeeds both times.
    if (entryPath_.empty() || unlink(entryPath_.c_str()) == 0 || errno == ENOENT) {
        return std::nullopt;
    }
    return errorText("cannot remove " + entryPath_, errno);
}

} // namespace quillmere::desktop
