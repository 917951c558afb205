#pragma once

#include "platform/AccessibilityTrust.h"
#include "platform/Subscription.h"
#include "state/QuillmereModel.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace quillmere {

// The model as QML sees it: its published fields and the values derived from
// them, computed here, and its operations. Every model notification
// recomputes them; a property announces a change when its value changed.
class QuillmereModelBridge final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")

    Q_PROPERTY(QVariantList displays READ displays NOTIFY displaysChanged)
    Q_PROPERTY(QString selectedDisplayID READ selectedDisplayID NOTIFY selectedDisplayIDChanged)
    Q_PROPERTY(bool hasSelectedDisplay READ hasSelectedDisplay NOTIFY hasSelectedDisplayChanged)
    Q_PROPERTY(bool hasAccessibilityPermission READ hasAccessibilityPermission WRITE
                   setHasAccessibilityPermission NOTIFY hasAccessibilityPermissionChanged)
    Q_PROPERTY(
        bool isTemporarilyUnlocked READ isTemporarilyUnlocked NOTIFY isTemporarilyUnlockedChanged)
    // The mode the guard runs in: "off", "pin" or "preventPopUp".
    Q_PROPERTY(QString mode READ mode NOTIFY modeChanged)
    // The pin is on or waits for a display: the pin button takes it off.
    Q_PROPERTY(bool pinSet READ pinSet NOTIFY pinSetChanged)
    // What a waiting pin waits for; empty when it does not wait.
    Q_PROPERTY(QString pinNotice READ pinNotice NOTIFY pinNoticeChanged)
    Q_PROPERTY(
        bool launchAtLoginEnabled READ launchAtLoginEnabled NOTIFY launchAtLoginEnabledChanged)
    Q_PROPERTY(QString appLanguage READ appLanguage WRITE setAppLanguage NOTIFY appLanguageChanged)
    Q_PROPERTY(QString temporaryUnlockModifier READ temporaryUnlockModifier WRITE
                   setTemporaryUnlockModifier NOTIFY temporaryUnlockModifierChanged)
    Q_PROPERTY(bool isChinese READ isChinese NOTIFY isChineseChanged)
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)
    Q_PROPERTY(QString lockStatusText READ lockStatusText NOTIFY lockStatusTextChanged)
    Q_PROPERTY(QString lockButtonTitle READ lockButtonTitle NOTIFY lockButtonTitleChanged)
    Q_PROPERTY(QString hideStatusText READ hideStatusText NOTIFY hideStatusTextChanged)
    Q_PROPERTY(QString hideButtonTitle READ hideButtonTitle NOTIFY hideButtonTitleChanged)
    Q_PROPERTY(
        QString hideDescriptionText READ hideDescriptionText NOTIFY hideDescriptionTextChanged)
    Q_PROPERTY(QVariantList languageOptions READ languageOptions NOTIFY languageOptionsChanged)
    Q_PROPERTY(QVariantList modifierOptions READ modifierOptions NOTIFY modifierOptionsChanged)
    Q_PROPERTY(QVariantMap platformTexts READ platformTexts CONSTANT)
    // What the About section shows.
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(QString projectAddress READ projectAddress CONSTANT)
    Q_PROPERTY(QString privacyPolicyAddress READ privacyPolicyAddress CONSTANT)
    Q_PROPERTY(QString supportAddress READ supportAddress CONSTANT)
    // Empty while a dock is found; otherwise says that none was.
    Q_PROPERTY(QString dockNotice READ dockNotice NOTIFY dockNoticeChanged)
    // Whether the found dock hides itself, so that blocking its edge matters:
    // false only for a found dock that always shows (no dock: dockNotice says so).
    Q_PROPERTY(bool dockHides READ dockHides NOTIFY dockHidesChanged)

public:
    // The model and the trust must outlive the bridge.
    QuillmereModelBridge(QuillmereModel& model, const platform::AccessibilityTrust& trust,
                         QObject* parent = nullptr);
    ~QuillmereModelBridge() override;

    QVariantList displays() const { return state_.displays; }
    QString selectedDisplayID() const { return state_.selectedDisplayID; }
    bool hasSelectedDisplay() const { return state_.hasSelectedDisplay; }
    bool hasAccessibilityPermission() const { return state_.hasAccessibilityPermission; }
    bool isTemporarilyUnlocked() const { return state_.isTemporarilyUnlocked; }
    QString mode() const { return state_.mode; }
    bool pinSet() const { return state_.pinSet; }
    QString pinNotice() const { return state_.pinNotice; }
    bool launchAtLoginEnabled() const { return state_.launchAtLoginEnabled; }
    QString appLanguage() const { return state_.appLanguage; }
    QString temporaryUnlockModifier() const { return state_.temporaryUnlockModifier; }
    bool isChinese() const { return state_.isChinese; }
    QString status() const { return state_.status; }
    QString lockStatusText() const { return state_.lockStatusText; }
    QString lockButtonTitle() const { return state_.lockButtonTitle; }
    QString hideStatusText() const { return state_.hideStatusText; }
    QString hideButtonTitle() const { return state_.hideButtonTitle; }
    QString hideDescriptionText() const { return state_.hideDescriptionText; }
    QVariantList languageOptions() const { return state_.languageOptions; }
    QVariantList modifierOptions() const { return state_.modifierOptions; }
    QVariantMap platformTexts() const { return platformTexts_; }
    static QString version();
    static QString projectAddress();
    static QString privacyPolicyAddress();
    static QString supportAddress();
    QString dockNotice() const { return state_.dockNotice; }
    bool dockHides() const { return state_.dockHides; }

    void setHasAccessibilityPermission(bool has);
    // Raw values; anything else is refused and the property reads back unchanged.
    void setAppLanguage(const QString& raw);
    void setTemporaryUnlockModifier(const QString& raw);

    Q_INVOKABLE void refreshDisplays();
    Q_INVOKABLE void selectDisplay(const QString& id);
    Q_INVOKABLE void toggleSelectedDisplayLock();
    Q_INVOKABLE void toggleHideDockOnAllDisplays();
    Q_INVOKABLE void openAccessibilitySettings();
    // Each true when the address opened; otherwise the view says so and shows it.
    Q_INVOKABLE bool openPrivacyPolicy();
    Q_INVOKABLE bool openSupportEmail();
    Q_INVOKABLE void copyToClipboard(const QString& text);
    // The same switch as the tray menu's "Open at Login".
    Q_INVOKABLE void setLaunchAtLoginEnabled(bool enabled);
    Q_INVOKABLE void openDesktopAndDockSettings();
    // The main window's poll: assigns the current trust, changed or not.
    Q_INVOKABLE void pollAccessibility();

Q_SIGNALS:
    void displaysChanged();
    void selectedDisplayIDChanged();
    void hasSelectedDisplayChanged();
    void hasAccessibilityPermissionChanged();
    void isTemporarilyUnlockedChanged();
    void modeChanged();
    void pinSetChanged();
    void pinNoticeChanged();
    void launchAtLoginEnabledChanged();
    void appLanguageChanged();
    void temporaryUnlockModifierChanged();
    void isChineseChanged();
    void statusChanged();
    void lockStatusTextChanged();
    void lockButtonTitleChanged();
    void hideStatusTextChanged();
    void hideButtonTitleChanged();
    void hideDescriptionTextChanged();
    void languageOptionsChanged();
    void modifierOptionsChanged();
    void dockNoticeChanged();
    void dockHidesChanged();

private:
    struct State {
        QVariantList displays;
        QString selectedDisplayID;
        bool hasSelectedDisplay = false;
        bool hasAccessibilityPermission = false;
        bool isTemporarilyUnlocked = false;
        QString mode;
        bool pinSet = false;
        QString pinNotice;
        bool launchAtLoginEnabled = false;
        QString appLanguage;
        QString temporaryUnlockModifier;
        bool isChinese = false;
        QString status;
        QString lockStatusText;
        QString lockButtonTitle;
        QString hideStatusText;
        QString hideButtonTitle;
        QString hideDescriptionText;
        QVariantList languageOptions;
        QVariantList modifierOptions;
        QString dockNotice;
        bool dockHides = true;
    };

    State read() const;
    void refresh();

    QuillmereModel& model_;
    const platform::AccessibilityTrust& trust_;
    QVariantMap platformTexts_;
    State state_;
    std::unique_ptr<platform::Subscription> subscription_;
};

} // namespace quillmere
