#pragma once

#include "DBusMenuRows.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>
#include <string>

namespace quillmere {

class StatusMenuController;

// The status menu's rows as a com.canonical.dbusmenu menu, for the tray hosts
// that draw an item's menu themselves (GNOME's AppIndicator extension opens it
// on a click). Row n is item n + 1; the root is item 0.
class DBusStatusMenu final : public QObject {
    Q_OBJECT
public:
    // The menu must outlive this object.
    explicit DBusStatusMenu(StatusMenuController& menu, QObject* parent = nullptr);

    uint revision() const { return rows_.revision(); }

    DBusMenuLayout layout(int parentId, int depth, const QStringList& names) const {
        return rows_.layout(parentId, depth, names);
    }
    std::optional<QVariantMap> properties(int id, const QStringList& names) const {
        return rows_.properties(id, names);
    }
    // Refreshes the rows before the host shows them; true when they changed.
    bool aboutToShow();
    // Runs a clicked row; false for an item that is not there.
    bool event(int id, const QString& eventId);

    // The label a host shows for a title: underscores mark mnemonics there.
    static QString label(const std::string& title);

Q_SIGNALS:
    void layoutUpdated(uint revision, int parent);

private:
    void refresh();

    StatusMenuController& menu_;
    DBusMenuRows rows_;
};

} // namespace quillmere
