#pragma once

#include "platform/AccessibilityTrust.h"
#include "platform/LanguageSource.h"
#include "platform/SettingsStore.h"

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace quillmere {

// The texts that name the system's places and permission, by their names in
// the views: each an object with "english" and "chinese".
QVariantMap platformTextPairs(platform::TrustGrant grant);

// Which of the two texts a window without the model shows: the language
// stored in the settings when the window is shown.
class QuillmereTextLanguage final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_PROPERTY(bool isChinese READ isChinese NOTIFY isChineseChanged)
    Q_PROPERTY(QVariantMap platformTexts READ platformTexts CONSTANT)

public:
    QuillmereTextLanguage(const platform::SettingsStore& settings,
                          const platform::LanguageSource& languages, platform::TrustGrant grant,
                          QObject* parent = nullptr);

    bool isChinese() const { return isChinese_; }
    QVariantMap platformTexts() const { return platformTexts_; }
    // Reads the stored language again.
    void refresh();

Q_SIGNALS:
    void isChineseChanged();

private:
    const platform::SettingsStore& settings_;
    const platform::LanguageSource& languages_;
    QVariantMap platformTexts_;
    bool isChinese_ = false;
};

} // namespace quillmere
