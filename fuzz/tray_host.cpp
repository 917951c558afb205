// What a tray host asks of the StatusNotifierItem and its dbusmenu: the
// point it activates the item at, and the ids, depths, property names and
// events it sends for the menu's items.
#include "DBusMenuRows.h"
#include "FuzzTarget.h"
#include "HostPointAnchor.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <vector>

using quillmere::fuzz::check;

namespace {

// Names to ask for by choice rather than by luck. Only the label and enabled are set by someRows;
// the others, the empty name among them, are ones the rows were not given.
const char* const propertyNames[] = {"label",        "enabled",   "toggle-type",
                                     "toggle-state", "type",      "children-display",
                                     "visible",      "icon-name", ""};

// Half the names come from the table, since random bytes would seldom spell one; the rest are up
// to 16 bytes of free text.
QString someName(FuzzedDataProvider& input) {
    if (input.ConsumeBool()) {
        return QString::fromUtf8(propertyNames[input.ConsumeIntegralInRange<std::size_t>(
            0, std::size(propertyNames) - 1)]);
    }
    return QString::fromStdString(input.ConsumeRandomLengthString(16));
}

// Up to 12 rows, which take the ids 1 to 12 under the root's 0. The near ids of someId, -2 to 14,
// therefore reach past both ends even of the longest menu.
std::vector<QVariantMap> someRows(FuzzedDataProvider& input) {
    std::vector<QVariantMap> rows(input.ConsumeIntegralInRange(0, 12));
    for (QVariantMap& row : rows) {
        row.insert(QStringLiteral("label"),
                   QString::fromStdString(input.ConsumeRandomLengthString(8)));
        row.insert(QStringLiteral("enabled"), input.ConsumeBool());
    }
    return rows;
}

// Any id a host may send, most often one near the menu's.
int someId(FuzzedDataProvider& input) {
    return input.ConsumeBool() ? input.ConsumeIntegralInRange(-2, 14)
                               : input.ConsumeIntegral<int>();
}

// Sets up to four screens side by side and asks for an anchor at a point that may lie far outside
// them.
void checkAnchor(FuzzedDataProvider& input) {
    std::vector<quillmere::HostScreen> screens(input.ConsumeIntegralInRange(0, 4));
    int x = 0;
    for (quillmere::HostScreen& screen : screens) {
        const int width = input.ConsumeIntegralInRange(1, 8000);
        const int height = input.ConsumeIntegralInRange(1, 8000);
        screen.geometry = QRect(x, input.ConsumeIntegralInRange(-8000, 8000), width, height);
        // Quarter steps from 1.0 to 4.0: a drawn 6 gives 1.5.
        screen.devicePixelRatio = input.ConsumeIntegralInRange(4, 16) / 4.0;
        // The origins advance in device pixels while the sizes stay logical: a screen 1000 wide at
        // 1.5 puts the next one 1501 further on. The extra pixel keeps neighbours from touching
        // after the product is cut to an integer.
        x += int(width * screen.devicePixelRatio) + 1;
    }
    // The point is the host's: any two integers.
    const QPoint point(input.ConsumeIntegral<int>(), input.ConsumeIntegral<int>());
    const QRect anchor = quillmere::hostPointAnchor(point, screens);
    check(anchor.size() == QSize(1, 1), "the anchor is one point");
    // With no screen there is nothing to contain the anchor, so only its size is checked.
    if (!screens.empty()) {
        check(std::ranges::any_of(screens,
                                  [&anchor](const quillmere::HostScreen& s) {
                                      return s.geometry.contains(anchor.topLeft());
                                  }),
              "the menu opens on a screen");
    }
}

} // namespace

int fuzzOne(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    checkAnchor(input);
    quillmere::DBusMenuRows rows(someRows(input));
    // The root's whole layout gives the number of rows, which every later check on ids relies on.
    std::size_t count = rows.layout(0, -1, {}).children.size();
    // Each round takes at least one byte through someId, so the loop ends. A round that runs out
    // midway still completes, because the provider then hands out the lowest value of each range.
    while (input.remaining_bytes() > 0) {
        const int id = someId(input);
        QStringList names;
        for (int n = input.ConsumeIntegralInRange(0, 3); n > 0; --n) {
            names.append(someName(input));
        }
        // The root and the rows: with three rows the ids 0 to 3 are known, while -1 and 4 are not.
        const bool known = id >= 0 && std::size_t(id) <= count;
        switch (input.ConsumeIntegralInRange(0, 3)) {
        case 0: {
            const int depth = input.ConsumeIntegral<int>();
            const quillmere::DBusMenuLayout layout = rows.layout(id, depth, names);
            // An id below zero may be answered as the root; an unknown positive one must come back
            // as itself.
            check(layout.id == id || (id <= 0 && layout.id == 0),
                  "the layout of the item asked for");
            // Depth 0 asks for the item alone; any other depth, negative ones too, brings the
            // root's rows.
            check(layout.children.size() == (id <= 0 && depth != 0 ? count : 0),
                  "the root's rows, and nothing under a row");
            // An empty list of names asks for all properties, so nothing is ruled out then.
            for (const auto& [name, value] : layout.properties.asKeyValueRange()) {
                check(names.isEmpty() || names.contains(name), "only the properties asked for");
            }
            break;
        }
        case 1:
            check(rows.properties(id, names).has_value() == known, "properties of the items there");
            break;
        case 2: {
            const QString eventId =
                input.ConsumeBool() ? QStringLiteral("clicked") : someName(input);
            const auto target = rows.eventTarget(id, eventId);
            check(target.known == known, "an event on an item that is there");
            // Ids count from 1 and rows from 0, so a click on id 3 may only run row 2. A click
            // that runs no row passes too.
            check(!target.row || (id > 0 && *target.row == std::size_t(id) - 1 &&
                                  eventId == QLatin1String("clicked")),
                  "only a click on a row runs it, that row");
            break;
        }
        default: {
            // Read before the set, so that the revision can be seen to rise by exactly one on a
            // change and to stay put otherwise.
            const uint revision = rows.revision();
            const bool changed = rows.set(someRows(input));
            check(rows.revision() == revision + (changed ? 1 : 0), "a new layout, a new revision");
            // Counted again, or the next rounds would judge ids by the rows just replaced.
            count = rows.layout(0, -1, {}).children.size();
            break;
        }
        }
    }
    return 0;
}
