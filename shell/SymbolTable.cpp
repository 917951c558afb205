/*
 * Maps symbol names to icon font ligatures through one constant table, searched by a plain
 * function that the QML singleton wraps with string conversions.
 */
#include "SymbolTable.h"

#include <array>
#include <utility>

namespace quillmere {

namespace {

// Every symbol a view, the menu or the tray icon names, and its closest
// Material Icons counterpart. The font draws only filled shapes, so a symbol and
// its ".fill" variant share a glyph.
constexpr std::array<std::pair<std::string_view, std::string_view>, 31> symbolTable{{
    {"lock", "lock"},
    {"lock.fill", "lock"},
    {"lock.open", "lock_open"},
    {"eye", "visibility"},
    {"eye.slash", "visibility_off"},
    {"gearshape", "settings"},
    {"gearshape.fill", "settings"},
    {"xmark", "close"},
    {"minus", "remove"},
    {"checkmark", "check"},
    {"display", "desktop_windows"},
    {"power", "power_settings_new"},
    {"rectangle.portrait.and.arrow.right", "logout"},
    {"info.circle", "info"},
    {"macwindow", "web_asset"},
    {"globe", "language"},
    {"keyboard", "keyboard"},
    {"hand.raised", "pan_tool"},
    {"lifepreserver", "support"},
    {"envelope", "mail"},
    {"doc.text", "description"},
    {"lock.shield", "security"},
    {"dock.rectangle", "call_to_action"},
    {"arrow.down", "arrow_downward"},
    {"checkmark.circle.fill", "check_circle"},
    {"xmark.circle.fill", "cancel"},
    {"display.trianglebadge.exclamationmark", "desktop_access_disabled"},
    {"chevron.up.chevron.down", "unfold_more"},
    {"doc.on.doc", "content_copy"},
    {"arrow.up.right.square", "open_in_new"},
    {"puzzlepiece.extension", "extension"},
}};

} // namespace

// A linear scan, short enough for 31 entries, matching the whole name with case: "eye" does not
// match "eye.slash". The returned view points at a string literal, so it stays valid for the whole
// run.
std::string_view materialIconLigature(std::string_view symbolName) {
    for (const auto& [name, ligature] : symbolTable) {
        if (name == symbolName) {
            return ligature;
        }
    }
    return {};
}

QString Symbols::ligature(const QString& symbolName) const {
    // Held in a local because the view passed to the lookup points into its bytes.
    const QByteArray name = symbolName.toUtf8();
    const std::string_view ligature = materialIconLigature(
        std::string_view(name.constData(), static_cast<std::size_t>(name.size())));
    // The ligatures are plain ASCII, so Latin-1 loses nothing; an unknown name arrives with length
    // zero and gives an empty string.
    return QString::fromLatin1(ligature.data(), static_cast<qsizetype>(ligature.size()));
}

} // namespace quillmere
