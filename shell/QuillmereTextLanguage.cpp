/*
 * Tells QML which of two languages to show and supplies the platform texts in both. The
 * constructor builds the text map once for the grant, then calls refresh(), which can be called
 * again to follow the stored setting.
 */
#include "QuillmereTextLanguage.h"

#include "PlatformTexts.h"
#include "engine/QuillmereLanguage.h"
#include "engine/QuillmerePreferences.h"

namespace quillmere {

namespace {

QString qText(std::string_view text) {
    // The size is passed because a string_view need not end in NUL.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

QVariantMap platformTextPairs(platform::TrustGrant grant) {
    QVariantMap pairs;
    for (const PlatformText text : allPlatformTexts) {
        const TextPair pair = PlatformTexts::text(text, grant);
        pairs.insert(qText(platformTextName(text)),
                     QVariantMap{{QStringLiteral("english"), qText(pair.english)},
                                 {QStringLiteral("chinese"), qText(pair.chinese)}});
    }
    return pairs;
}

QuillmereTextLanguage::QuillmereTextLanguage(const platform::SettingsStore& settings,
                                             const platform::LanguageSource& languages,
                                             platform::TrustGrant grant, QObject* parent)
    : QObject(parent), settings_(settings), languages_(languages),
      platformTexts_(platformTextPairs(grant)) {
    refresh();
}

void QuillmereTextLanguage::refresh() {
    // The two words are probes: localized() picks one by language, and the comparison turns that
    // into a flag.
    const bool chinese = localized(QuillmerePreferences::appLanguage(settings_), "english",
                                   "chinese", languages_) == "chinese";
    if (chinese != isChinese_) {
        // Set before the signal, so that listeners read the new value.
        isChinese_ = chinese;
        Q_EMIT isChineseChanged();
    }
}

} // namespace quillmere
