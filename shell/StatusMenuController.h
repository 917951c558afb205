#pragma once

#include "HostPointAnchor.h"
#include "engine/DisplaySnapshot.h"
#include "main_window/ContentViewText.h"
#include "state/QuillmereModel.h"

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QRect>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quillmere {

class QmlWindowFactory;
class QuillmereWindowController;

// A display's title in the menu: its name, and " (Main)" for the main display.
std::string statusMenuDisplayTitle(const DisplaySnapshot& display,
                                   const ContentViewText::Localize& localize);

// The status menu: its rows, rebuilt from the model when it opens and after
// every change made through it, the actions behind them, and the pop-up
// window that shows them next to the tray icon.
class StatusMenuController final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    // Whether the menu opened without the pointer on its icon, as from the
    // keyboard: its first row then starts highlighted.
    Q_PROPERTY(bool openedFromKeyboard READ openedFromKeyboard NOTIFY openedFromKeyboardChanged)

public:
    enum class RowKind { toggle, action, header, separator };
    struct Row {
        RowKind kind = RowKind::action;
        std::string title{};
        std::string systemImage{};
        bool isSelected = false;
        bool isEnabled = true;
        bool isOn = false;
        std::function<void()> action{};
    };

    // Without a factory the menu has rows but no window (tests).
    StatusMenuController(QuillmereModel& model, QuillmereWindowController& windows,
                         QmlWindowFactory* factory, QObject* theme, QObject* parent = nullptr);
    ~StatusMenuController() override;

    // Refreshes what the menu shows, rebuilds it and shows it next to the
    // anchor (the tray icon; the pointer when it is empty).
    void open(const QRect& anchor);
    // The refresh that precedes every opening.
    void menuWillOpen();
    void rebuild();
    bool isOpen() const { return isOpen_; }
    bool openedFromKeyboard() const { return openedFromKeyboard_; }
    QQuickWindow* window() const { return window_; }

    const std::vector<Row>& entries() const { return rows_; }
    QVariantList rows() const;
    // Runs an enabled switch row in place, or closes the menu and runs an
    // enabled action row.
    Q_INVOKABLE void activate(int index);
    Q_INVOKABLE void dismiss();

    // Where a menu of that size goes next to anchor within the available area.
    static QPoint placement(const QRect& anchor, const QSize& menu, const QRect& available);

    using ScreenArea = HostScreen;
    // Opens the menu at a point a tray host gives.
    void openAtHostPoint(const QPoint& hostPoint);
    // A screen's available area, without what the window manager's work area
    // of its monitor (in the window system's pixels) leaves out, where it
    // names one.
    static QRect availableArea(const ScreenArea& screen, const QRect& available,
                               const std::vector<QRect>& monitorWorkAreas);

Q_SIGNALS:
    void rowsChanged();
    void openedFromKeyboardChanged();
    void iconUpdateRequested();
    void quitRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::string localized(std::string_view english, std::string_view chinese) const;
    void place();

    QuillmereModel& model_;
    QuillmereWindowController& windows_;
    QmlWindowFactory* factory_;
    QObject* theme_;
    std::vector<Row> rows_;
    bool isOpen_ = false;
    bool openedFromKeyboard_ = false;
    QRect anchor_;
    QPointer<QQuickWindow> window_;
};

} // namespace quillmere
