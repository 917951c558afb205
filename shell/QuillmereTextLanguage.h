#pragma once

#include "platform/LanguageSource.h"
#include "platform/SettingsStore.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace quillmere {

// Which of the two texts a window without the model shows: the language
// stored in the settings when the window is shown.
class QuillmereTextLanguage final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application")
    Q_PROPERTY(bool isChinese READ isChinese NOTIFY isChineseChanged)

public:
    QuillmereTextLanguage(const platform::SettingsStore& settings,
                          const platform::LanguageSource& languages, QObject* parent = nullptr);

    bool isChinese() const { return isChinese_; }
    // Reads the stored language again.
    void refresh();

Q_SIGNALS:
    void isChineseChanged();

private:
    const platform::SettingsStore& settings_;
    const platform::LanguageSource& languages_;
    bool isChinese_ = false;
};

} // namespace quillmere
