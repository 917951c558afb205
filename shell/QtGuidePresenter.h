#pragma once

#include "platform/AccessibilityTrust.h"
#include "platform/DisplayList.h"
#include "platform/LanguageSource.h"
#include "platform/SettingsStore.h"
#include "state/PermissionPanels.h"

#include <QObject>
#include <QString>

namespace quillmere {

class QmlWindowFactory;

// The guide window's "guideState" property for a state.
QString guideStateName(PermissionGuideState state);

// The permission guide as a floating QML window
// (QuillmerePermissionGuidePanel.qml). The panel object lives on between
// shows; its window exists only while it is shown.
class QtGuidePresenter final : public GuidePresenter {
public:
    // Everything given must outlive the presenter and its panel.
    QtGuidePresenter(QmlWindowFactory& factory, QObject* theme,
                     const platform::SettingsStore& settings,
                     const platform::LanguageSource& languages,
                     const platform::DisplayList& displays, platform::TrustGrant grant);

    std::unique_ptr<GuidePanel> createGuidePanel(std::function<void()> onClose) override;
    std::optional<Point> pointerLocation() const override;
    std::optional<std::size_t> keyWindowScreenIndex() const override;

    // What dragging the guide's icon offers: the installed desktop entry, else
    // the executable.
    static QString applicationFileUrl();

    // The guide's button for the place where the permission is switched on.
    std::function<void()> onOpenPermissionPlace;

private:
    QmlWindowFactory& factory_;
    QObject* theme_;
    const platform::SettingsStore& settings_;
    const platform::LanguageSource& languages_;
    const platform::DisplayList& displays_;
    platform::TrustGrant grant_;
};

} // namespace quillmere
