#pragma once

#include "platform/DisplayList.h"
#include "platform/Subscription.h"
#include "state/QuillmereModel.h"

#include <QIcon>
#include <QObject>
#include <QString>
#include <QTimer>
#include <map>
#include <memory>
#include <optional>
#include <utility>

class QSystemTrayIcon;

namespace quillmere {

class QmlWindowFactory;
class QuillmereTheme;
class QuillmereWindowController;
class StatusMenuController;

// The application's side of the tray: the tray icon with its status menu, the
// icon kept in step with the guard, the restore of the last guard state at
// launch, and the main window on reopen.
class AppDelegate final : public QObject {
    Q_OBJECT

public:
    // Everything given must outlive the delegate.
    AppDelegate(QuillmereModel& model, QuillmereWindowController& windows,
                QmlWindowFactory* factory, QuillmereTheme& theme, QObject* parent = nullptr);
    ~AppDelegate() override;

    // The tray icon, then the last guard state, then the icon again.
    void applicationDidFinishLaunching();
    // Quillmere was launched again while it runs.
    void applicationShouldHandleReopen();
    void applicationWillTerminate();

    void updateStatusItemIcon();
    // Whether Qt's tray icon stands in the tray; where the desktop shows
    // another item of Quillmere's it goes, and comes back when that one goes.
    // Qt's icon is made only while it is shown.
    void setTrayIconShown(bool shown);
    // The monochrome tray picture of a symbol, in the tray's own foreground
    // colour where it publishes one, otherwise white on a dark halo that reads
    // on light and dark panels alike; nothing for an unknown symbol.
    static std::optional<QIcon> statusBarImage(const QString& symbolName,
                                               std::optional<QColor> panelForeground);
    // The same, made once for each symbol and colour: Qt's pixmap cache keeps
    // what an icon hands out under that icon's own key, so a new icon at
    // every change of the guard would fill it.
    std::optional<QIcon> statusItemPicture(const QString& symbolName,
                                           std::optional<QColor> panelForeground);
    // The installed symbolic icon's name for a symbol, which a StatusNotifier
    // host loads and recolours to suit its panel.
    static QString symbolicIconName(const QString& symbolName);

    // The identifier of the display the pointer is on, as the model knows it;
    // the display list says which screen that is where it can, else Qt does.
    std::optional<std::string> displayUnderPointer(const platform::DisplayList& displays) const;

    StatusMenuController& statusMenu() { return *statusMenu_; }
    QSystemTrayIcon* statusItem() const { return statusItem_.get(); }
    // The symbol the tray icon shows now, empty before the first update.
    const QString& statusItemSymbol() const { return shownSymbol_; }
    const QString& statusItemToolTip() const { return shownToolTip_; }
    bool isRefreshTimerActive() const { return statusRefreshTimer_.isActive(); }

Q_SIGNALS:
    // The symbol or the tooltip changed.
    void statusItemChanged();

private:
    void setupStatusItem();
    void createTrayIcon();
    void observeModelChanges();

    QuillmereModel& model_;
    QuillmereWindowController& windows_;
    std::unique_ptr<QSystemTrayIcon> statusItem_;
    StatusMenuController* statusMenu_;
    QTimer statusRefreshTimer_;
    std::unique_ptr<platform::Subscription> modelCancellable_;
    bool trayIconShown_ = true;
    bool launched_ = false;
    QString shownSymbol_;
    QString shownToolTip_;
    std::map<std::pair<QString, std::optional<QRgb>>, std::optional<QIcon>> pictures_;
    // What Qt's tray icon shows: a symbol in a panel's colour.
    std::optional<std::pair<QString, std::optional<QColor>>> trayIconPicture_;
};

} // namespace quillmere
