/*
 * Turns the model into a flat snapshot of ready-to-show values for QML. Each model notification
 * makes refresh() build a new snapshot with read(), compare it field by field with state_ and emit
 * a signal for each field that differs. Setters and invokable operations go the other way: they
 * call the model and leave state_ alone, so their effect reaches QML through the next
 * notification. The platform texts are computed once, at construction.
 */
#include "QuillmereModelBridge.h"

#include "GuardEventText.h"
#include "PlatformTexts.h"
#include "QuillmereTextLanguage.h"
#include "StatusMenuController.h"
#include "main_window/ContentViewText.h"
#include "state/QuillmereConfiguration.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QVariantMap>

namespace quillmere {

namespace {

// The size is passed along because a string_view need not end in a null character. The bytes must
// be UTF-8, as the Chinese texts rely on it.
QString qText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// QML compares against these strings, so renaming one means changing the views as well. The return
// after the switch only covers a value outside the enumeration; leaving out a default lets the
// compiler point out an unhandled new status.
QString statusName(QuillmereStatus status) {
    switch (status) {
    case QuillmereStatus::unlocked:
        return QStringLiteral("unlocked");
    case QuillmereStatus::locked:
        return QStringLiteral("locked");
    case QuillmereStatus::temporarilyUnlocked:
        return QStringLiteral("temporarilyUnlocked");
    case QuillmereStatus::needsCheck:
        return QStringLiteral("needsCheck");
    case QuillmereStatus::targetMissing:
        return QStringLiteral("targetMissing");
    case QuillmereStatus::permissionRequired:
        return QStringLiteral("permissionRequired");
    }
    return QStringLiteral("unlocked");
}

QString modeName(Mode mode) {
    switch (mode) {
    case Mode::off:
        return QStringLiteral("off");
    case Mode::pin:
        return QStringLiteral("pin");
    case Mode::preventPopUp:
        return QStringLiteral("preventPopUp");
    }
    return QStringLiteral("off");
}

// Stores the value before emitting, so a handler that reads the property at once gets the new one.
// Equal values emit nothing, which spares QML from evaluating its bindings again.
template <typename T, typename Signal>
void update(QuillmereModelBridge* bridge, T& current, const T& next, Signal signal) {
    if (current != next) {
        current = next;
        Q_EMIT(bridge->*signal)();
    }
}

} // namespace

// The first snapshot is taken in the initializer list, where read() already needs model_ and
// trust_; both must stay declared before state_. No signal is needed for it, as nothing can be
// connected yet.
QuillmereModelBridge::QuillmereModelBridge(QuillmereModel& model,
                                           const platform::AccessibilityTrust& trust,
                                           QObject* parent)
    : QObject(parent), model_(model), trust_(trust),
      platformTexts_(platformTextPairs(trust.grant())), state_(read()) {
    // Which field changed is ignored, because many texts derive from several fields at once. The
    // subscription is the last member and so is destroyed first, before the state its callback
    // writes to.
    subscription_ = model_.observe([this](ModelField) { refresh(); });
}

QuillmereModelBridge::~QuillmereModelBridge() = default;

// Builds a complete snapshot without touching state_ or emitting anything. The order inside
// matters: the guard failure near the end overwrites texts that were set from the mode further up.
QuillmereModelBridge::State QuillmereModelBridge::read() const {
    const ContentViewText::Localize localize = [this](std::string_view english,
                                                      std::string_view chinese) {
        return model_.localized(english, chinese);
    };
    State state;
    const auto& displays = model_.displays();
    const auto& selected = model_.selectedDisplayID();
    // Its entries refer to displays by their index in the list above, so both must come from the
    // same moment of the model.
    const auto shownDocks = model_.displaysWithShownDocks();
    for (std::size_t i = 0; i < displays.size(); ++i) {
        const auto& display = displays[i];
        // A display with an entry gets a notice made from that single entry, passed as a range of
        // one; the others get an empty note.
        const auto shown =
            std::ranges::find(shownDocks, i, &QuillmereModel::ShownDockDisplay::displayIndex);
        const QString noZoneNote =
            shown == shownDocks.end()
                ? QString()
                : qText(ContentViewText::shownDockNotice({&*shown, 1}, localize));
        // The list is compared as a whole, so one changed key announces all displays. Selecting
        // another display therefore also fires displaysChanged, because isSelected moves to a
        // different entry.
        state.displays.append(QVariantMap{
            {QStringLiteral("noZoneNote"), noZoneNote},
            {QStringLiteral("id"), qText(display.id)},
            {QStringLiteral("name"), qText(display.name)},
            {QStringLiteral("isMain"), display.isMain},
            {QStringLiteral("isBuiltIn"), display.isBuiltIn},
            {QStringLiteral("isSelected"), selected.has_value() && *selected == display.id},
            {QStringLiteral("roleLabel"),
             qText(ContentViewText::displayRoleLabel(display, displays, localize))},
            {QStringLiteral("fallbackLabel"),
             qText(ContentViewText::fallbackDisplayLabel(
                 i, PlatformTexts::fallbackDisplayName(i), localize))},
            {QStringLiteral("menuTitle"), qText(statusMenuDisplayTitle(display, localize))},
        });
    }
    // The identifier may name a display that is not in the list. Then no entry has isSelected, yet
    // hasSelectedDisplay stays true.
    state.selectedDisplayID = selected ? qText(*selected) : QString();
    state.hasSelectedDisplay = selected.has_value();
    state.hasAccessibilityPermission = model_.hasAccessibilityPermission();
    state.isTemporarilyUnlocked = model_.isTemporarilyUnlocked();
    const Mode mode = model_.mode();
    state.mode = modeName(mode);
    const bool pin = mode == Mode::pin;
    const bool preventPopUp = mode == Mode::preventPopUp;
    state.launchAtLoginEnabled = model_.launchAtLoginEnabled();
    state.appLanguage = qText(rawValue(model_.appLanguage()));
    state.temporaryUnlockModifier = qText(rawValue(model_.temporaryUnlockModifier()));
    // Finds the language in effect by seeing which of two probe words is chosen. The appLanguage
    // setting alone cannot tell, since it may say to follow the system.
    state.isChinese = localize("english", "chinese") == "chinese";
    state.status = statusName(model_.status());
    const PinWait wait = model_.pinWait();
    // A waiting pin counts as set although the guard is not pinning: with mode "off" and a wait
    // other than none, pinSet is true and the button title is chosen for taking the pin off.
    state.pinSet = pin || wait != PinWait::none;
    state.pinNotice =
        qText(ContentViewText::pinNotice(wait, model_.selectedDisplayName(), localize));
    state.lockStatusText = qText(ContentViewText::lockStatusText(pin, wait, localize));
    state.lockButtonTitle = qText(ContentViewText::lockButtonTitle(state.pinSet, localize));
    state.hideStatusText = qText(ContentViewText::hideStatusText(preventPopUp, localize));
    state.hideButtonTitle = qText(ContentViewText::hideButtonTitle(preventPopUp, localize));
    const auto dock = model_.foundDock();
    // Without a found dock the hint is requested with no name instead of an empty one.
    state.hideDescriptionText = qText(ContentViewText::hideDescriptionText(
        preventPopUp,
        PlatformTexts::dockHidingHint(dock ? std::optional(dock->name) : std::nullopt),
        localize));
    // A failed guard tells why in the panel of the mode that failed.
    if (const auto failure = model_.guardFailure(); failure && !model_.isGuardRunning()) {
        // Reached only with a recorded failure and a guard that is not running; a failure still on
        // record while the guard runs changes no text.
        const QString why =
            qText(guardFailureText(*failure, trust_.grant(), localize));
        const QString stopped = qText(ContentViewText::stoppedStatusText(localize));
        // The mode stays on for the user, whose button takes it off.
        if (model_.hidesDockOnAllDisplays()) {
            // Replaces the texts derived from the mode above. The title is requested as for an
            // active mode whatever mode() reports, so the button still offers to switch it off.
            state.hideDescriptionText = why;
            state.hideStatusText = stopped;
            state.hideButtonTitle = qText(ContentViewText::hideButtonTitle(true, localize));
        } else {
            // Here pinNotice carries the reason for the failure instead of what the pin waits for.
            // Setting pinSet keeps the button taking the pin off even if neither the mode nor a
            // wait would have set it.
            state.pinNotice = why;
            state.lockStatusText = stopped;
            state.pinSet = true;
            state.lockButtonTitle = qText(ContentViewText::lockButtonTitle(true, localize));
        }
    }
    state.dockHides = !dock || dock->hides;
    if (!dock) {
        // A missing dock takes precedence over docks that are shown. With a dock found and none
        // shown, the notice stays empty.
        state.dockNotice = qText(localize("No dock found: Quillmere takes it to be at the bottom",
                                          "未找到 Dock：Quillmere 按其位于底部处理"));
    } else if (!shownDocks.empty()) {
        state.dockNotice = qText(ContentViewText::shownDockNotice(shownDocks, localize));
    }
    const TextPair chinese = PlatformTexts::text(PlatformText::languageChinese, trust_.grant());
    // Each value is the raw form that setAppLanguage() accepts back, while the title is only for
    // display. "English" is the same in both languages; the other titles follow the language in
    // effect, so a language change can alter this list.
    for (QuillmereLanguage language : allQuillmereLanguages) {
        const std::string title =
            language == QuillmereLanguage::system    ? localize("Follow System", "跟随系统")
            : language == QuillmereLanguage::english ? std::string("English")
                                                     : localize(chinese.english, chinese.chinese);
        state.languageOptions.append(
            QVariantMap{{QStringLiteral("value"), qText(rawValue(language))},
                        {QStringLiteral("title"), qText(title)}});
    }
    // As with the languages, the value is what setTemporaryUnlockModifier() parses when the user
    // picks an entry.
    for (QuillmereModifier modifier : allQuillmereModifiers) {
        state.modifierOptions.append(
            QVariantMap{{QStringLiteral("value"), qText(rawValue(modifier))},
                        {QStringLiteral("title"), qText(PlatformTexts::shortcutText(modifier))}});
    }
    return state;
}

// Since state_ is not replaced as a whole after construction, a new State field needs its own line
// here, or QML keeps its first value. Fields are updated in turn: a handler for modeChanged that
// reads pinNotice may still get the old text, and pinNoticeChanged follows if it differs.
void QuillmereModelBridge::refresh() {
    const State next = read();
    using B = QuillmereModelBridge;
    update(this, state_.displays, next.displays, &B::displaysChanged);
    update(this, state_.selectedDisplayID, next.selectedDisplayID, &B::selectedDisplayIDChanged);
    update(this, state_.hasSelectedDisplay, next.hasSelectedDisplay, &B::hasSelectedDisplayChanged);
    update(this, state_.hasAccessibilityPermission, next.hasAccessibilityPermission,
           &B::hasAccessibilityPermissionChanged);
    update(this, state_.isTemporarilyUnlocked, next.isTemporarilyUnlocked,
           &B::isTemporarilyUnlockedChanged);
    update(this, state_.mode, next.mode, &B::modeChanged);
    update(this, state_.pinSet, next.pinSet, &B::pinSetChanged);
    update(this, state_.pinNotice, next.pinNotice, &B::pinNoticeChanged);
    update(this, state_.launchAtLoginEnabled, next.launchAtLoginEnabled,
           &B::launchAtLoginEnabledChanged);
    update(this, state_.appLanguage, next.appLanguage, &B::appLanguageChanged);
    update(this, state_.temporaryUnlockModifier, next.temporaryUnlockModifier,
           &B::temporaryUnlockModifierChanged);
    update(this, state_.isChinese, next.isChinese, &B::isChineseChanged);
    update(this, state_.status, next.status, &B::statusChanged);
    update(this, state_.lockStatusText, next.lockStatusText, &B::lockStatusTextChanged);
    update(this, state_.lockButtonTitle, next.lockButtonTitle, &B::lockButtonTitleChanged);
    update(this, state_.hideStatusText, next.hideStatusText, &B::hideStatusTextChanged);
    update(this, state_.hideButtonTitle, next.hideButtonTitle, &B::hideButtonTitleChanged);
    update(this, state_.hideDescriptionText, next.hideDescriptionText,
           &B::hideDescriptionTextChanged);
    update(this, state_.languageOptions, next.languageOptions, &B::languageOptionsChanged);
    update(this, state_.modifierOptions, next.modifierOptions, &B::modifierOptionsChanged);
    update(this, state_.dockNotice, next.dockNotice, &B::dockNoticeChanged);
    update(this, state_.dockHides, next.dockHides, &B::dockHidesChanged);
}

// The property itself changes only once the model has notified and refresh() has found a
// difference.
void QuillmereModelBridge::setHasAccessibilityPermission(bool has) {
    model_.setHasAccessibilityPermission(has);
}

void QuillmereModelBridge::setAppLanguage(const QString& raw) {
    const auto language = quillmereLanguageFromRawValue(raw.toStdString());
    if (!language) {
        // Nothing changed, but the signal makes a bound control read the property again and drop
        // the refused choice it may already show.
        Q_EMIT appLanguageChanged();
        return;
    }
    model_.setAppLanguage(*language);
}

void QuillmereModelBridge::setTemporaryUnlockModifier(const QString& raw) {
    const auto modifier = quillmereModifierFromRawValue(raw.toStdString());
    if (!modifier) {
        // Announced without a change for the same reason as a refused language.
        Q_EMIT temporaryUnlockModifierChanged();
        return;
    }
    model_.setTemporaryUnlockModifier(*modifier);
}

void QuillmereModelBridge::refreshDisplays() {
    model_.refreshDisplays();
}

// Expects an id as handed out in the displays list; whether it still names a display is left to
// the model.
void QuillmereModelBridge::selectDisplay(const QString& id) {
    model_.selectDisplay(id.toStdString());
}

void QuillmereModelBridge::toggleSelectedDisplayLock() {
    model_.toggleSelectedDisplayLock();
}

void QuillmereModelBridge::toggleHideDockOnAllDisplays() {
    model_.toggleHideDockOnAllDisplays();
}

void QuillmereModelBridge::openAccessibilitySettings() {
    model_.openAccessibilitySettings();
}

QString QuillmereModelBridge::version() {
    return QString::fromUtf8(QuillmereConfiguration::version.data(),
                             static_cast<qsizetype>(QuillmereConfiguration::version.size()));
}

QString QuillmereModelBridge::projectAddress() {
    return QString::fromUtf8(QuillmereConfiguration::projectAddress.data(),
                             static_cast<qsizetype>(QuillmereConfiguration::projectAddress.size()));
}

// Emits nothing itself, so a switch bound to launchAtLoginEnabled follows the value the model
// reports, not the one requested.
void QuillmereModelBridge::setLaunchAtLoginEnabled(bool enabled) {
    model_.setLaunchAtLoginEnabled(enabled);
}

bool QuillmereModelBridge::openPrivacyPolicy() {
    return model_.openAddress(PlatformTexts::privacyPolicyAddress());
}

// Opens the link, which is a separate text from supportAddress(), the one the view can show when
// this returns false.
bool QuillmereModelBridge::openSupportEmail() {
    return model_.openAddress(PlatformTexts::supportLink());
}

QString QuillmereModelBridge::privacyPolicyAddress() {
    return QString::fromStdString(PlatformTexts::privacyPolicyAddress());
}

QString QuillmereModelBridge::supportAddress() {
    return QString::fromStdString(PlatformTexts::supportAddress());
}

void QuillmereModelBridge::copyToClipboard(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}

void QuillmereModelBridge::openDesktopAndDockSettings() {
    model_.openDesktopAndDockSettings();
}

// Snapshots take the permission from the model, not from trust_, so a permission granted or
// withdrawn in the system shows up only after its current value is handed to the model like this.
void QuillmereModelBridge::pollAccessibility() {
    model_.setHasAccessibilityPermission(trust_.isProcessTrusted());
}

} // namespace quillmere
